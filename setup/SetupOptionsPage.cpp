/*
 * Collects the download folder and three check boxes, then passes them on when the wizard
 * finishes. The members are filled in OnInitDialog, read back from the controls by OnNext, and
 * copied into CPostInstallChoices by OnFinish.
 */
#include "setup/SetupOptionsPage.h"

#include <shlobj.h>

#include "core/FileUtils.h"
#include "core/FolderUtils.h"
#include "resources/resource.h"
#include "setup/SetupPaths.h"
#include "setup/SetupWizard.h"

CSetupOptionsPage::CSetupOptionsPage(CSetupWizard* pWizard)
    : CSetupPage(IDD_SETUP_OPTIONS, pWizard), m_bDesktop(1), m_bStartMenu(1), m_bStartNow(1),
      m_folderEdit(CBrowseEdit::KIND_FOLDER, "Browse download folder")
{
}

BOOL CSetupOptionsPage::OnInitDialog()
{
    CSetupPage::OnInitDialog();
    m_folderEdit.SubclassDlgItem(IDC_SETUP_DOWNLOAD_EDIT, this);
    char documents[MAX_PATH] = "";
    // When the documents folder is unknown, the download folder stays empty and the user has to
    // enter one.
    if (SUCCEEDED(GetShellFolderPath(nullptr, CSIDL_PERSONAL, nullptr, 0, documents)) && documents[0])
        m_csDownloadFolder = JoinPath(documents, "Downloads");
    // Copies the members to the controls, so the default folder must be set before this.
    UpdateData(FALSE);
    return TRUE;
}

void CSetupOptionsPage::DoDataExchange(CDataExchange* pDX)
{
    DDX_Text(pDX, IDC_SETUP_DOWNLOAD_EDIT, m_csDownloadFolder);
    DDX_Check(pDX, IDC_SETUP_DESKTOP_CHECK, m_bDesktop);
    DDX_Check(pDX, IDC_SETUP_STARTMENU_CHECK, m_bStartMenu);
    DDX_Check(pDX, IDC_SETUP_START_CHECK, m_bStartNow);
}

bool CSetupOptionsPage::OnNext()
{
    // OnFinish reads the members without another exchange, so this call is what brings the user's
    // entries to it.
    if (!UpdateData(TRUE))
        return false;
    if (FolderExists(m_csDownloadFolder))
        return true;
    // Declining keeps the page open so that another folder can be entered.
    if (AskFormat(IDS_SETUP_CREATE_FOLDER, m_csDownloadFolder, MB_YESNO | MB_ICONQUESTION) != IDYES)
        return false;
    if (!::CreateDirectoryA(m_csDownloadFolder, nullptr)) {
        CString text;
        text.Format("Could not create the folder %s", static_cast<const char*>(m_csDownloadFolder));
        Ask(text, MB_OK | MB_ICONEXCLAMATION);
    }
    return true;
}

void CSetupOptionsPage::OnFinish()
{
    CPostInstallChoices choices;
    choices.csInstallFolder = m_pWizard->GetInstallFolder();
    choices.csProgramPath = m_pWizard->GetInstalledProgramPath();
    choices.csDownloadFolder = m_csDownloadFolder;
    // The check boxes are exchanged as int, where 1 means checked; the comparison turns that into
    // bool.
    choices.bDesktop = m_bDesktop == 1;
    choices.bStartMenu = m_bStartMenu == 1;
    choices.bStartNow = m_bStartNow == 1;
    RunPostInstallSetup(choices);
}
