// Turn-off actions through the exit seam (the real call is never reached), clipboard, window placement
// and relayout, version information and text resources.
#include <gtest/gtest.h>

#include <windows.h>

#include <vector>

#include "classlib/WinApp.h"
#include "classlib/Wnd.h"
#include "core/FileVersionInfo.h"
#include "core/SystemUtils.h"
#include "core/WindowUtils.h"

namespace {

// Filled by RecordExit and shared by the whole program, so a test has to clear it before counting
// calls.
std::vector<UINT> g_exitCalls;

// Notes the flags and reports success, so the calling code carries on as if Windows had accepted
// the request.
BOOL RecordExit(UINT uFlags, DWORD)
{
    g_exitCalls.push_back(uFlags);
    return TRUE;
}

// Every test of this program runs with the seam in place.
class ExitSeamEnvironment : public ::testing::Environment
{
public:
    // Googletest runs this once before the first test. The environment is added while globals are
    // initialised and googletest then owns it, so it must not be deleted here.
    void SetUp() override { SetExitWindowsHandler(&RecordExit); }
};
::testing::Environment* const g_seam = ::testing::AddGlobalTestEnvironment(new ExitSeamEnvironment);

// Creates a hidden top-level window with its corners at (100, 120) and (400, 320), numbers the
// placement tests rely on. The caller has to destroy it.
HWND MakeWindow()
{
    static ATOM s_class = 0;
    // Registering the same class name twice in a process fails, so the atom is kept for later
    // calls.
    if (s_class == 0)
    {
        WNDCLASSA wc = {};
        wc.lpfnWndProc = ::DefWindowProcA;
        wc.hInstance = ::GetModuleHandleA(nullptr);
        wc.lpszClassName = "TwPlacementTest";
        s_class = ::RegisterClassA(&wc);
    }
    HWND hWnd = ::CreateWindowExA(0, "TwPlacementTest", "placement", WS_OVERLAPPEDWINDOW, 100, 120, 300, 200,
                                  nullptr, nullptr, ::GetModuleHandleA(nullptr), nullptr);
    EXPECT_NE(hWnd, nullptr) << "error " << ::GetLastError();
    return hWnd;
}

}  // namespace

TEST(TurnOff, ForcedExitsAndLogOffGoThroughTheSeam)
{
    g_exitCalls.clear();
    EXPECT_TRUE(ShutDownComputer());
    EXPECT_TRUE(RestartComputer());
    EXPECT_TRUE(LogOffUser());
    ASSERT_EQ(g_exitCalls.size(), 3u);
    // The expected flag depends on the Windows version: power off from NT 5 on, a plain shutdown
    // before that.
    UINT powerOff = IsWindowsNT5OrLater() ? EWX_POWEROFF : EWX_SHUTDOWN;
    EXPECT_EQ(g_exitCalls[0], (UINT)(EWX_FORCE | powerOff));
    EXPECT_EQ(g_exitCalls[1], (UINT)(EWX_FORCE | EWX_REBOOT));
    EXPECT_EQ(g_exitCalls[2], (UINT)EWX_LOGOFF) << "log off is not forced";
}

TEST(Clipboard, TextRoundTrip)
{
    EXPECT_FALSE(CopyTextToClipboard(nullptr));
    ASSERT_TRUE(CopyTextToClipboard("http://www.example.com/file.zip"));
    ASSERT_TRUE(::OpenClipboard(nullptr));
    // The handle stays the property of the clipboard, so it is locked for reading and unlocked but
    // not freed.
    HANDLE h = ::GetClipboardData(CF_TEXT);
    ASSERT_NE(h, nullptr);
    const char* p = static_cast<const char*>(::GlobalLock(h));
    EXPECT_STREQ(p, "http://www.example.com/file.zip");
    ::GlobalUnlock(h);
    ::CloseClipboard();
}

TEST(WindowPlacement, NullRecordFillsTheWorkAreaLessFifty)
{
    HWND hWnd = MakeWindow();
    ASSERT_NE(hWnd, nullptr);
    CWndPos::Restore(nullptr, hWnd);
    RECT rcWork, rc;
    ::SystemParametersInfoA(SPI_GETWORKAREA, 0, &rcWork, 0);
    ::GetWindowRect(hWnd, &rc);
    EXPECT_EQ(rc.left, rcWork.left + 50);
    EXPECT_EQ(rc.top, rcWork.top + 50);
    EXPECT_EQ(rc.right, rcWork.right - 50);
    EXPECT_EQ(rc.bottom, rcWork.bottom - 50);

    CWndPos empty = {};
    ::MoveWindow(hWnd, 10, 10, 100, 100, FALSE);
    // The window was moved to (10, 10) just before, so the expected left edge can come only from
    // this call.
    CWndPos::Restore(&empty, hWnd);
    ::GetWindowRect(hWnd, &rc);
    EXPECT_EQ(rc.left, rcWork.left + 50) << "an all-zero record counts as nothing saved";
    // With neither a record nor a window the call must simply return.
    CWndPos::Restore(nullptr, nullptr);
    ::DestroyWindow(hWnd);
}

TEST(WindowPlacement, CaptureAndRestore)
{
    HWND hWnd = MakeWindow();
    ASSERT_NE(hWnd, nullptr);
    CWndPos pos = {};
    pos.Capture(hWnd);
    EXPECT_FALSE(pos.m_bZoomed);
    EXPECT_FALSE(pos.m_bIconic);
    EXPECT_EQ(pos.m_rcNormal.left, 100);
    EXPECT_EQ(pos.m_rcNormal.top, 120);
    EXPECT_EQ(pos.m_rcNormal.right, 400);
    EXPECT_EQ(pos.m_rcNormal.bottom, 320);
    ::MoveWindow(hWnd, 0, 0, 50, 50, FALSE);
    // Set by hand to reach the zoomed branch. Restore puts the window at its normal rectangle and
    // posts the maximise command, so the rectangle read below is still the normal one.
    pos.m_bZoomed = TRUE;
    CWndPos::Restore(&pos, hWnd);
    RECT rc;
    ::GetWindowRect(hWnd, &rc);
    EXPECT_EQ(rc.left, 100);
    EXPECT_EQ(rc.bottom, 320);
    MSG msg;
    // The same message as lower and upper bound filters out everything else in the queue.
    ASSERT_TRUE(::PeekMessageA(&msg, hWnd, WM_SYSCOMMAND, WM_SYSCOMMAND, PM_REMOVE));
    EXPECT_EQ(msg.wParam, (WPARAM)SC_MAXIMIZE);
    ::DestroyWindow(hWnd);
}

TEST(WindowPlacement, ForceRelayoutPostsTheClientSize)
{
    HWND hWnd = MakeWindow();
    ASSERT_NE(hWnd, nullptr);
    RECT rc;
    ::GetClientRect(hWnd, &rc);
    ForceRelayout(hWnd);
    MSG msg;
    // The test runs no message loop, so the posted WM_SIZE is still waiting here. Its lParam
    // carries the client width in the low word and the height in the high word.
    ASSERT_TRUE(::PeekMessageA(&msg, hWnd, WM_SIZE, WM_SIZE, PM_REMOVE));
    EXPECT_EQ(msg.wParam, (WPARAM)SIZE_RESTORED);
    EXPECT_EQ(LOWORD(msg.lParam), rc.right);
    EXPECT_EQ(HIWORD(msg.lParam), rc.bottom);
    ForceRelayout(nullptr);
    ::DestroyWindow(hWnd);
}

TEST(VersionInfo, ProductTextsAndMissingBlocks)
{
    // Commas become dots and the blanks disappear.
    EXPECT_STREQ(CFileVersionInfo::NormalizeVersionText("2, 1, 0, 5"), "2.1.0.5");
    EXPECT_STREQ(CFileVersionInfo::NormalizeVersionText(""), "");
    CFileVersionInfo own;   // the test program's block stores "2, 1, 0, 5"
    ASSERT_TRUE(own.HasData());
    EXPECT_STREQ(own.GetProductName(), "Tarnwick Test");
    EXPECT_STREQ(own.GetProductVersion(), "2.1.0.5");
    CFileVersionInfo missing("C:\\no\\such\\file.dll");
    EXPECT_FALSE(missing.HasData());
    char sys[MAX_PATH];
    ::GetSystemDirectoryA(sys, MAX_PATH);
    CFileVersionInfo kernel(CString(sys) + "\\kernel32.dll");
    // Checked only if the system file yields version data, so the test does not depend on it.
    if (kernel.HasData())
    {
        EXPECT_EQ(kernel.GetProductVersion().Find(' '), -1);
    }
}

TEST(TextResource, WholeResourceOrEmpty)
{
    EXPECT_STREQ(LoadTextResource(4321), "A text resource\r\nof two lines.");
    EXPECT_STREQ(LoadTextResource(4322), "");
}

TEST(Keys, NothingPressedInATest)
{
    EXPECT_FALSE(IsKeyPressed(VK_F11));
}

TEST(DetachedMainWindow, AppReportsNoMainWindowUntilReattached)
{
    CWinApp app;
    CWnd frame;
    app.m_pMainWnd = &frame;
    EXPECT_FALSE(IsMainWndDetached());
    // Without an earlier detach this must leave the pointer alone and not overwrite it with NULL.
    ReattachMainWnd();  // nothing to put back
    EXPECT_EQ(AfxGetMainWnd(), &frame);

    DetachMainWnd();
    EXPECT_TRUE(IsMainWndDetached());
    EXPECT_EQ(AfxGetMainWnd(), nullptr);
    // The application's pointer is already NULL now; saving it again would lose the frame.
    DetachMainWnd();  // a second detach keeps the first pointer
    ReattachMainWnd();
    EXPECT_FALSE(IsMainWndDetached());
    EXPECT_EQ(AfxGetMainWnd(), &frame);
    // Locals are destroyed in reverse order, frame before app, so the pointer is cleared while the
    // frame still exists.
    app.m_pMainWnd = nullptr;
}
