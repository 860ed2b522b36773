// CInstallFolderPage: the wizard page that chooses the installation folder, with the drives, their free
// space and the space the program needs.
#pragma once

#include "setup/SetupPage.h"
#include "uikit/ButtonEdit.h"
#include "uikit/HybridCtrl.h"

class CInstallFolderPage : public CSetupPage
{
public:
    explicit CInstallFolderPage(CSetupWizard* pWizard);

    CString GetTitle() override;
    const char* GetNextText() override { return "Next >"; }
    bool OnNext() override;

    CHybridCtrl& GetDriveList() { return m_drives; }

protected:
    BOOL OnInitDialog() override;
    void DoDataExchange(CDataExchange* pDX) override;
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

private:
    void FillDriveList();
    void UpdateSpaceTexts();
    void OnDriveClicked(int nId);

    CBrowseEdit m_folderEdit;
    CHybridCtrl m_drives;
    CString m_csFolder;
    CString m_csSpaceAvailable;
    CString m_csSpaceRequired;
    int m_bLocalOnly;
    ULONGLONG m_nFreeSpace;
};
