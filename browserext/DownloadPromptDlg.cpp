/*
 * Shows the URL, lets the user choose who downloads it, and turns the two check boxes into stored
 * settings. OK and Cancel both pass through SaveChoices before the dialog ends, while the browser
 * button ends it directly and stores nothing. The caller learns the choice only from the DoModal
 * result.
 */
#include <windows.h>

#include "browserext/BrowserExtResource.h"
#include "browserext/DownloadPromptDlg.h"
#include "browserext/ExtensionText.h"
#include "classlib/WinApp.h"
#include "core/RegistryKey.h"
#include "core/RegistryRoot.h"
#include "core/UrlText.h"
#include "ui/IntegrationSettings.h"

void RemoveExtension(CIntegrationSettings& settings, const char* lpszExtension)
{
    settings.csExtList = RemoveListedExtension(settings.csExtList, lpszExtension);
}

// Only the displayed copy loses its password; the caller keeps the full URL.
CDownloadPromptDlg::CDownloadPromptDlg(const char* lpszURL, CWnd* pParent)
    : CDialog(IDD, pParent), m_csURL(StripUrlPassword(lpszURL)), m_bNeverAny(0), m_bNeverType(0)
{
}

void CDownloadPromptDlg::DoDataExchange(CDataExchange* pDX)
{
    DDX_Text(pDX, IDC_PROMPT_URL, m_csURL);
    DDX_Check(pDX, IDC_PROMPT_NEVER_ANY, m_bNeverAny);
    DDX_Check(pDX, IDC_PROMPT_NEVER_TYPE, m_bNeverType);
}

BOOL CDownloadPromptDlg::OnInitDialog()
{
    BOOL result = CDialog::OnInitDialog();
    HICON hIcon = ::LoadIconA(AfxGetInstanceHandle(), MAKEINTRESOURCEA(IDI_DOWNLOAD_PROMPT));
    if (hIcon)
        SetIcon(hIcon, TRUE);
    return result;
}

void CDownloadPromptDlg::SaveChoices()
{
    UpdateData(TRUE);
    if (!m_bNeverAny && !m_bNeverType)
        return;
    // The stored record is read first, so that writing it back whole keeps the settings this
    // dialog does not change.
    CIntegrationSettings settings;
    {
        CRegistryKey root;
        if (OpenRegistryRoot(root, TRUE))
            settings.Serialize(root, TRUE);
    }
    // With only the type box checked this writes 1, so offers for other types go on.
    settings.bIEIntercept = m_bNeverAny ? 0 : 1;
    if (m_bNeverType)
        RemoveExtension(settings, GetURLExtension(m_csURL));
    CRegistryKey root;
    if (OpenRegistryRoot(root, FALSE))
        settings.Serialize(root, FALSE);
}

void CDownloadPromptDlg::OnOK()
{
    SaveChoices();
    EndDialog(m_bNeverType ? IDCANCEL : IDOK);
}

void CDownloadPromptDlg::OnCancel()
{
    SaveChoices();
    EndDialog(IDCANCEL);
}

BOOL CDownloadPromptDlg::OnCommandId(UINT nID)
{
    if (nID == IDC_PROMPT_BROWSER) {
        EndDialog(ResultBrowser);
        return TRUE;
    }
    return CDialog::OnCommandId(nID);
}
