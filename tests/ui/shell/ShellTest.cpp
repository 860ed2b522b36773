// The program's start-up, main window, single instance, COM registration run and close, each through a
// real process of Tarnwick.exe.
#include <windows.h>
#include <commctrl.h>
#include <shlwapi.h>

#include <gtest/gtest.h>

#include "ui/ProgramProcess.h"

using namespace tw_test;

namespace {

// These paths are relative to HKEY_CLASSES_ROOT, and the tests append subkeys to them. The
// expectations below spell the same ids out again in braces, so a changed id has to be changed in
// both places.
const char kClsidKey[] = "CLSID\\{47E61B5C-F2AB-4A83-8F33-43D4F5EA839E}";
const char kTypeLibKey[] = "TypeLib\\{94414CA6-40BC-4590-9208-AF1A439F32E7}";
const char kAppIdKey[] = "AppID\\{9AEA5F8F-16F1-405F-948E-AB48F0A9D997}";
// The limit for waits that span a program start or its shut-down. Runs that only register, or only
// have a message box dismissed, are waited for with 30000 ms instead.
const DWORD kStartLimitMs = 60000;

// The tests share one installed copy of the program but start their own processes. The registry
// and the files beside the program outlive a single test, so a test that depends on a certain
// state has to set it up itself, and one that changes how later starts behave has to put that
// back.
class ShellTest : public ::testing::Test
{
protected:
    static void SetUpTestSuite() { s_exe = InstallProgram(TW_PROGRAM_BUILD_DIR); }
    static std::string s_exe;

    // Cuts before the last backslash, so "C:\\TW\\Tarnwick.exe" would give "C:\\TW". Callers add
    // the separator themselves.
    std::string AppFolder() const { return s_exe.substr(0, s_exe.find_last_of('\\')); }
};

std::string ShellTest::s_exe;

// Both switches are tested in one run because the absence checks at the end mean something only
// after the same keys were seen present. The test ends with the class unregistered, which
// RegServerFollowedByAnotherWordStartsTheProgram relies on.
TEST_F(ShellTest, RegServerWritesTheClassAndUnregServerRemovesIt)
{
    ASSERT_TRUE(FileExists(s_exe));
    ProgramProcess reg;
    ASSERT_TRUE(StartProcess(reg, s_exe, "/RegServer"));
    // The registry is read only after the process has ended, so the checks cannot run ahead of its
    // writes.
    EXPECT_EQ(0, reg.Wait(30000));
    EXPECT_TRUE(MainFrames(reg.pi.dwProcessId).empty());

    std::string clsid = kClsidKey;
    // COM keeps the class name, server path and ProgIDs in the default values of their keys, which
    // the null name stands for here. "AppID" is a named value and is asked for by name.
    EXPECT_EQ("URLReceiver Class", RegString(HKEY_CLASSES_ROOT, clsid, nullptr));
    EXPECT_EQ(s_exe, RegString(HKEY_CLASSES_ROOT, clsid + "\\LocalServer32", nullptr));
    EXPECT_EQ("TW.URLReceiver.1", RegString(HKEY_CLASSES_ROOT, clsid + "\\ProgID", nullptr));
    EXPECT_EQ("TW.URLReceiver", RegString(HKEY_CLASSES_ROOT, clsid + "\\VersionIndependentProgID", nullptr));
    EXPECT_EQ("{9AEA5F8F-16F1-405F-948E-AB48F0A9D997}", RegString(HKEY_CLASSES_ROOT, clsid, "AppID"));
    EXPECT_EQ("{94414CA6-40BC-4590-9208-AF1A439F32E7}", RegString(HKEY_CLASSES_ROOT, clsid + "\\TypeLib", nullptr));
    // Lookup by name must work from both ProgIDs: the versioned and the version-independent key
    // each lead to the class id, and CurVer ties the second to the first.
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
    // The parent keys are shared with every other COM class on the machine, so unregistering may
    // delete only the program's own subkeys.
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
    // Like the button count above, this message carries only plain numbers. Zero parts and a null
    // array ask just for the count, so no pointer has to be valid in the other process.
    EXPECT_EQ(3, static_cast<int>(::SendMessageA(hStatus, SB_GETPARTS, 0, 0)));
    // Pane texts cannot be read across processes: the screenshot shows them.

    // The bars sit above and below the view.
    RECT rcFrame, rcBar, rcStatus;
    ::GetWindowRect(hFrame, &rcFrame);
    ::GetWindowRect(hToolBar, &rcBar);
    ::GetWindowRect(hStatus, &rcStatus);
    // All three rectangles are in screen coordinates, so they compare directly. The strict test
    // also demands some room between the two bars.
    EXPECT_LT(rcBar.bottom, rcStatus.top);
    EXPECT_GT(rcBar.bottom - rcBar.top, 42);
    // With no saved position the frame fills the work area less 50 pixels on every side.
    RECT work;
    ::SystemParametersInfoA(SPI_GETWORKAREA, 0, &work, 0);
    // For a work area from 0,0 to 1280,1000 the frame would have to span 50,50 to 1230,950.
    EXPECT_EQ(work.left + 50, rcFrame.left);
    EXPECT_EQ(work.top + 50, rcFrame.top);
    EXPECT_EQ(work.right - 50, rcFrame.right);
    EXPECT_EQ(work.bottom - 50, rcFrame.bottom);

    SaveScreenshot(TW_UI_SHOT_DIR, "main-window", hFrame);

    // The minimum tracking size the frame answers.
    MINMAXINFO mmi = {};
    ::SendMessageA(hFrame, WM_GETMINMAXINFO, 0, reinterpret_cast<LPARAM>(&mmi));
    // The system copies this structure between the processes for a sent message, so the program
    // can fill a variable on this stack. It starts zeroed, so both numbers must come from the
    // window's answer.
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
    // A dialog window exists before it is shown, so the handle alone does not end the wait. The
    // lambda also leaves the handle in hBox for the checks that follow.
    ASSERT_TRUE(WaitUntil([&] {
        std::vector<HWND> boxes = TopLevelWindows(second.pi.dwProcessId, "#32770");
        hBox = boxes.empty() ? nullptr : boxes.front();
        return hBox != nullptr && ::IsWindowVisible(hBox);
    }, kStartLimitMs));
    EXPECT_EQ("Tarnwick is already running.", MessageBoxText(hBox));
    EXPECT_EQ("Tarnwick", WindowText(hBox));
    EXPECT_TRUE(MainFrames(second.pi.dwProcessId).empty());
    SaveScreenshot(TW_UI_SHOT_DIR, "already-running", hBox);

    ::PostMessageA(hBox, WM_COMMAND, IDOK, 0);
    // The second process stays in its message box until that is answered, so the OK has to be
    // posted before its exit is awaited.
    EXPECT_EQ(0, second.Wait(30000));
    // This count is not tied to either process. With the second one gone, the single frame left
    // has to be the first one's.
    EXPECT_EQ(1u, MainFrames(0).size());
    EXPECT_TRUE(first.Running());
    EXPECT_TRUE(::IsWindow(hFrame));

    ::PostMessageA(hFrame, WM_CLOSE, 0, 0);
    EXPECT_EQ(0, first.Wait(kStartLimitMs));
}

// Starts released together (made suspended, then resumed one right after the other) race for the
// single-instance test: exactly one of them runs, every other one says so and ends.
TEST_F(ShellTest, StartsCloseTogetherRunOneInstance)
{
    const int kStarts = 4;
    ProgramProcess apps[kStarts];
    for (ProgramProcess& app : apps)
        ASSERT_TRUE(StartProcess(app, s_exe, "", CREATE_SUSPENDED));
    for (ProgramProcess& app : apps)
        ::ResumeThread(app.pi.hThread);

    // Every start ends up either with a main frame or with the message box.
    auto boxOf = [](const ProgramProcess& app) {
        for (HWND h : TopLevelWindows(app.pi.dwProcessId, "#32770"))
            if (::IsWindowVisible(h))
                return h;
        // The cast gives both return statements the type HWND. A bare nullptr would make the
        // lambda's deduced return types disagree and fail to compile.
        return HWND(nullptr);
    };
    auto settled = [&] {
        for (ProgramProcess& app : apps)
            if (MainFrames(app.pi.dwProcessId).empty() && !boxOf(app))
                return false;
        return true;
    };
    // Counting starts only when all four have decided. An earlier count could miss a second frame
    // that was still on its way.
    ASSERT_TRUE(WaitUntil(settled, kStartLimitMs));
    int nFrames = 0;
    for (ProgramProcess& app : apps) {
        if (!MainFrames(app.pi.dwProcessId).empty()) {
            ++nFrames;
            continue;
        }
        // No null check is needed for the handle: this start has no frame, so the finished wait
        // has already seen its box.
        HWND hBox = boxOf(app);
        EXPECT_EQ("Tarnwick is already running.", MessageBoxText(hBox));
        ::PostMessageA(hBox, WM_COMMAND, IDOK, 0);
        EXPECT_EQ(0, app.Wait(30000));
    }
    EXPECT_EQ(1, nFrames);
    // Closes every frame found, even if the count above was wrong, so that a surplus instance does
    // not hold up the waits below or run on into the next test.
    for (ProgramProcess& app : apps) {
        for (HWND hFrame : MainFrames(app.pi.dwProcessId))
            ::PostMessageA(hFrame, WM_CLOSE, 0, 0);
    }
    // The starts that showed the box were already waited for above. They are asked again here and
    // must report the same exit code a second time.
    for (ProgramProcess& app : apps)
        EXPECT_EQ(0, app.Wait(kStartLimitMs));
}

TEST_F(ShellTest, RegServerFollowedByAnotherWordStartsTheProgram)
{
    ProgramProcess app;
    ASSERT_TRUE(StartProcess(app, s_exe, "/RegServer now"));
    HWND hFrame = WaitForMainFrame(app.pi.dwProcessId, kStartLimitMs);
    ASSERT_NE(nullptr, hFrame);
    // Checks that the extra word turned the switch off altogether, rather than registering first
    // and then opening the window. It proves this only because the class was not registered
    // beforehand.
    EXPECT_FALSE(KeyExists(HKEY_CLASSES_ROOT, kClsidKey));
    ::PostMessageA(hFrame, WM_CLOSE, 0, 0);
    EXPECT_EQ(0, app.Wait(kStartLimitMs));
}

// The settings key is deleted before the start, so whatever is found afterwards was written by
// this run. The checks wait for the process to end, when its writes are complete.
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

// The question depends on two things prepared before the start: a scheduler file with one task,
// and the bSchedulerOn value set to 1. The test then closes twice, answering No and then Yes,
// against the same process.
TEST_F(ShellTest, ClosingWhileTheSchedulerHasTasksAsksFirst)
{
    std::string schedFile = AppFolder() + "\\TWSched.sch";
    {
        const char text[] = "TW\r\n{\r\n\tSCHEDULER\r\n\t{\r\n\t\tSCH_ACTION\r\n\t\t{\r\n"
                            "\t\t\tsName : |Nightly|\r\n"
                            "\t\t\tSCH_REGUL\r\n\t\t\t{\r\n\t\t\t\teType : |3|\r\n\t\t\t}\r\n"
                            "\t\t}\r\n\t}\r\n}\r\n";
        HANDLE h = ::CreateFileA(schedFile.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
        ASSERT_NE(INVALID_HANDLE_VALUE, h);
        // The array size counts the terminating zero, so the write takes one byte less to keep it
        // out of the file.
        DWORD written = 0;
        ::WriteFile(h, text, sizeof text - 1, &written, nullptr);
        ::CloseHandle(h);
    }
    // Creates the key when it is missing, so it works whatever the earlier tests left behind. It
    // is called with 1 before the start and with 0 at the end, so that later starts are not held
    // up by the question.
    auto setSchedulerOn = [](DWORD on) {
        HKEY hKey = nullptr;
        ::RegCreateKeyExA(HKEY_CURRENT_USER, "Software\\Orvane\\Tarnwick", 0, nullptr, 0, KEY_WRITE, nullptr, &hKey,
                          nullptr);
        ::RegSetValueExA(hKey, "bSchedulerOn", 0, REG_DWORD, reinterpret_cast<const BYTE*>(&on), sizeof on);
        ::RegCloseKey(hKey);
    };
    setSchedulerOn(1);

    ProgramProcess app;
    ASSERT_TRUE(StartProcess(app, s_exe, ""));
    HWND hFrame = WaitForMainFrame(app.pi.dwProcessId, kStartLimitMs);
    ASSERT_NE(nullptr, hFrame);
    // Returns null when no matching box appears in time and leaves the verdict to the caller's
    // assertion. Only a text that begins with the phrase matches, so another dialog of the process
    // is passed over.
    auto waitForQuestion = [&]() -> HWND {
        HWND hBox = nullptr;
        WaitUntil([&] {
            for (HWND h : TopLevelWindows(app.pi.dwProcessId, "#32770")) {
                if (::IsWindowVisible(h) && MessageBoxText(h).find("The scheduler is turned on") == 0)
                    hBox = h;
            }
            return hBox != nullptr;
        }, 20000);
        return hBox;
    };

    // The scheduler engine reads its file on its own thread once it runs; the question waits for that, so a
    // close straight after the start asks as well.

    // No keeps everything running.
    ::PostMessageA(hFrame, WM_CLOSE, 0, 0);
    HWND hBox = waitForQuestion();
    ASSERT_NE(nullptr, hBox);
    EXPECT_NE(std::string::npos, MessageBoxText(hBox).find("Do you still want to exit?"));
    SaveScreenshot(TW_UI_SHOT_DIR, "scheduler-question", hBox);
    ::PostMessageA(hBox, WM_COMMAND, IDNO, 0);
    EXPECT_TRUE(WaitUntil([&] { return !::IsWindow(hBox); }, 10000));
    // The frame answers again once its close handler has returned: by then a shut-down would have begun.
    DWORD_PTR answer = 0;
    EXPECT_TRUE(::SendMessageTimeoutA(hFrame, WM_NULL, 0, 0, SMTO_ABORTIFHUNG, 10000, &answer));
    EXPECT_TRUE(app.Running());
    EXPECT_TRUE(::IsWindow(hFrame));

    // Yes stops the services and then closes the window.
    ::PostMessageA(hFrame, WM_CLOSE, 0, 0);
    // The first box was seen to be gone, so a box found now belongs to the second close request.
    hBox = waitForQuestion();
    ASSERT_NE(nullptr, hBox);
    ::PostMessageA(hBox, WM_COMMAND, IDYES, 0);
    // The file is read only after the exit, because the program itself writes it while shutting
    // down.
    EXPECT_EQ(0, app.Wait(kStartLimitMs));
    // The scheduler engine wrote its file on the way.
    EXPECT_NE(std::string::npos, ReadFileText(schedFile).find("Nightly"));

    setSchedulerOn(0);
    ::DeleteFileA(schedFile.c_str());
}

}  // namespace
