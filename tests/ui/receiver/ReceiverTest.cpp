// URLs handed over through COM the way the browser extension does it: a separate client process creates
// URLReceiver (starting the program when it is not running) and calls ReceiveURL through the interface
// table. The downloads go to the category folder of their extension, fetched from nginx on loopback; the
// list survives a close and a second start, and an unfinished download resumes there.
#include <windows.h>
#include <shlwapi.h>

#include <gtest/gtest.h>

#include <random>

#include "ui/ProgramProcess.h"

using namespace tw_test;

namespace {

const DWORD kLimitMs = 60000;
const char kRoot[] = "Software\\Orvane\\Tarnwick";

class ReceiverTest : public ::testing::Test
{
protected:
    static void SetUpTestSuite()
    {
        s_exe = InstallProgram(TW_PROGRAM_BUILD_DIR);
        s_app = s_exe.substr(0, s_exe.find_last_of('\\'));
        s_archives = Env("TW_TEST_WORK_WIN") + "\\Archives";
        ::CreateDirectoryA(s_archives.c_str(), nullptr);
        RunProcess(s_exe, "/RegServer", 30000);
        // One category that takes .zip files.
        HKEY hKey = nullptr;
        std::string key = std::string(kRoot) + "\\Categories\\Archives";
        ::RegCreateKeyExA(HKEY_CURRENT_USER, key.c_str(), 0, nullptr, 0, KEY_WRITE, nullptr, &hKey, nullptr);
        SetString(hKey, "csName", "Archives");
        SetString(hKey, "csFolder", s_archives);
        SetString(hKey, "csExtList", "zip");
        SetDWord(hKey, "iNum", 0);
        ::RegCloseKey(hKey);
        // No Basket either: the test counts the program's dialogs.
        ::RegCreateKeyExA(HKEY_CURRENT_USER, kRoot, 0, nullptr, 0, KEY_WRITE, nullptr, &hKey, nullptr);
        SetDWord(hKey, "bShowBasket", 0);
        ::RegCloseKey(hKey);
        SetTrafficMode(0);
    }

    static void SetString(HKEY hKey, const char* name, const std::string& value)
    {
        ::RegSetValueExA(hKey, name, 0, REG_SZ, reinterpret_cast<const BYTE*>(value.c_str()),
                         static_cast<DWORD>(value.size() + 1));
    }
    static void SetDWord(HKEY hKey, const char* name, DWORD value)
    {
        ::RegSetValueExA(hKey, name, 0, REG_DWORD, reinterpret_cast<const BYTE*>(&value), sizeof value);
    }
    // 0 Fast ... 3 Stopped; the program reads it at start.
    static void SetTrafficMode(DWORD mode)
    {
        HKEY hKey = nullptr;
        ::RegCreateKeyExA(HKEY_CURRENT_USER, kRoot, 0, nullptr, 0, KEY_WRITE, nullptr, &hKey, nullptr);
        SetDWord(hKey, "eTrafficMode", mode);
        ::RegCloseKey(hKey);
    }

    // A file of random bytes on the web server; returns its content.
    static std::string PutServerFile(const std::string& name, size_t size, unsigned seed)
    {
        std::mt19937 gen(seed);
        std::string data(size, '\0');
        for (char& c : data)
            c = static_cast<char>(gen() & 0xFF);
        std::string path = Env("TW_HTTP_ROOT_WIN") + "\\" + name;
        HANDLE h = ::CreateFileA(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
        DWORD written = 0;
        ::WriteFile(h, data.data(), static_cast<DWORD>(data.size()), &written, nullptr);
        ::CloseHandle(h);
        return data;
    }

    static std::string Url(const std::string& name)
    {
        return "http://127.0.0.1:" + Env("TW_HTTP_PORT") + "/" + name;
    }

    // Runs the COM client with the URL; its exit code (0: ReceiveURL returned S_OK).
    static int HandOver(const std::string& url)
    {
        return RunProcess(WinPath(TW_CLIENT_EXE), "\"" + url + "\"", kLimitMs);
    }

    // Waits until the category folder holds the file with exactly these bytes.
    static bool Arrives(const std::string& name, const std::string& expected, DWORD timeoutMs = kLimitMs)
    {
        return WaitUntil([&] { return ReadFileText(s_archives + "\\" + name) == expected; }, timeoutMs, 200);
    }

    static HWND WaitForAnyFrame()
    {
        HWND found = nullptr;
        WaitUntil([&] {
            std::vector<HWND> frames = MainFrames(0);
            found = frames.empty() ? nullptr : frames.front();
            return found != nullptr;
        }, kLimitMs);
        return found;
    }

    static std::string CountsText(HWND hFrame)
    {
        return StatusPaneText(::GetDlgItem(hFrame, 0xE801), 2);
    }

    // Closes the program through its main window and waits until its process has gone.
    static bool CloseProgram(HWND hFrame)
    {
        DWORD pid = 0;
        ::GetWindowThreadProcessId(hFrame, &pid);
        HANDLE hProcess = ::OpenProcess(SYNCHRONIZE, FALSE, pid);
        ::PostMessageA(hFrame, WM_CLOSE, 0, 0);
        bool gone = hProcess && ::WaitForSingleObject(hProcess, kLimitMs) == WAIT_OBJECT_0;
        if (hProcess)
            ::CloseHandle(hProcess);
        return gone;
    }

    static std::string s_exe, s_app, s_archives;
};

std::string ReceiverTest::s_exe, ReceiverTest::s_app, ReceiverTest::s_archives;

TEST_F(ReceiverTest, UrlsArriveThroughComAndTheListSurvivesARestart)
{
    std::string first = PutServerFile("first.zip", 300 * 1024, 1);
    std::string second = PutServerFile("second.zip", 2 * 1024 * 1024 + 17, 2);
    ASSERT_TRUE(MainFrames(0).empty());

    // No program running: the activation starts it, and the URL is taken without a dialog.
    ASSERT_EQ(0, HandOver(Url("first.zip")));
    HWND hFrame = WaitForAnyFrame();
    ASSERT_NE(nullptr, hFrame);
    EXPECT_TRUE(Arrives("first.zip", first));
    EXPECT_TRUE(TopLevelWindows(0, "#32770").empty());

    // With the program running.
    ASSERT_EQ(0, HandOver(Url("second.zip")));
    EXPECT_TRUE(Arrives("second.zip", second));
    EXPECT_EQ(1u, MainFrames(0).size());

    // Empty URLs and URLs of other schemes are ignored.
    for (const char* url : {"", "   ", "file:///C:/windows/win.ini", "https://127.0.0.1/x.zip", "javascript:alert(1)",
                            "http://"})
        EXPECT_EQ(0, HandOver(url)) << url;
    EXPECT_TRUE(WaitUntil([&] {
        return CountsText(hFrame).find("Tarnwick: 2 downloads / (0 active, 2 finished") == 0;
    }, 10000)) << CountsText(hFrame);
    SaveScreenshot(TW_UI_SHOT_DIR, "after-hand-over", hFrame);

    ASSERT_TRUE(CloseProgram(hFrame));
    std::string list = ReadFileText(s_app + "\\Default.twl");
    EXPECT_NE(std::string::npos, list.find("first.zip"));
    EXPECT_NE(std::string::npos, list.find("second.zip"));
    EXPECT_EQ(std::string::npos, list.find("x.zip"));
    EXPECT_EQ(std::string::npos, list.find("win.ini"));
    EXPECT_TRUE(KeyExists(HKEY_CURRENT_USER, kRoot));

    // A second start lists both downloads again, finished.
    ProgramProcess again;
    ASSERT_TRUE(StartProcess(again, s_exe, ""));
    hFrame = WaitForMainFrame(again.pi.dwProcessId, kLimitMs);
    ASSERT_NE(nullptr, hFrame);
    EXPECT_TRUE(WaitUntil([&] {
        return CountsText(hFrame).find("Tarnwick: 2 downloads / (0 active, 2 finished") == 0;
    }, 10000)) << CountsText(hFrame);
    ASSERT_TRUE(CloseProgram(hFrame));
}

TEST_F(ReceiverTest, AnUnfinishedDownloadResumesAtTheNextStart)
{
    std::string third = PutServerFile("third.zip", 1024 * 1024 + 5, 3);
    // With the traffic mode Stopped the download is taken but not fetched.
    SetTrafficMode(3);
    ProgramProcess app;
    ASSERT_TRUE(StartProcess(app, s_exe, ""));
    HWND hFrame = WaitForMainFrame(app.pi.dwProcessId, kLimitMs);
    ASSERT_NE(nullptr, hFrame);
    ASSERT_EQ(0, HandOver(Url("third.zip")));
    // The list holds it, and the downloader counts it among the downloads that do not run.
    EXPECT_TRUE(WaitUntil([&] {
        return CountsText(hFrame).find("Tarnwick: 3 downloads / (0 active, 2 finished") == 0;
    }, 10000)) << CountsText(hFrame);
    EXPECT_NE(third, ReadFileText(s_archives + "\\third.zip"));
    ASSERT_TRUE(CloseProgram(hFrame));
    EXPECT_NE(std::string::npos, ReadFileText(s_app + "\\Default.twl").find("third.zip"));

    SetTrafficMode(0);
    ProgramProcess resumed;
    ASSERT_TRUE(StartProcess(resumed, s_exe, ""));
    hFrame = WaitForMainFrame(resumed.pi.dwProcessId, kLimitMs);
    ASSERT_NE(nullptr, hFrame);
    EXPECT_TRUE(Arrives("third.zip", third));
    EXPECT_TRUE(WaitUntil([&] {
        return CountsText(hFrame).find("Tarnwick: 3 downloads / (0 active, 3 finished") == 0;
    }, 10000)) << CountsText(hFrame);
    ASSERT_TRUE(CloseProgram(hFrame));
}

}  // namespace
