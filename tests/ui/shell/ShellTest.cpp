// The program's start-up, main window, single instance, COM registration run and close, each through a
// real process of Tarnwick.exe.
#include <windows.h>
#include <commctrl.h>
#include <shlwapi.h>

#include <gtest/gtest.h>

#include "ui/ProgramProcess.h"

using namespace tw_test;

namespace {

const char kClsidKey[] = "CLSID\\{47E61B5C-F2AB-4A83-8F33-43D4F5EA839E}";
const char kTypeLibKey[] = "TypeLib\\{94414CA6-40BC-4590-9208-AF1A439F32E7}";
const char kAppIdKey[] = "AppID\\{9AEA5F8F-16F1-405F-948E-AB48F0A9D997}";
const DWORD kStartLimitMs = 60000;

class ShellTest : public ::testing::Test
{
protected:
    static void SetUpTestSuite() { s_exe = InstallProgram(TW_PROGRAM_BUILD_DIR); }
    static std::string s_exe;

    std::string AppFolder() const { return s_exe.substr(0, s_exe.find_last_of('\\')); }
};

std::string ShellTest::s_exe;

TEST_F(ShellTest, RegServerWritesTheClassAndUnregServerRemovesIt)
{
    ASSERT_TRUE(FileExists(s_exe));
    ProgramProcess reg;
    ASSERT_TRUE(StartProcess(reg, s_exe, "/RegServer"));
    EXPECT_EQ(0, reg.Wait(30000));
    EXPECT_TRUE(MainFrames(reg.pi.dwProcessId).empty());

    std::string clsid = kClsidKey;
    EXPECT_EQ("URLReceiver Class", RegString(HKEY_CLASSES_ROOT, clsid, nullptr));
    EXPECT_EQ(s_exe, RegString(HKEY_CLASSES_ROOT, clsid + "\\LocalServer32", nullptr));
    EXPECT_EQ("TW.URLReceiver.1", RegString(HKEY_CLASSES_ROOT, clsid + "\\ProgID", nullptr));
    EXPECT_EQ("TW.URLReceiver", RegString(HKEY_CLASSES_ROOT, clsid + "\\VersionIndependentProgID", nullptr));
    EXPECT_EQ("{9AEA5F8F-16F1-405F-948E-AB48F0A9D997}", RegString(HKEY_CLASSES_ROOT, clsid, "AppID"));
    EXPECT_EQ("{94414CA6-40BC-4590-9208-AF1A439F32E7}", RegString(HKEY_CLASSES_ROOT, clsid + "\\TypeLib", nullptr));
    EXPECT_EQ("URLReceiver Class", RegString(HKEY_CLASSES_ROOT, "TW.URLReceiver.1", nullptr));
    EXPECT_EQ("{47E61B5C-F2AB-4A83-8F33-43D4F5EA839E}", RegString(HKEY_CLASSES_ROOT, "TW.URLReceiver.1\\CLSID", nullptr));
    EXPECT_EQ("TW.URLReceiver.1", RegString(HKEY_CLASSES_ROOT, "TW.URLReceiver\\CurVer", nullptr));
    EXPECT_EQ("{47E61B5C-F2AB-4A83-8F33-43D4F5EA839E}", RegString(HKEY_CLASSES_ROOT, "TW.URLReceiver\\CLSID", nullptr));
    EXPECT_EQ("TW", RegString(HKEY_CLASSES_ROOT, kAppIdKey, nullptr));
    EXPECT_EQ("{9AEA5F8F-16F1-405F-948E-AB48F0A9D997}", RegString(HKEY_CLASSES_ROOT, "AppID\\TW.EXE", "AppID"));
    // The type library file beside the program, by its full path.
    EXPECT_EQ(AppFolder() + "\\TW.tlb", RegString(HKEY_CLASSES_ROOT, std::string(kTypeLibKey) + "\\1.0\\0\\win32", nullptr));

    // Any letter case, after a dash as well.
    ProgramProcess unreg;
    ASSERT_TRUE(StartProcess(unreg, s_exe, "-unregserver"));
    EXPECT_EQ(0, unreg.Wait(30000));
    EXPECT_FALSE(KeyExists(HKEY_CLASSES_ROOT, clsid));
    EXPECT_FALSE(KeyExists(HKEY_CLASSES_ROOT, "TW.URLReceiver.1"));
    EXPECT_FALSE(KeyExists(HKEY_CLASSES_ROOT, "TW.URLReceiver"));
    EXPECT_FALSE(KeyExists(HKEY_CLASSES_ROOT, kAppIdKey));
    EXPECT_FALSE(KeyExists(HKEY_CLASSES_ROOT, "AppID\\TW.EXE"));
    EXPECT_FALSE(KeyExists(HKEY_CLASSES_ROOT, kTypeLibKey));
    EXPECT_TRUE(KeyExists(HKEY_CLASSES_ROOT, "AppID"));
    EXPECT_TRUE(KeyExists(HKEY_CLASSES_ROOT, "CLSID"));
}

TEST_F(ShellTest, MainWindowShowsFrameMenuToolBarAndStatusBarAndKeepsItsMinimumSize)
{
    ProgramProcess app;
    ASSERT_TRUE(StartProcess(app, s_exe, ""));
    HWND hFrame = WaitForMainFrame(app.pi.dwProcessId, kStartLimitMs);
    ASSERT_NE(nullptr, hFrame);
    EXPECT_EQ("Tarnwick", WindowText(hFrame));

    // Menus live in their own process under Wine: the menu bar's content is checked on the screenshot.
    EXPECT_NE(nullptr, ::GetMenu(hFrame));

    HWND hToolBar = ::GetDlgItem(hFrame, 0xE800);
    ASSERT_NE(nullptr, hToolBar);
    EXPECT_EQ("ToolbarWindow32", WindowClass(hToolBar));
    EXPECT_TRUE(::IsWindowVisible(hToolBar));
    EXPECT_EQ(9, static_cast<int>(::SendMessageA(hToolBar, TB_BUTTONCOUNT, 0, 0)));   // 7 buttons, 2 separators
    EXPECT_EQ("Main", WindowText(hToolBar));

    HWND hStatus = ::GetDlgItem(hFrame, 0xE801);
    ASSERT_NE(nullptr, hStatus);
    EXPECT_EQ("msctls_statusbar32", WindowClass(hStatus));
    EXPECT_EQ(3, static_cast<int>(::SendMessageA(hStatus, SB_GETPARTS, 0, 0)));
    // Pane texts cannot be read across processes: the screenshot shows them.

    // The bars sit above and below the view.
    RECT rcFrame, rcBar, rcStatus;
    ::GetWindowRect(hFrame, &rcFrame);
    ::GetWindowRect(hToolBar, &rcBar);
    ::GetWindowRect(hStatus, &rcStatus);
    EXPECT_LT(rcBar.bottom, rcStatus.top);
    EXPECT_GT(rcBar.bottom - rcBar.top, 42);
    // With no saved position the frame fills the work area less 50 pixels on every side.
    RECT work;
    ::SystemParametersInfoA(SPI_GETWORKAREA, 0, &work, 0);
    EXPECT_EQ(work.left + 50, rcFrame.left);
    EXPECT_EQ(work.top + 50, rcFrame.top);
    EXPECT_EQ(work.right - 50, rcFrame.right);
    EXPECT_EQ(work.bottom - 50, rcFrame.bottom);

    ::Sleep(500);
    EXPECT_TRUE(SaveScreenshot(TW_UI_SHOT_DIR, "main-window"));

    // The minimum tracking size the frame answers.
    MINMAXINFO mmi = {};
    ::SendMessageA(hFrame, WM_GETMINMAXINFO, 0, reinterpret_cast<LPARAM>(&mmi));
    EXPECT_EQ(600, mmi.ptMinTrackSize.x);
    EXPECT_EQ(500, mmi.ptMinTrackSize.y);

    ::PostMessageA(hFrame, WM_CLOSE, 0, 0);
    EXPECT_EQ(0, app.Wait(kStartLimitMs));
}

TEST_F(ShellTest, SecondStartShowsAlreadyRunningAndLeavesOneFrame)
{
    ProgramProcess first;
    ASSERT_TRUE(StartProcess(first, s_exe, ""));
    HWND hFrame = WaitForMainFrame(first.pi.dwProcessId, kStartLimitMs);
    ASSERT_NE(nullptr, hFrame);

    ProgramProcess second;
    ASSERT_TRUE(StartProcess(second, s_exe, ""));
    HWND hBox = nullptr;
    ASSERT_TRUE(WaitUntil([&] {
        std::vector<HWND> boxes = TopLevelWindows(second.pi.dwProcessId, "#32770");
        hBox = boxes.empty() ? nullptr : boxes.front();
        return hBox != nullptr && ::IsWindowVisible(hBox);
    }, kStartLimitMs));
    EXPECT_EQ("Tarnwick is already running.", MessageBoxText(hBox));
    EXPECT_EQ("Tarnwick", WindowText(hBox));
    EXPECT_TRUE(MainFrames(second.pi.dwProcessId).empty());
    EXPECT_TRUE(SaveScreenshot(TW_UI_SHOT_DIR, "already-running"));

    ::PostMessageA(hBox, WM_COMMAND, IDOK, 0);
    EXPECT_EQ(0, second.Wait(30000));
    EXPECT_EQ(1u, MainFrames(0).size());
    EXPECT_TRUE(first.Running());
    EXPECT_TRUE(::IsWindow(hFrame));

    ::PostMessageA(hFrame, WM_CLOSE, 0, 0);
    EXPECT_EQ(0, first.Wait(kStartLimitMs));
}

TEST_F(ShellTest, RegServerFollowedByAnotherWordStartsTheProgram)
{
    ProgramProcess app;
    ASSERT_TRUE(StartProcess(app, s_exe, "/RegServer now"));
    HWND hFrame = WaitForMainFrame(app.pi.dwProcessId, kStartLimitMs);
    ASSERT_NE(nullptr, hFrame);
    EXPECT_FALSE(KeyExists(HKEY_CLASSES_ROOT, kClsidKey));
    ::PostMessageA(hFrame, WM_CLOSE, 0, 0);
    EXPECT_EQ(0, app.Wait(kStartLimitMs));
}

TEST_F(ShellTest, CloseSavesTheSettings)
{
    ::SHDeleteKeyA(HKEY_CURRENT_USER, "Software\\Orvane\\Tarnwick");
    ProgramProcess app;
    ASSERT_TRUE(StartProcess(app, s_exe, ""));
    HWND hFrame = WaitForMainFrame(app.pi.dwProcessId, kStartLimitMs);
    ASSERT_NE(nullptr, hFrame);
    ::PostMessageA(hFrame, WM_CLOSE, 0, 0);
    EXPECT_EQ(0, app.Wait(kStartLimitMs));
    EXPECT_TRUE(KeyExists(HKEY_CURRENT_USER, "Software\\Orvane\\Tarnwick"));
    EXPECT_TRUE(KeyExists(HKEY_CURRENT_USER, "Software\\Orvane\\Tarnwick\\BarState"));
}

}  // namespace
