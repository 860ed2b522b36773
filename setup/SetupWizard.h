// CSetupWizard: the installer's six-page wizard (welcome, licence, folder, options, copying, finish), run
// modally by the set-up entry. Finishing writes the uninstall entry and runs the post-install set-up of the
// options page. User-interface thread.
#pragma once

#include <memory>
#include <vector>

#include "classlib/Dialog.h"
#include "classlib/String.h"

class CSetupPage;

class CSetupWizard : public CDialog
{
public:
    static const int kPageCount = 6;
    enum { PageWelcome, PageAgreement, PageFolder, PageOptions, PageCopy, PageFinish };

    CSetupWizard();
    ~CSetupWizard() override;

    bool ShowPage(int nIndex);
    void OnNext();
    void OnBack();
    // Asks whether to cancel; Yes ends the wizard as cancelled.
    void Cancel();
    void ShowCancel(bool bShow);
    void ShowBack(bool bShow);
    int IndexOfPage(const CSetupPage* pPage) const;
    CSetupPage* GetPage(int nIndex) const;
    int GetCurrentIndex() const { return m_nCurrent; }
    // The wizard has been told to end (finished or cancelled).
    bool IsEnded() const { return m_bEnded; }

    void SetInstallFolder(const char* pszFolder) { m_csInstallFolder = pszFolder; }
    CString GetInstallFolder() const { return m_csInstallFolder; }
    // The installation folder, a backslash and the running program's file name.
    CString GetInstalledProgramPath() const;
    ULONGLONG GetRequiredSize() const { return m_nRequiredSize; }

    void WriteUninstallEntry();

protected:
    BOOL OnInitDialog() override;
    void OnOK() override;
    void OnCancel() override;
    BOOL OnCommandId(UINT nID) override;

private:
    CSetupPage* MakePage(int nIndex);

    std::vector<std::unique_ptr<CSetupPage>> m_pages;
    int m_nCurrent;
    ULONGLONG m_nRequiredSize;
    CString m_csInstallFolder;
    CString m_csTitle;
    bool m_bComStarted;
    bool m_bEnded;
};

// The uninstall entry below HKEY_LOCAL_MACHINE.
extern const char kUninstallKey[];
