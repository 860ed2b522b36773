// CSetupOptionsPage: the wizard page with the default download folder and the shortcut and start choices.
// Finishing the wizard runs the post-install set-up from it.
#pragma once

#include "setup/SetupPage.h"
#include "uikit/ButtonEdit.h"

class CSetupOptionsPage : public CSetupPage
{
public:
    explicit CSetupOptionsPage(CSetupWizard* pWizard);

    CString GetTitle() override { return "Choose additional options."; }
    bool OnNext() override;
    void OnFinish() override;

    CString m_csDownloadFolder;
    int m_bDesktop;
    int m_bStartMenu;
    int m_bStartNow;

protected:
    BOOL OnInitDialog() override;
    void DoDataExchange(CDataExchange* pDX) override;

private:
    CBrowseEdit m_folderEdit;
};

// The "Start immediately after installation" choice of the last finished installation.
bool ShouldStartAfterSetup();

// The post-install set-up: settings, categories, registrations and shortcuts for the installation folder.
struct CPostInstallChoices
{
    CString csInstallFolder;
    CString csProgramPath;      // the installed program file
    CString csDownloadFolder;
    bool bDesktop;
    bool bStartMenu;
    bool bStartNow;
};
void RunPostInstallSetup(const CPostInstallChoices& choices);
