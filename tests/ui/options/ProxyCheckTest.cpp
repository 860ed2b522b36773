// The proxy check window under Wine against ports of 127.0.0.1: what its status line shows while the
// worker works, the message that ends it, and a cancel while the worker is still connecting.
#include <gtest/gtest.h>

#include <winsock2.h>
#include <windows.h>

#include <string>
#include <vector>

#include "OptionsTestSupport.h"
#include "resources/resource.h"
#include "ui/ModalUI.h"
#include "ui/ProxyCheckDlg.h"

using namespace options_test;

namespace {

// The texts the status line of the check window is given, in order (empty texts left out).
std::vector<std::string>* g_pStatusTexts = nullptr;

LRESULT CALLBACK RecordStatus(int code, WPARAM wParam, LPARAM lParam)
{
    const CWPSTRUCT* p = reinterpret_cast<const CWPSTRUCT*>(lParam);
    if (code == HC_ACTION && g_pStatusTexts && p->message == WM_SETTEXT &&
        ::GetDlgCtrlID(p->hwnd) == IDC_PROXY_CHECK_STATUS && p->lParam) {
        std::string text = reinterpret_cast<const char*>(p->lParam);
        if (!text.empty())
            g_pStatusTexts->push_back(text);
    }
    return ::CallNextHookEx(nullptr, code, wParam, lParam);
}

BOOL CALLBACK FindCheckWindow(HWND hWnd, LPARAM lParam)
{
    if (::GetDlgItem(hWnd, IDC_PROXY_CHECK_ICON)) {
        *reinterpret_cast<HWND*>(lParam) = hWnd;
        return FALSE;
    }
    return TRUE;
}

// A user who looks at the check window once it says it is connecting, then presses Cancel.
void CALLBACK CancelOnceConnecting(HWND, UINT, UINT_PTR, DWORD)
{
    static bool s_busy = false;
    if (s_busy || !g_pStatusTexts || g_pStatusTexts->empty())
        return;
    HWND hCheck = nullptr;
    ::EnumThreadWindows(::GetCurrentThreadId(), &FindCheckWindow, reinterpret_cast<LPARAM>(&hCheck));
    if (!hCheck || !::IsWindowVisible(hCheck))
        return;
    s_busy = true;
    Shot(hCheck, "proxy-check-connecting");
    ::PostMessageA(hCheck, WM_COMMAND, IDCANCEL, 0);
    s_busy = false;
}

struct CheckRun
{
    INT_PTR result = -1;
    std::vector<std::string> statuses;
    std::vector<Box> boxes;
};

// Runs the check window modally with a user answering its message box.
CheckRun RunCheck(const char* host, int port)
{
    CheckRun run;
    g_pStatusTexts = &run.statuses;
    HHOOK hook = ::SetWindowsHookExA(WH_CALLWNDPROC, &RecordStatus, nullptr, ::GetCurrentThreadId());
    run.boxes = RunAnsweringBoxes([&] {
        CProxyCheckDlg dlg(host, port);
        run.result = dlg.DoModal();
    });
    ::UnhookWindowsHookEx(hook);
    g_pStatusTexts = nullptr;
    return run;
}

// A TCP socket on 127.0.0.1 at a port of the system's choice.
class CLocalSocket
{
public:
    explicit CLocalSocket(bool bListen, int backlog = 5)
    {
        m_s = ::socket(AF_INET, SOCK_STREAM, IPPROTO_TCP);
        sockaddr_in addr = {};
        addr.sin_family = AF_INET;
        addr.sin_addr.s_addr = ::inet_addr("127.0.0.1");
        ::bind(m_s, reinterpret_cast<sockaddr*>(&addr), sizeof addr);
        int len = sizeof addr;
        ::getsockname(m_s, reinterpret_cast<sockaddr*>(&addr), &len);
        m_port = ntohs(addr.sin_port);
        if (bListen)
            ::listen(m_s, backlog);
    }
    ~CLocalSocket() { Close(); }
    void Close()
    {
        if (m_s != INVALID_SOCKET)
            ::closesocket(m_s);
        m_s = INVALID_SOCKET;
    }
    int Port() const { return m_port; }

private:
    SOCKET m_s;
    int m_port = 0;
};

class ProxyCheckTest : public ::testing::Test
{
protected:
    COptionsFixture m_f;
};

}  // namespace

TEST_F(ProxyCheckTest, ADottedAddressOnAClosedPortIsReportedAsNotConnecting)
{
    int port = 0;
    {
        CLocalSocket unused(false);
        port = unused.Port();
    }
    CheckRun run = RunCheck("127.0.0.1", port);
    EXPECT_EQ(IDOK, run.result);
    EXPECT_EQ(std::vector<std::string>{"Connecting"}, run.statuses);   // no name to look for
    ASSERT_EQ(1u, run.boxes.size());
    EXPECT_EQ("Can't connect to the proxy", run.boxes[0].text);
    EXPECT_FALSE(IsModalUIOpen());
}

TEST_F(ProxyCheckTest, AListeningPortIsApproved)
{
    CLocalSocket listener(true);
    CheckRun run = RunCheck("127.0.0.1", listener.Port());
    EXPECT_EQ(IDOK, run.result);
    EXPECT_EQ(std::vector<std::string>{"Connecting"}, run.statuses);
    ASSERT_EQ(1u, run.boxes.size());
    EXPECT_EQ("Proxy approved successfully", run.boxes[0].text);
}

TEST_F(ProxyCheckTest, AHostNameIsLookedForFirstAndAnUnknownOneIsNotFound)
{
    CLocalSocket listener(true);
    CheckRun run = RunCheck("localhost", listener.Port());
    EXPECT_EQ((std::vector<std::string>{"Looking for site", "Connecting"}), run.statuses);
    ASSERT_EQ(1u, run.boxes.size());
    EXPECT_EQ("Proxy approved successfully", run.boxes[0].text);

    run = RunCheck("no-such-host.invalid", listener.Port());
    EXPECT_EQ(std::vector<std::string>{"Looking for site"}, run.statuses);
    ASSERT_EQ(1u, run.boxes.size());
    EXPECT_EQ("Can't find proxy host", run.boxes[0].text);
}

TEST_F(ProxyCheckTest, CancelWhileConnectingEndsTheWindowAndTheWorkerReportsNothing)
{
    // A listener whose queue is full leaves a further connect waiting on the system's retries.
    CLocalSocket listener(true, 0);
    std::vector<SOCKET> fillers;
    for (int i = 0; i < 4; ++i) {
        SOCKET s = ::socket(AF_INET, SOCK_STREAM, IPPROTO_TCP);
        u_long nonBlocking = 1;
        ::ioctlsocket(s, FIONBIO, &nonBlocking);
        sockaddr_in addr = {};
        addr.sin_family = AF_INET;
        addr.sin_addr.s_addr = ::inet_addr("127.0.0.1");
        addr.sin_port = htons(static_cast<u_short>(listener.Port()));
        ::connect(s, reinterpret_cast<sockaddr*>(&addr), sizeof addr);
        fillers.push_back(s);
    }
    std::vector<std::string> statuses;
    g_pStatusTexts = &statuses;
    HHOOK hook = ::SetWindowsHookExA(WH_CALLWNDPROC, &RecordStatus, nullptr, ::GetCurrentThreadId());
    INT_PTR result = -1;
    std::vector<Box> boxes = RunAnsweringBoxes([&] {
        CProxyCheckDlg dlg("127.0.0.1", listener.Port());
        // The user looks at the window once it says it is connecting, then cancels.
        UINT_PTR timer = ::SetTimer(nullptr, 0, 50, &CancelOnceConnecting);
        result = dlg.DoModal();
        ::KillTimer(nullptr, timer);
    });
    ::UnhookWindowsHookEx(hook);
    g_pStatusTexts = nullptr;
    EXPECT_EQ(IDCANCEL, result);
    EXPECT_EQ(std::vector<std::string>{"Connecting"}, statuses);
    EXPECT_TRUE(boxes.empty());
    EXPECT_FALSE(IsModalUIOpen());
    // The worker's connect ends when the listener goes; whatever it finds, nothing reaches this thread.
    listener.Close();
    for (SOCKET s : fillers)
        ::closesocket(s);
    boxes = RunAnsweringBoxes([] { PumpPending(); });
    EXPECT_TRUE(boxes.empty());
}

TEST_F(ProxyCheckTest, TheProxyPageChecksTheTypedHTTPAddress)
{
    CLocalSocket listener(true);
    m_f.Load();
    ASSERT_NE(nullptr, m_f.Open(OptionsPageProxy));
    HWND hPage = ShownPage();
    Click(hPage, IDC_OPTPROXY_HTTP);
    Type(hPage, IDC_OPTPROXY_HTTP_ADDRESS, "127.0.0.1");
    Type(hPage, IDC_OPTPROXY_HTTP_PORT, std::to_string(listener.Port()).c_str());
    std::vector<std::string> statuses;
    g_pStatusTexts = &statuses;
    HHOOK hook = ::SetWindowsHookExA(WH_CALLWNDPROC, &RecordStatus, nullptr, ::GetCurrentThreadId());
    std::vector<Box> boxes = RunAnsweringBoxes([&] { Click(hPage, IDC_OPTPROXY_HTTP_CHECK); });
    ::UnhookWindowsHookEx(hook);
    g_pStatusTexts = nullptr;
    EXPECT_EQ(std::vector<std::string>{"Connecting"}, statuses);
    ASSERT_EQ(1u, boxes.size());
    EXPECT_EQ("Proxy approved successfully", boxes[0].text);
}
