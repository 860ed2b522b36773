// The main window as a user meets it, in the real program: the sheet starts on the stored page (0 for an
// index it does not have), each page brings its menu bar, the log fills while a download from the fault
// server runs and the traffic bar draws it. Killed hard after an automatic save of the list, the program
// resumes the download at its next start from what was saved, and the file ends byte-identical.
#include <windows.h>
#include <commctrl.h>
#include <shlobj.h>

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>

#include "ui/ProgramProcess.h"
#include "ui/RemoteControls.h"

using namespace tw_test;

namespace {

const DWORD kLimitMs = 60000;
const char kRoot[] = "Software\\Orvane\\Tarnwick";
const int kPageCount = 5;
const int kLogListId = 1018;
const char* const kPageTitles[kPageCount] = {"Downloads", "FTP Browser", "Search Internet", "Scheduler", "Log"};

DWORD GetDWord(const char* sub, const char* name, DWORD missing)
{
    HKEY hKey = nullptr;
    std::string key = std::string(kRoot) + (sub ? std::string("\\") + sub : std::string());
    if (::RegOpenKeyExA(HKEY_CURRENT_USER, key.c_str(), 0, KEY_READ, &hKey) != ERROR_SUCCESS)
        return missing;
    DWORD value = missing, size = sizeof value, type = 0;
    if (::RegQueryValueExA(hKey, name, nullptr, &type, reinterpret_cast<BYTE*>(&value), &size) != ERROR_SUCCESS ||
        type != REG_DWORD)
        value = missing;
    ::RegCloseKey(hKey);
    return value;
}

DWORD GetDWord(const char* name, DWORD missing) { return GetDWord(nullptr, name, missing); }

// Clicks the tab of the sheet's tab control as a user would.
bool ClickTab(HWND hTab, int index)
{
    CRemoteBuffer mem(hTab, sizeof(RECT));
    if (!SendBounded(hTab, TCM_GETITEMRECT, index, reinterpret_cast<LPARAM>(mem.get())))
        return false;
    RECT rc = {};
    if (!mem.Read(0, &rc, sizeof rc))
        return false;
    LPARAM at = MAKELPARAM((rc.left + rc.right) / 2, (rc.top + rc.bottom) / 2);
    ::PostMessageA(hTab, WM_LBUTTONDOWN, MK_LBUTTON, at);
    ::PostMessageA(hTab, WM_LBUTTONUP, 0, at);
    return true;
}

int CurrentTab(HWND hTab) { return static_cast<int>(SendBounded(hTab, TCM_GETCURSEL, 0, 0)); }

// The visible page dialog of the sheet.
HWND VisiblePage(HWND hSheet)
{
    for (HWND h = ::GetWindow(hSheet, GW_CHILD); h; h = ::GetWindow(h, GW_HWNDNEXT))
        if (WindowClass(h) == "#32770" && ::IsWindowVisible(h))
            return h;
    return nullptr;
}

class MainProgramTest : public ::testing::Test
{
protected:
    static void SetUpTestSuite()
    {
        s_exe = PrepareProgram(TW_PROGRAM_BUILD_DIR, &s_downloads);
        s_app = s_exe.substr(0, s_exe.find_last_of('\\'));
        // One connection, so the resumed request shows where the download went on.
        std::string fast = std::string(kRoot) + "\\TrafficMode1";
        SetDWord(fast, "dwMaxDownloads", 1);
        SetDWord(fast, "dwMinSectSize", 10240);
        SetDWord(fast, "dwMaxSectPerDownload", 1);
        SetDWord(fast, "dwTransferQuota", 100 * 1024 * 1024);
    }

    static std::string FaultUrl(const std::string& pathAndQuery)
    {
        return "http://127.0.0.1:" + Env("TW_FAULT_PORT") + pathAndQuery;
    }

    static std::string ServerLog()
    {
        // The log is fetched by a Unix shell into a file of the scratch folder.
        std::string unix = Env("TW_TEST_WORK");
        std::string file = unix + "/server-log.txt";
        ::DeleteFileA(WinPath(file).c_str());
        StartUnixShell("PATH=/usr/local/bin:/usr/bin:/bin; curl -s " + FaultUrl("/log") + " > '" + file +
                       ".tmp' && mv '" + file + ".tmp' '" + file + "'");
        std::string text;
        WaitUntil([&] { return FileExists(WinPath(file)); }, 20000, 100);
        return ReadFileText(WinPath(file));
    }

    static std::string s_exe, s_app, s_downloads;
};

std::string MainProgramTest::s_exe, MainProgramTest::s_app, MainProgramTest::s_downloads;

TEST_F(MainProgramTest, TheSheetStartsOnTheStoredPageAndEachPageBringsItsMenuBar)
{
    for (DWORD stored : {7u, 0xFFFFFFFFu, 4u}) {
        SetDWord(kRoot, "iActiveMainPage", stored);
        ProgramProcess app;
        ASSERT_TRUE(StartProcess(app, s_exe, ""));
        HWND hFrame = WaitForMainFrame(app.pi.dwProcessId, kLimitMs);
        ASSERT_NE(nullptr, hFrame);
        HWND hTab = nullptr;
        ASSERT_TRUE(WaitUntil([&] { return (hTab = FindChild(hFrame, "SysTabControl32")) != nullptr; }, kLimitMs));
        int expected = stored == 4u ? 4 : 0;
        EXPECT_TRUE(WaitUntil([&] { return CurrentTab(hTab) == expected; }, 10000)) << stored;
        EXPECT_EQ(kPageCount, SendBounded(hTab, TCM_GETITEMCOUNT, 0, 0));
        if (stored == 7u) {
            // Every page by its tab: the page shows (its menu bar is read in the sheet's own tests: menus
            // of another process cannot be read under Wine).
            HWND hSheet = ::GetParent(hTab);
            for (int page : {1, 2, 3, 4, 0}) {
                ASSERT_TRUE(ClickTab(hTab, page));
                EXPECT_TRUE(WaitUntil([&] { return CurrentTab(hTab) == page; }, 10000)) << page;
                HWND hPage = nullptr;
                EXPECT_TRUE(WaitUntil([&] {
                    hPage = VisiblePage(hSheet);
                    return hPage && WindowText(hPage) == kPageTitles[page];
                }, 10000)) << page;
                EXPECT_NE(nullptr, hPage);
                if (page == 4)
                    EXPECT_NE(nullptr, ::GetDlgItem(hPage, kLogListId));
                SaveScreenshot(TW_UI_SHOT_DIR, "page-" + std::to_string(page));
            }
            // The page commands of the View menu, posted as the menu sends them.
            ::PostMessageA(hFrame, WM_COMMAND, 32906, 0);
            EXPECT_TRUE(WaitUntil([&] { return CurrentTab(hTab) == 1; }, 10000));
            ::PostMessageA(hFrame, WM_COMMAND, 32945, 0);
            EXPECT_TRUE(WaitUntil([&] { return CurrentTab(hTab) == 2; }, 10000));

            // The traffic bar's commands: "1.5 mb/sec", then View > Traffic Bar hides the bar and shows it
            // again, its close button hides it; the Slow traffic mode.
            HWND hClose = FindChild(hFrame, "Button", 1021);
            ASSERT_NE(nullptr, hClose);
            HWND hBar = ::GetParent(hClose);
            EXPECT_TRUE(::IsWindowVisible(hBar));
            ::PostMessageA(hFrame, WM_COMMAND, 32890, 0);
            ::PostMessageA(hFrame, WM_COMMAND, 32785, 0);
            EXPECT_TRUE(WaitUntil([&] { return !::IsWindowVisible(hBar); }, 10000));
            ::PostMessageA(hFrame, WM_COMMAND, 32785, 0);
            EXPECT_TRUE(WaitUntil([&] { return ::IsWindowVisible(hBar) != FALSE; }, 10000));
            ::PostMessageA(hClose, BM_CLICK, 0, 0);
            EXPECT_TRUE(WaitUntil([&] { return !::IsWindowVisible(hBar); }, 10000));
            ::PostMessageA(hFrame, WM_COMMAND, 32834, 0);

            // Dial-Up/Hang-Up without a dial-up entry asks whether to specify one; No does nothing.
            ::PostMessageA(hFrame, WM_COMMAND, 32791, 0);
            HWND hBox = nullptr;
            EXPECT_TRUE(WaitUntil([&] {
                for (HWND h : TopLevelWindows(app.pi.dwProcessId, "#32770"))
                    if (::IsWindowVisible(h))
                        hBox = h;
                return hBox != nullptr;
            }, 10000));
            if (hBox) {
                EXPECT_EQ("No dial-up connnection is specified. Do you want to specify it now?", MessageBoxText(hBox));
                // The picture once the box and its controls have nothing left to paint.
                WaitUntil([&] {
                    if (::GetUpdateRect(hBox, nullptr, FALSE))
                        return false;
                    for (HWND c = ::GetWindow(hBox, GW_CHILD); c; c = ::GetWindow(c, GW_HWNDNEXT))
                        if (::GetUpdateRect(c, nullptr, FALSE))
                            return false;
                    return true;
                }, 5000);
                SaveScreenshot(TW_UI_SHOT_DIR, "no-dial-up-question");
                ::PostMessageA(hBox, WM_COMMAND, IDNO, 0);
                EXPECT_TRUE(WaitUntil([&] { return !::IsWindow(hBox); }, 10000));
            }
            // Auto Dial and the scheduler switch are stored. Turning the scheduler on without a link in the
            // Startup folder offers one; Yes makes it.
            ::PostMessageA(hFrame, WM_COMMAND, 32839, 0);
            char startup[MAX_PATH] = {};
            ASSERT_TRUE(::SHGetSpecialFolderPathA(nullptr, startup, CSIDL_STARTUP, TRUE));
            const std::string link = std::string(startup) + "\\Tarnwick.lnk";
            ::DeleteFileA(link.c_str());
            ::PostMessageA(hFrame, WM_COMMAND, 32907, 0);
            HWND hQuestion = nullptr;
            EXPECT_TRUE(WaitUntil([&] {
                for (HWND h : TopLevelWindows(app.pi.dwProcessId, "#32770"))
                    if (::IsWindowVisible(h) && ::GetDlgItem(h, 1015))
                        hQuestion = h;
                return hQuestion != nullptr;
            }, 10000));
            if (hQuestion) {
                EXPECT_EQ(0u, WindowText(::GetDlgItem(hQuestion, 1015)).find("Do you want Tarnwick to be started "
                                                                               "automatically"));
                ::PostMessageA(hQuestion, WM_COMMAND, IDYES, 0);
                EXPECT_TRUE(WaitUntil([&] { return !::IsWindow(hQuestion); }, 10000));
            }
            EXPECT_TRUE(WaitUntil([&] { return FileExists(link); }, 10000));
            ::DeleteFileA(link.c_str());
        }
        ASSERT_TRUE(CloseProgram(hFrame, kLimitMs));
        // The page last shown is kept for the next start.
        EXPECT_EQ(stored == 7u ? 2u : static_cast<DWORD>(expected), GetDWord("iActiveMainPage", 99)) << stored;
        if (stored == 7u) {
            EXPECT_EQ(1536000u, GetDWord("dwTrafficBar_TrafficLimit", 0));
            EXPECT_EQ(0u, GetDWord("bTrafficBarOn", 1));
            EXPECT_EQ(2u, GetDWord("eTrafficMode", 0));
            EXPECT_EQ(1u, GetDWord("bSchedulerOn", 0));
            EXPECT_EQ(1u, GetDWord("AutoDial", "On", 0));
            SetDWord(std::string(kRoot) + "\\AutoDial", "On", 0);
            SetDWord(kRoot, "bSchedulerOn", 0);
            SetDWord(kRoot, "eTrafficMode", 0);
            SetDWord(kRoot, "bTrafficBarOn", 1);
        }
    }
}

TEST_F(MainProgramTest, AKilledDownloadResumesFromTheAutomaticSaveAndEndsByteIdentical)
{
    const size_t kSize = 16 * 1024 * 1024;
    // 16 KB every 40 ms: about 40 seconds, long enough for two automatic saves in the middle.
    const std::string path = "/data/" + std::to_string(kSize) + "?slow=40";
    SetDWord(kRoot, "dwAutoSaveTime", 0);   // saved at every 10-second tick
    SetDWord(kRoot, "bDisableLog", 0);
    SetDWord(kRoot, "bLogAutoScroll", 1);
    SetDWord(kRoot, "bTrafficBarOn", 1);
    SetDWord(kRoot, "iActiveMainPage", 4);
    ServerLog();   // empties the server's request log
    std::string list = s_app + "\\Default.twl";
    // The one file of the download folder (its name while incomplete is the engine's choice).
    auto target = [&]() -> std::string {
        WIN32_FIND_DATAA fd = {};
        HANDLE h = ::FindFirstFileA((s_downloads + "\\*").c_str(), &fd);
        std::string found;
        if (h == INVALID_HANDLE_VALUE)
            return found;
        do {
            if (!(fd.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY))
                found = s_downloads + "\\" + fd.cFileName;
        } while (found.empty() && ::FindNextFileA(h, &fd));
        ::FindClose(h);
        return found;
    };

    ProgramProcess first;
    ASSERT_TRUE(StartProcess(first, s_exe, ""));
    HWND hFrame = WaitForMainFrame(first.pi.dwProcessId, kLimitMs);
    ASSERT_NE(nullptr, hFrame);
    ASSERT_EQ(0, RunProcess(WinPath(TW_CLIENT_EXE), "\"" + FaultUrl(path) + "\"", kLimitMs));

    // The log fills with the download's entries while it runs.
    HWND hList = nullptr;
    ASSERT_TRUE(WaitUntil([&] { return (hList = FindChild(hFrame, "SysListView32", kLogListId)) != nullptr; },
                          kLimitMs));
    EXPECT_TRUE(WaitUntil([&] { return SendBounded(hList, LVM_GETITEMCOUNT, 0, 0) >= 3; }, kLimitMs));
    EXPECT_EQ("1", ListCell(hList, 0, 0));
    EXPECT_FALSE(ListCell(hList, 0, 1).empty());

    // Some bytes are on disk; then the next automatic save of the list records them.
    auto fileSize = [&]() -> LONGLONG {
        WIN32_FILE_ATTRIBUTE_DATA a = {};
        if (!::GetFileAttributesExA(target().c_str(), GetFileExInfoStandard, &a))
            return -1;
        return (static_cast<LONGLONG>(a.nFileSizeHigh) << 32) | a.nFileSizeLow;
    };
    ASSERT_TRUE(WaitUntil([&] { return ReadFileText(list).find(std::to_string(kSize)) != std::string::npos; },
                          kLimitMs)) << "no automatic save";
    std::string savedBefore = ReadFileText(list);
    SaveScreenshot(TW_UI_SHOT_DIR, "log-and-traffic-during-download");
    // The Log page's Clear, sent as its menu sends it to the frame, reaches the active page.
    LRESULT rows = SendBounded(hList, LVM_GETITEMCOUNT, 0, 0);
    ::PostMessageA(hFrame, WM_COMMAND, 32840, 0);
    EXPECT_TRUE(WaitUntil([&] { return SendBounded(hList, LVM_GETITEMCOUNT, 0, 0) < rows; }, 10000));
    ASSERT_TRUE(WaitUntil([&] { return ReadFileText(list) != savedBefore && !ReadFileText(list).empty(); },
                          kLimitMs)) << "no second automatic save";
    LONGLONG writtenAtKill = -1;
    {
        // The bytes on disk at the kill (the pattern's prefix that matches).
        std::string part = ReadFileText(target());
        size_t n = 0;
        while (n < part.size() && part[n] == FaultPatternByte(n))
            ++n;
        writtenAtKill = static_cast<LONGLONG>(n);
    }
    first.Kill();
    ASSERT_FALSE(first.Running());
    std::string firstRun = ServerLog();
    EXPECT_NE(std::string::npos, firstRun.find("GET /data/"));
    std::string expected(kSize, '\0');
    for (size_t i = 0; i < kSize; ++i)
        expected[i] = FaultPatternByte(i);
    ASSERT_NE(expected, ReadFileText(target())) << "finished before the kill: nothing to resume";

    ProgramProcess second;
    ASSERT_TRUE(StartProcess(second, s_exe, ""));
    hFrame = WaitForMainFrame(second.pi.dwProcessId, kLimitMs);
    ASSERT_NE(nullptr, hFrame);
    EXPECT_TRUE(WaitUntil([&] { return fileSize() == static_cast<LONGLONG>(kSize) && ReadFileText(target()) == expected; },
                          3 * kLimitMs, 500));
    // The second run asked only for what the saved list did not hold.
    std::string secondRun = ServerLog();
    size_t at = secondRun.find("Range: bytes=");
    ASSERT_NE(std::string::npos, at) << secondRun;
    long long resumedFrom = std::atoll(secondRun.c_str() + at + 13);
    EXPECT_GT(resumedFrom, 0) << secondRun;
    EXPECT_LE(resumedFrom, writtenAtKill) << secondRun;
    std::printf("%s resumed from byte %lld of %u\n", target().c_str(), resumedFrom, static_cast<unsigned>(kSize));
    EXPECT_EQ(std::string::npos, secondRun.find("Range: bytes=0-")) << secondRun;
    ASSERT_TRUE(CloseProgram(hFrame, kLimitMs));
}

}  // namespace
