// The New Download dialog: what the URL text gives (login, category and folder) and where it comes from.
#include "ui/NewDownloadDlg.h"

#include <vector>

#include "classlib/UrlParse.h"
#include "core/RegistryKey.h"
#include "core/RegistryRoot.h"
#include "core/Settings.h"
#include "core/UrlUtils.h"
#include "resources/resource.h"

namespace {

// The extension of the path part of a URL object ("/a/b.tar.gz?x" gives "gz"), empty when it has none.
CString ObjectExtension(const CString& object)
{
    CString path = object;
    int end = path.FindOneOf("?#");
    if (end >= 0)
        path = path.Left(end);
    int slash = path.ReverseFind('/');
    int dot = path.ReverseFind('.');
    if (dot < 0 || dot < slash)
        return CString();
    return path.Mid(dot + 1);
}

// The first category that lists the extension; else the last one that lists "*"; else -1.
int CategoryForExtension(const std::vector<CDownloadCategory>& categories, const char* ext)
{
    int any = -1;
    for (size_t i = 0; i < categories.size(); ++i) {
        if (categories[i].HasExtension(ext))
            return static_cast<int>(i);
        if (categories[i].HasExtension("*"))
            any = static_cast<int>(i);
    }
    return any;
}

// A caret position once the characters [from, to) are taken out of the text.
int ShiftPosition(int pos, int from, int to)
{
    if (pos <= from)
        return pos;
    return pos >= to ? pos - (to - from) : from;
}

}  // namespace

void CNewDownloadDlg::OnUrlChanged()
{
    HWND hUrl = GetDlgItem(IDC_NEWDL_URL);
    DWORD sel = static_cast<DWORD>(::SendMessageA(hUrl, CB_GETEDITSEL, 0, 0));
    UpdateData(TRUE);
    ParseUrl();
    ::EnableWindow(GetDlgItem(IDC_NEWDL_DOWNLOAD), !m_csURL.IsEmpty());
    ChooseCategory();
    ChooseFolder();
    PutData();
    EnableLoginFields();
    ::SendMessageA(hUrl, CB_SETEDITSEL, 0, MAKELPARAM(LOWORD(sel), HIWORD(sel)));
}

void CNewDownloadDlg::ParseUrl()
{
    INTERNET_PORT port = 0;
    m_csExtension.Empty();
    if (!AfxParseURL(m_csURL, m_dwService, m_csServer, m_csObject, port)) {
        m_dwService = AFX_INET_SERVICE_UNK;
        return;
    }
    if (m_dwService != AFX_INET_SERVICE_FTP && m_dwService != AFX_INET_SERVICE_HTTP)
        return;
    m_csExtension = ObjectExtension(m_csObject);
    int start = 0;
    if (FindUrlLogin(m_csURL, &start) >= 0) {
        // A password typed before is kept when the URL names the user only (it was taken out of the text).
        CLoginInfo login;
        login.Set(m_bLogin, m_csUser, m_csPassword);
        if (!login.ParseFromURL(m_csURL)) {
            // A login no request could carry: the address is not usable as typed.
            m_dwService = AFX_INET_SERVICE_UNK;
            return;
        }
        m_bLogin = login.IsUsed() ? 1 : 0;
        m_csUser = login.GetUser();
        m_csPassword = login.GetPassword();
        return;
    }
    CSiteLogin site;
    if (FindSite(m_csServer, &site) >= 0) {
        m_bLogin = 1;
        m_csUser = site.m_login.GetUser();
        m_csPassword = site.m_login.GetPassword();
        return;
    }
    m_bLogin = 0;
    m_csUser.Empty();
    m_csPassword.Empty();
}

// Once the login fields hold the password of a "user:password@" URL, the text shows the URL without it.
// While the caret is inside the login part the user is still typing it; the text is left alone until the
// caret leaves it or the box loses the focus (bAlways).
void CNewDownloadDlg::StripShownPassword(bool bAlways)
{
    if (m_dwService != AFX_INET_SERVICE_FTP && m_dwService != AFX_INET_SERVICE_HTTP)
        return;
    // The controls, not the data members: other fields may have been edited since the last parse.
    CDataExchange dx(this, TRUE);
    DDX_Text(&dx, IDC_NEWDL_URL, m_csURL);
    DDX_Text(&dx, IDC_NEWDL_PASSWORD, m_csPassword);
    int start = 0;
    int at = FindUrlLogin(m_csURL, &start);
    if (at < 0)
        return;
    CString stripped = StripUrlPassword(m_csURL);
    if (stripped == m_csURL)
        return;
    // Only a password the login fields hold now leaves the text.
    CLoginInfo written;
    if (!written.ParseFromURL(m_csURL) || written.GetPassword().IsEmpty() || written.GetPassword() != m_csPassword)
        return;
    HWND hUrl = GetDlgItem(IDC_NEWDL_URL);
    DWORD sel = static_cast<DWORD>(::SendMessageA(hUrl, CB_GETEDITSEL, 0, 0));
    int selStart = LOWORD(sel), selEnd = HIWORD(sel);
    if (!bAlways && ((selEnd >= start && selEnd <= at) || (selStart >= start && selStart <= at)))
        return;
    int colon = m_csURL.Find(':', start);
    m_csURL = stripped;
    m_bWritingUrl = true;
    SetDlgItemText(IDC_NEWDL_URL, m_csURL);
    m_bWritingUrl = false;
    selStart = ShiftPosition(selStart, colon, at);
    selEnd = ShiftPosition(selEnd, colon, at);
    ::SendMessageA(hUrl, CB_SETEDITSEL, 0, MAKELPARAM(selStart, selEnd));
}

void CNewDownloadDlg::FillCategories()
{
    HWND hCombo = GetDlgItem(IDC_NEWDL_CATEGORY);
    ::SendMessageA(hCombo, CB_RESETCONTENT, 0, 0);
    std::vector<CDownloadCategory> categories;
    CopyCategories(categories);
    for (const CDownloadCategory& c : categories)
        ::SendMessageA(hCombo, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(static_cast<const char*>(c.m_csName)));
    // The chosen category stays chosen unless the extension picks one.
    ChooseCategory();
    ::SendMessageA(hCombo, CB_SETCURSEL, static_cast<WPARAM>(m_iCategory), 0);
}

void CNewDownloadDlg::ChooseCategory()
{
    std::vector<CDownloadCategory> categories;
    CopyCategories(categories);
    int index = CategoryForExtension(categories, m_csExtension);
    if (index >= 0)
        m_iCategory = index;
    else if (m_iCategory >= static_cast<int>(categories.size()))
        m_iCategory = -1;
}

void CNewDownloadDlg::ChooseFolder()
{
    std::vector<CDownloadCategory> categories;
    CopyCategories(categories);
    if (m_iCategory >= 0 && m_iCategory < static_cast<int>(categories.size()))
        m_csFolder = categories[m_iCategory].m_csFolder;
    else
        m_csFolder = GetDefDownloadFolder();
}

void CNewDownloadDlg::ReadDefaultUrl()
{
    CRegistryKey key;
    CString url;
    if (OpenRegistryRoot(key, TRUE) && key.ReadString("DefNewDownload", &url) && !url.IsEmpty()) {
        m_csURL = url;
        PutData();
    }
}

void CNewDownloadDlg::PasteClipboardUrl()
{
    HWND hUrl = GetDlgItem(IDC_NEWDL_URL);
    ::SendMessageA(hUrl, WM_PASTE, 0, 0);
    UpdateData(TRUE);
    if (!IsHttpOrFtpUrl(m_csURL)) {
        m_csURL.Empty();
        PutData();
    }
}
