// The New Download dialog: the checks of the Download button and the new download they let through.
#include "ui/NewDownloadDlg.h"

#include "classlib/UrlParse.h"
#include "core/FileNameCheck.h"
#include "core/FolderUtils.h"
#include "core/Settings.h"
#include "core/UrlText.h"
#include "engine/DownloadParams.h"
#include "resources/resource.h"
#include "ui/INewDownloadCallback.h"

namespace {

CString LoadText(UINT id)
{
    CString text;
    text.LoadString(id);
    return text;
}

// Some download of the list was first given this URL (ignoring case; passwords are never compared).
bool IsListed(IDownloader* pDownloader, const CString& url)
{
    if (!pDownloader)
        return false;
    CString wanted = StripUrlPassword(url);
    for (int i = 0, n = pDownloader->GetCount(); i < n; ++i) {
        IDownloadItem* pItem = nullptr;
        if (!pDownloader->GetAt(i, &pItem) || !pItem)
            continue;
        CString original = StripUrlPassword(pItem->GetOriginalURL());
        pItem->Release();
        if (original.CompareNoCase(wanted) == 0)
            return true;
    }
    return false;
}

}  // namespace

CString CNewDownloadDlg::CheckInput()
{
    if (m_dwService != AFX_INET_SERVICE_FTP && m_dwService != AFX_INET_SERVICE_HTTP)
        return LoadText(IDS_NEWDL_BAD_PROTOCOL);
    if (m_csServer.IsEmpty())
        return LoadText(IDS_NEWDL_NO_SERVER);
    if (m_csObject.IsEmpty() || m_csObject == "/")
        return LoadText(IDS_NEWDL_NO_FILE);
    if (IsListed(m_pDownloader, m_csURL))
        return LoadText(IDS_NEWDL_ALREADY_LISTED);
    if (!FolderExists(m_csFolder)) {
        CString text;
        text.Format(LoadText(IDS_NEWDL_NO_FOLDER), static_cast<const char*>(m_csFolder));
        return text;
    }
    switch (CheckNewFileName(m_csFileName)) {
    case FileNameBadChar:
        return LoadText(IDS_FILENAME_BAD_CHARS);
    case FileNameReserved:
        return LoadText(IDS_FILENAME_RESERVED);
    default:
        // An empty name means the one the URL gives.
        return CString();
    }
}

void CNewDownloadDlg::ShowMessage(const CString& text)
{
    // Owned by this dialog, which has no owner of its own: the message keeps it from a second Download.
    MessageBox(text, nullptr, MB_OK | MB_ICONEXCLAMATION);
}

void CNewDownloadDlg::OnOK()
{
    // Enter with the Download button disabled (no URL yet) does nothing.
    if (!::IsWindowEnabled(GetDlgItem(IDC_NEWDL_DOWNLOAD)))
        return;
    if (!UpdateData(TRUE))
        return;
    CString problem = CheckInput();
    if (!problem.IsEmpty()) {
        ShowMessage(problem);
        return;
    }
    SetNewDownloadAdv(m_bAdvanced != 0);

    // The login fields hold any password the URL had: what is stored and listed carries none.
    CString url = StripUrlPassword(m_csURL);
    CDownloadParams* pParams = new CDownloadParams;
    pParams->m_csOriginalURL = url;
    if (!pParams->SetURL(url)) {
        delete pParams;
        ShowMessage(LoadText(IDS_NEWDL_BAD_PROTOCOL));
        return;
    }
    pParams->m_csLocalFolder = m_csFolder;
    pParams->m_iStartMode = m_bSchedule ? StartScheduled : (m_bPaused ? StartPaused : StartNormal);
    pParams->m_login.Set(m_bLogin, m_csUser, m_csPassword);
    pParams->m_iPriority = m_iPriority >= PriorityLowest && m_iPriority <= PriorityHighest ? m_iPriority
                                                                                           : PriorityNormal;
    pParams->m_iClientID = ClientUser;
    pParams->m_csPrevServer = m_csReferrer;
    if (!m_csFileName.IsEmpty())
        pParams->m_csFileName = m_csFileName;

    IDownloadItem* pItem = nullptr;
    if (m_pDownloader)
        m_pDownloader->AddDownload(pParams, &m_iResultID, &pItem);
    else
        delete pParams;
    if (m_pCallback)
        m_pCallback->OnDownloadCreated(pItem);
    if (pItem)
        pItem->Release();
    AddDownloadURL(url);
    DestroyWindow();
}
