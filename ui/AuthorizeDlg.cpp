/*
 * Prompts for a login, filled in beforehand from the stored site entry when the download's server
 * has one. UpdateData carries the members to the controls at initialisation and back on OK and
 * Cancel. Accepting can write the login to the site list, then passes it to the download and to
 * the prompt queue; cancelling keeps only the choice whether to show the prompt every time.
 */
#include "ui/AuthorizeDlg.h"

#include "classlib/MessageBox.h"
#include "core/Settings.h"
#include "core/SettingsStore.h"
#include "core/SiteLogin.h"
#include "resources/resource.h"
#include "ui/PromptQueue.h"

CAuthorizeDlg::CAuthorizeDlg(CPromptQueue* queue, CPromptRequest* request)
    : CTimedPromptDlg(IDD_AUTHORIZE, queue, request), m_nStore(1), m_nShowEveryTime(GetShowAuthorization() ? 1 : 0)
{
}

void CAuthorizeDlg::DoDataExchange(CDataExchange* pDX)
{
    DDX_Text(pDX, IDC_AUTH_SERVER, m_csServer);
    DDX_Text(pDX, IDC_AUTH_FILE, m_csFile);
    DDX_Text(pDX, IDC_AUTH_USER, m_csUser);
    DDX_Text(pDX, IDC_AUTH_PASSWORD, m_csPassword);
    DDX_Check(pDX, IDC_AUTH_STORE, m_nStore);
    DDX_Check(pDX, IDC_AUTH_SHOW_EVERY_TIME, m_nShowEveryTime);
}

BOOL CAuthorizeDlg::OnInitDialog()
{
    // Setting the text of an edit control raises EN_CHANGE. The flag spans the base initialisation
    // and UpdateData, or the filled-in login would stop the countdown before the user had typed.
    m_bFilling = true;
    BOOL result = CTimedPromptDlg::OnInitDialog();
    IDownloadItem* download = m_pRequest ? m_pRequest->m_pDownload : nullptr;
    if (download) {
        m_csServer = download->GetServer();
        m_csFile = download->GetFileName();
        CSiteLogin site;
        if (FindSite(m_csServer, &site) >= 0) {
            m_csUser = site.m_login.GetUser();
            m_csPassword = site.m_login.GetPassword();
        }
    }
    UpdateData(FALSE);
    m_bFilling = false;
    if (!m_hWnd || !result)
        return result;
    ::SetFocus(GetDlgItem(m_csUser.IsEmpty() ? IDC_AUTH_USER : IDC_AUTH_PASSWORD));
    // FALSE keeps the dialog manager from moving the focus, just set to the first field still to
    // be typed, to its default control.
    return FALSE;
}

BOOL CAuthorizeDlg::OnCommand(WPARAM wParam, LPARAM lParam)
{
    int id = LOWORD(wParam);
    if (HIWORD(wParam) == EN_CHANGE && (id == IDC_AUTH_USER || id == IDC_AUTH_PASSWORD)) {
        if (!m_bFilling)
            StopCountdown();
        return TRUE;
    }
    return CTimedPromptDlg::OnCommand(wParam, lParam);
}

void CAuthorizeDlg::OnOK()
{
    if (!UpdateData(TRUE))
        return;
    if (m_csUser.IsEmpty() || m_csPassword.IsEmpty()) {
        AfxMessageBox(IDS_PROMPT_LOGIN_EMPTY, MB_OK | MB_ICONEXCLAMATION);
        // The dialog stays open, and up to here nothing has been stored or posted.
        return;
    }
    SetShowAuthorization(m_nShowEveryTime ? TRUE : FALSE);
    if (m_nStore) {
        CSiteLogin site;
        // A negative index means the server has no entry yet. An existing one is changed in the
        // copy FindSite filled and written back at its index, so its other fields survive and no
        // second entry arises.
        int index = FindSite(m_csServer, &site);
        if (index < 0) {
            AddSite(CSiteLogin(TRUE, m_csServer, m_csUser, m_csPassword));
        } else {
            site.m_csSite = m_csServer;
            site.m_login.Set(1, m_csUser, m_csPassword);
            SetSite(index, site);
        }
        SaveSettings();
    }
    IDownloadItem* download = m_pRequest ? m_pRequest->m_pDownload : nullptr;
    if (download) {
        CDownloadRequest* login = new CDownloadRequest(download, RequestSetLogin);
        login->m_csUserName = m_csUser;
        login->m_csPassword = m_csPassword;
        download->PostRequest(login, TRUE);
        if (m_pQueue)
            m_pQueue->ApplyLogin(download, m_csUser, m_csPassword);
    }
    EndDialog(IDOK);
}

void CAuthorizeDlg::OnCancel()
{
    // The check box counts even on Cancel, so the members are read back first; a failed exchange
    // does not hold up the closing.
    UpdateData(TRUE);
    SetShowAuthorization(m_nShowEveryTime ? TRUE : FALSE);
    CTimedPromptDlg::OnCancel();
}
