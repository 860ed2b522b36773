/*
 * Tests a proxy address without blocking the window. OnInitDialog passes a heap request to
 * CheckThread, RunCheck makes the blocking socket calls, and the status returns as a message that
 * WindowProc hands to OnCheckDone. m_pRequest is set only while the window still expects the
 * worker's answer, and the worker frees the request whatever happens to the window. Winsock must
 * already be started in the process, or the check ends with CheckNoSocket.
 */
#include "ui/ProxyCheckDlg.h"

#include "resources/resource.h"

namespace {

// The animation: the dot runs from the computer to the server and back.
const UINT kAnimationIcons[] = {IDI_PROXY_CHECK_1, IDI_PROXY_CHECK_2, IDI_PROXY_CHECK_3, IDI_PROXY_CHECK_4,
                                IDI_PROXY_CHECK_5, IDI_PROXY_CHECK_4, IDI_PROXY_CHECK_3, IDI_PROXY_CHECK_2};
// Eight frames, 1 2 3 4 5 4 3 2, so wrapping to 1 shows neither end twice; at 200 ms each a round
// takes 1.6 seconds.
const int kAnimationLength = sizeof kAnimationIcons / sizeof kAnimationIcons[0];

// The worker waits this long, at most, for the window to be on screen.
const int kVisibleTries = 10;
// Ten tries of 300 ms make a wait of about 3 seconds at most.
const DWORD kVisibleWaitMs = 300;

// LPARAM of the end message the window posts to itself (the worker's is 0).
const LPARAM kSelfPosted = 1;

bool Abandoned(const CProxyCheckRequest* pRequest) { return pRequest->hDlg.load() == nullptr; }

// Loads the handle once, so the value tested is the value used. The send blocks the worker until
// the window has handled the message.
void SendToDialog(CProxyCheckRequest* pRequest, UINT message, WPARAM wParam)
{
    if (HWND hDlg = pRequest->hDlg.load())
        ::SendMessageA(hDlg, message, wParam, 0);
}

class CSocketCloser
{
public:
    explicit CSocketCloser(SOCKET s) : m_s(s) {}
    ~CSocketCloser()
    {
        if (m_s != INVALID_SOCKET)
            ::closesocket(m_s);
    }

private:
    SOCKET m_s;
};

}  // namespace

CProxyCheckDlg::CProxyCheckDlg(const char* pszHost, int iPort, CWnd* pParent)
    : CCountedDialog(IDD_PROXY_CHECK), m_csHost(pszHost), m_iPort(iPort)
{
    m_pParentWnd = pParent;
}

CProxyCheckDlg::~CProxyCheckDlg()
{
    // A check still running belongs to its worker from now on.
    if (m_pRequest)
        m_pRequest->hDlg.store(nullptr);
}

UINT CProxyCheckDlg::StatusMessageID(int status)
{
    switch (status) {
    case CheckSuccess:
        return IDS_PROXY_CHECK_OK;
    case CheckNoSocket:
        return IDS_PROXY_CHECK_NO_SOCKET;
    case CheckHostNotFound:
        return IDS_PROXY_CHECK_NO_HOST;
    case CheckConnectFailed:
        return IDS_PROXY_CHECK_NO_CONNECT;
    default:
        return IDS_PROXY_CHECK_ABORTED;
    }
}

BOOL CProxyCheckDlg::OnInitDialog()
{
    CCountedDialog::OnInitDialog();
    CProxyCheckRequest* pRequest = new CProxyCheckRequest;
    // The request is filled in completely before the thread starts, as the worker reads it without
    // a lock.
    pRequest->csHost = m_csHost;
    pRequest->iPort = m_iPort;
    pRequest->hDlg.store(m_hWnd);
    HANDLE hThread = ::CreateThread(nullptr, 0, &CProxyCheckDlg::CheckThread, pRequest, 0, nullptr);
    if (!hThread) {
        // No worker exists to free the request, so it is freed here. The failure is posted rather
        // than handled at once, so the message box appears after initialisation; kSelfPosted gets
        // it past the test for a running check.
        delete pRequest;
        PostMessage(MsgProxyCheckDone, CheckAborted, kSelfPosted);
        return TRUE;
    }
    ::CloseHandle(hThread);
    // Setting this after the thread has started is in time: the worker's sent messages are not
    // handled until this thread processes messages again.
    m_pRequest = pRequest;
    m_nAnimation = 0;
    SetTimer(TimerAnimation, AnimationMs);
    return TRUE;
}

DWORD WINAPI CProxyCheckDlg::CheckThread(LPVOID pParam)
{
    CProxyCheckRequest* pRequest = static_cast<CProxyCheckRequest*>(pParam);
    int status = CheckAborted;
    // An exception leaving a thread function would end the process; caught here, it becomes a
    // status and the request is still freed.
    try {
        status = RunCheck(pRequest);
    } catch (...) {
        status = CheckAborted;
    }
    SendToDialog(pRequest, MsgProxyCheckDone, static_cast<WPARAM>(status));
    delete pRequest;
    return 0;
}

int CProxyCheckDlg::RunCheck(CProxyCheckRequest* pRequest)
{
    SOCKET s = ::socket(AF_INET, SOCK_STREAM, IPPROTO_TCP);
    if (s == INVALID_SOCKET)
        return CheckNoSocket;
    CSocketCloser closer(s);

    sockaddr_in addr = {};
    addr.sin_family = AF_INET;
    addr.sin_port = ::htons(static_cast<u_short>(pRequest->iPort));
    addr.sin_addr.s_addr = ::inet_addr(pRequest->csHost);

    // Gives the window time to appear, so that the status texts can be seen, and stops early when
    // the check is abandoned.
    for (int i = 0; i < kVisibleTries; ++i) {
        HWND hDlg = pRequest->hDlg.load();
        if (!hDlg || ::IsWindowVisible(hDlg))
            break;
        ::Sleep(kVisibleWaitMs);
    }

    if (addr.sin_addr.s_addr == INADDR_NONE) {
        // Neither the lookup nor the connect can be interrupted from the window, so abandonment is
        // tested just before each.
        if (Abandoned(pRequest))
            return CheckAborted;
        SendToDialog(pRequest, MsgProxyCheckStatus, IDS_STATUS_LOOKING_FOR_SITE);
        hostent* pHost = ::gethostbyname(pRequest->csHost);
        if (!pHost || pHost->h_addrtype != AF_INET || !pHost->h_addr_list || !pHost->h_addr_list[0])
            return CheckHostNotFound;
        // Only the first address is tried; it is already in network byte order.
        memcpy(&addr.sin_addr, pHost->h_addr_list[0], sizeof addr.sin_addr);
    }
    if (Abandoned(pRequest))
        return CheckAborted;
    SendToDialog(pRequest, MsgProxyCheckStatus, IDS_STATUS_CONNECTING);
    if (::connect(s, reinterpret_cast<const sockaddr*>(&addr), sizeof addr) == SOCKET_ERROR)
        return CheckConnectFailed;
    return CheckSuccess;
}

void CProxyCheckDlg::OnTimer(UINT_PTR nIDEvent)
{
    if (nIDEvent != TimerAnimation) {
        CCountedDialog::OnTimer(nIDEvent);
        return;
    }
    HICON hIcon = ::LoadIconA(::GetModuleHandleA(nullptr),
                              MAKEINTRESOURCEA(kAnimationIcons[m_nAnimation % kAnimationLength]));
    ::SendDlgItemMessageA(m_hWnd, IDC_PROXY_CHECK_ICON, STM_SETICON, reinterpret_cast<WPARAM>(hIcon), 0);
    m_nAnimation = (m_nAnimation + 1) % kAnimationLength;
}

void CProxyCheckDlg::OnCheckDone(int status)
{
    // Cleared first: the worker is blocked in its send until the message box closes and frees the
    // request afterwards, so the window must not touch it again.
    m_pRequest = nullptr;
    // Set before the message box, whose message loop could otherwise deliver another end message
    // and report twice.
    m_bEnding = true;
    SetDlgItemText(IDC_PROXY_CHECK_STATUS, "");
    KillTimer(TimerAnimation);
    CString text;
    text.LoadString(StatusMessageID(status));
    MessageBox(text, nullptr, MB_OK | (status == CheckSuccess ? MB_ICONINFORMATION : MB_ICONEXCLAMATION));
    EndDialog(IDOK);
}

void CProxyCheckDlg::OnCancel()
{
    if (m_pRequest) {
        // From here the worker finds no window to send to and finishes alone. After a check that
        // has already ended there is nothing to let go.
        m_pRequest->hDlg.store(nullptr);
        m_pRequest = nullptr;
        PostMessage(MsgProxyCheckDone, CheckAborted, kSelfPosted);
        KillTimer(TimerAnimation);
    }
    m_bEnding = true;
    EndDialog(IDCANCEL);
}

LRESULT CProxyCheckDlg::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == MsgProxyCheckStatus) {
        // A worker whose check was abandoned may have been on its way already.
        if (!m_pRequest)
            return 0;
        CString text;
        text.LoadString(static_cast<UINT>(wParam));
        SetDlgItemText(IDC_PROXY_CHECK_STATUS, text);
        return 0;
    }
    if (message == MsgProxyCheckDone) {
        // A worker's message counts only while its request is held. One that was already on its
        // way when the user cancelled carries LPARAM 0, finds m_pRequest null and is dropped.
        if (!m_bEnding && (m_pRequest || lParam == kSelfPosted))
            OnCheckDone(static_cast<int>(wParam));
        return 0;
    }
    return CCountedDialog::WindowProc(message, wParam, lParam);
}
