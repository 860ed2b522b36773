// The Proxy page of the options dialog: the HTTP proxy, the FTP proxy and its mode, with a check of either
// address and an import of the web browser's proxy setting.
#include <winsock2.h>
#include <windows.h>

#include "classlib/SpinButtonCtrl.h"
#include "core/ProxyInfo.h"
#include "core/ServiceIds.h"
#include "engine/DownloadEvents.h"
#include "engine/IDownloader.h"
#include "resources/resource.h"
#include "ui/OptionsPage.h"
#include "ui/OptionsPages.h"
#include "ui/ProxyCheckDlg.h"
#include "ui/ServiceLookUp.h"

namespace {

// The order is significant: DDX_CBIndex stores the list position directly as the FTP mode, so each
// name must stand at the index equal to its mode value.
const char* const kFTPModeNames[] = {"Direct connection", "Use HTTP proxy", "FTP proxy"};

const int kHTTPControls[] = {IDC_OPTPROXY_HTTP_CHECK, IDC_OPTPROXY_HTTP_ADDRESS, IDC_OPTPROXY_HTTP_PORT,
                             IDC_OPTPROXY_HTTP_PORT_SPIN};
// Usable only in FTP proxy mode. The mode list and the PASV box are left out because they apply in
// the other modes as well.
const int kFTPControls[] = {IDC_OPTPROXY_FTP_CHECK, IDC_OPTPROXY_FTP_ADDRESS, IDC_OPTPROXY_FTP_PORT,
                            IDC_OPTPROXY_FTP_PORT_SPIN, IDC_OPTPROXY_FTP_USER, IDC_OPTPROXY_FTP_PASSWORD};

}  // namespace

// Edits copies of the two proxy records. m_http and m_ftp are the records last read, imported or
// applied, while the other fields mirror the controls. The stored settings change only in Apply,
// so leaving the page without it discards both edits and an import.
class CProxyOptionsPage : public COptionsPage
{
public:
    CProxyOptionsPage() : COptionsPage(IDD_OPTPROXY) {}

    BOOL Apply() override;

protected:
    BOOL OnInitDialog() override;
    void DoDataExchange(CDataExchange* pDX) override;
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;

private:
    // Shows the two records in the members (fields the records do not give are emptied).
    void Fill(const CHTTPProxyInfo& http, const CFTPProxyInfo& ftp);
    void EnableControls();
    void Check(bool bFTP);
    void Message(UINT nID);

    CHTTPProxyInfo m_http;
    CFTPProxyInfo m_ftp;
    int m_bUseHTTP = 0;
    CString m_csHTTPAddress;
    int m_iHTTPPort = 0;
    int m_iFTPMode = FTPProxyNone;
    CString m_csFTPAddress;
    int m_iFTPPort = 0;
    CString m_csFTPUser;
    CString m_csFTPPassword;
    int m_bPasv = 0;
};

COptionsPage* NewProxyOptionsPage() { return new CProxyOptionsPage; }

BOOL CProxyOptionsPage::OnInitDialog()
{
    // Port 0 cannot be connected to and a TCP port has 16 bits, hence 1 to 65535.
    SetSpinRange32(m_hWnd, IDC_OPTPROXY_HTTP_PORT_SPIN, 1, 65535);
    SetSpinRange32(m_hWnd, IDC_OPTPROXY_FTP_PORT_SPIN, 1, 65535);
    HWND hModes = GetDlgItem(IDC_OPTPROXY_FTP_MODE);
    // The names must be in the list before a mode can be selected in it by index.
    for (const char* name : kFTPModeNames)
        ::SendMessageA(hModes, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(name));
    m_http = GetHTTP_ProxyInfo();
    m_ftp = GetFTP_ProxyInfo();
    Fill(m_http, m_ftp);
    BOOL result = COptionsPage::OnInitDialog();
    // Reads the controls rather than the members, so it has to come after they have been filled.
    EnableControls();
    return result;
}

void CProxyOptionsPage::Fill(const CHTTPProxyInfo& http, const CFTPProxyInfo& ftp)
{
    // Everything is reset first, so a record without a usable address leaves empty fields and port
    // 0 instead of what was shown before.
    m_bUseHTTP = 0;
    m_csHTTPAddress.Empty();
    m_iHTTPPort = 0;
    m_csFTPAddress.Empty();
    m_iFTPPort = 0;
    m_csFTPUser.Empty();
    m_csFTPPassword.Empty();
    if (http.IsValid()) {
        m_bUseHTTP = http.m_bUse ? 1 : 0;
        m_csHTTPAddress = http.m_csAddr;
        m_iHTTPPort = http.m_iPort;
    }
    m_iFTPMode = ftp.m_eMode;
    // The mode above is shown regardless, but the address, port and login only as a group: a
    // record with port -1 shows none of them, even if it has a user name.
    if (!ftp.m_csAddr.IsEmpty() && ftp.m_iPort != -1) {
        m_csFTPAddress = ftp.m_csAddr;
        m_iFTPPort = ftp.m_iPort;
        m_csFTPUser = ftp.m_csUserName;
        m_csFTPPassword = ftp.m_csPassword;
    }
    m_bPasv = ftp.m_bPasv ? 1 : 0;
}

void CProxyOptionsPage::DoDataExchange(CDataExchange* pDX)
{
    DDX_Check(pDX, IDC_OPTPROXY_HTTP, m_bUseHTTP);
    DDX_Text(pDX, IDC_OPTPROXY_HTTP_ADDRESS, m_csHTTPAddress);
    DDX_Text(pDX, IDC_OPTPROXY_HTTP_PORT, m_iHTTPPort);
    DDX_CBIndex(pDX, IDC_OPTPROXY_FTP_MODE, m_iFTPMode);
    DDX_Text(pDX, IDC_OPTPROXY_FTP_ADDRESS, m_csFTPAddress);
    DDX_Text(pDX, IDC_OPTPROXY_FTP_PORT, m_iFTPPort);
    DDX_Text(pDX, IDC_OPTPROXY_FTP_USER, m_csFTPUser);
    DDX_Text(pDX, IDC_OPTPROXY_FTP_PASSWORD, m_csFTPPassword);
    DDX_Check(pDX, IDC_OPTPROXY_PASV, m_bPasv);
}

// Takes the state from the controls themselves, so it is right straight after a click, before
// UpdateData has moved anything into the members.
void CProxyOptionsPage::EnableControls()
{
    BOOL bHTTP = ::IsDlgButtonChecked(m_hWnd, IDC_OPTPROXY_HTTP) == BST_CHECKED;
    BOOL bFTP = ::SendDlgItemMessageA(m_hWnd, IDC_OPTPROXY_FTP_MODE, CB_GETCURSEL, 0, 0) == FTPProxyServer;
    for (int id : kHTTPControls)
        ::EnableWindow(GetDlgItem(id), bHTTP);
    for (int id : kFTPControls)
        ::EnableWindow(GetDlgItem(id), bFTP);
}

BOOL CProxyOptionsPage::OnCommand(WPARAM wParam, LPARAM lParam)
{
    // Typing only marks a change; the two choices handled next also decide which fields are usable
    // and therefore refresh the enabling.
    if (IsNotificationFrom(wParam, EN_CHANGE, {IDC_OPTPROXY_HTTP_ADDRESS, IDC_OPTPROXY_HTTP_PORT,
                                               IDC_OPTPROXY_FTP_ADDRESS, IDC_OPTPROXY_FTP_PORT,
                                               IDC_OPTPROXY_FTP_USER, IDC_OPTPROXY_FTP_PASSWORD})) {
        OnValueChanged();
        return TRUE;
    }
    if (IsNotificationFrom(wParam, BN_CLICKED, {IDC_OPTPROXY_HTTP}) ||
        IsNotificationFrom(wParam, CBN_SELCHANGE, {IDC_OPTPROXY_FTP_MODE})) {
        OnValueChanged();
        EnableControls();
        return TRUE;
    }
    if (HIWORD(wParam) == BN_CLICKED) {
        switch (LOWORD(wParam)) {
        case IDC_OPTPROXY_PASV:
            OnValueChanged();
            return TRUE;
        case IDC_OPTPROXY_HTTP_CHECK:
            Check(false);
            return TRUE;
        case IDC_OPTPROXY_FTP_CHECK:
            Check(true);
            return TRUE;
        case IDC_OPTPROXY_IMPORT: {
            CHTTPProxyInfo http;
            CFTPProxyInfo ftp;
            ReadBrowserProxy(http, ftp);
            // The imported records also replace the base that Apply starts from, so parts the page
            // does not show come from the import and not from the earlier settings.
            m_http = http;
            m_ftp = ftp;
            Fill(http, ftp);
            FillControls();
            EnableControls();
            SetModified(TRUE);
            return TRUE;
        }
        default:
            break;
        }
    }
    return COptionsPage::OnCommand(wParam, lParam);
}

void CProxyOptionsPage::Check(bool bFTP)
{
    // Fetches what is typed now, so an address can be tried before it is applied.
    if (!UpdateData(TRUE))
        return;
    // Only an address in use is checked: the HTTP one while its box is ticked, the FTP one in FTP
    // proxy mode. FTP through the HTTP proxy has no address of its own to check here.
    if (bFTP ? m_iFTPMode != FTPProxyServer : !m_bUseHTTP)
        return;
    CProxyCheckDlg dlg(bFTP ? m_csFTPAddress : m_csHTTPAddress, bFTP ? m_iFTPPort : m_iHTTPPort, this);
    dlg.DoModal();
}

void CProxyOptionsPage::Message(UINT nID)
{
    CString text;
    text.LoadString(nID);
    MessageBox(text, nullptr, MB_OK | MB_ICONEXCLAMATION);
}

// Validates on copies and stores afterwards. Each return of FALSE comes before the first
// SetFTP_ProxyInfo or SetHTTP_ProxyInfo call, so a refused page leaves both stored records as they
// were. Keep any new test above those calls.
BOOL CProxyOptionsPage::Apply()
{
    if (!UpdateData(TRUE))
        return FALSE;
    // Starts from the held record, so whatever Set does not change is carried over.
    CHTTPProxyInfo http = m_http;
    if (m_bUseHTTP && !http.Set(TRUE, m_csHTTPAddress, m_iHTTPPort)) {
        Message(IDS_OPTPROXY_HTTP_WRONG);
        return FALSE;
    }
    // FTP through the HTTP proxy depends on that proxy being on: choosing this mode with the HTTP
    // box unticked is refused even if an HTTP address is filled in.
    if (m_iFTPMode == FTPProxyViaHTTP && !m_bUseHTTP) {
        Message(IDS_OPTPROXY_FTP_VIA_HTTP_NO_HTTP);
        return FALSE;
    }
    // An empty address is no address: the record keeps the one it has, and an FTP proxy needs one.
    CFTPProxyInfo ftp = m_ftp;
    const char* pszFTPAddress = m_csFTPAddress.IsEmpty() ? nullptr : static_cast<const char*>(m_csFTPAddress);
    if (ftp.Set(pszFTPAddress, m_iFTPPort, m_iFTPMode, m_bPasv, m_csFTPUser, m_csFTPPassword)) {
        m_ftp = ftp;
        SetFTP_ProxyInfo(m_ftp);
    } else if (m_iFTPMode == FTPProxyServer) {
        Message(IDS_OPTPROXY_FTP_WRONG);
        return FALSE;
    }
    // Unchecked with fields the record refuses (an empty address): the stored address stays, out of use.
    if (!http.Set(m_bUseHTTP, m_csHTTPAddress, m_iHTTPPort))
        http.m_bUse = m_bUseHTTP;
    m_http = http;
    SetHTTP_ProxyInfo(m_http);

    IServiceRegistry* pRegistry = nullptr;
    if (GetServiceRegistry(&pRegistry) && pRegistry) {
        if (IDownloader* pDownloader = LookUpService<IDownloader>(pRegistry, SID_Downloader, IID_IDownloader)) {
            // Sent once both records are stored, so a receiver that reads them in response finds
            // the new values.
            pDownloader->Notify(EventProxyChanged, 0, 0);
            pDownloader->Release();
        }
    }
    return TRUE;
}
