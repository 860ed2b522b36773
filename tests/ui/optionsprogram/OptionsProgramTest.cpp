// The options dialog in the real program, driven from this process as a user drives it: opened by its
// command, its page list moved with the arrow keys, fields typed into, OK pressed. What the pages store
// reaches the engines at once: an HTTP proxy carries the next download (the fault server answers the
// proxy's absolute requests, and the download's host does not exist), and a lower quota of the Fast mode
// slows the download that runs.
#include <windows.h>
#include <commctrl.h>

#include <gtest/gtest.h>

#include <string>

#include "core/RegistryKey.h"
#include "ui/ProgramProcess.h"
#include "ui/RemoteControls.h"

using namespace tw_test;

namespace {

const DWORD kLimitMs = 60000;
const char kRoot[] = "Software\\Orvane\\Tarnwick";
const int kOptionsCommand = 32771;
const int kConfigureTrafficCommand = 32862;
const int kPageList = 1015;

void PutDWord(const char* sub, const char* name, DWORD value)
{
    CRegistryKey key;
    key.Create(HKEY_CURRENT_USER, sub ? std::string(kRoot).append("\\").append(sub).c_str() : kRoot);
    key.WriteDWord(name, value);
}

void PutString(const char* sub, const char* name, const std::string& value)
{
    CRegistryKey key;
    key.Create(HKEY_CURRENT_USER, sub ? std::string(kRoot).append("\\").append(sub).c_str() : kRoot);
    key.WriteString(name, value.c_str());
}

DWORD StoredDWord(const char* sub, const char* name)
{
    CRegistryKey key;
    DWORD value = 0xFFFFFFFF;
    if (key.Open(HKEY_CURRENT_USER, sub ? std::string(kRoot).append("\\").append(sub).c_str() : kRoot))
        key.ReadDWord(name, &value);
    return value;
}

// The program's options dialog, once it is on screen.
HWND WaitForOptions(DWORD pid)
{
    HWND found = nullptr;
    WaitUntil([&] {
        for (HWND h : TopLevelWindows(pid, "#32770"))
            if (::IsWindowVisible(h) && WindowText(h) == "Options" && ::GetDlgItem(h, kPageList))
                found = h;
        return found != nullptr;
    }, kLimitMs);
    return found;
}

// The options dialog's page shown now once it holds the control.
HWND WaitForPage(HWND hOptions, int controlId)
{
    HWND found = nullptr;
    WaitUntil([&] {
        for (HWND h = ::GetWindow(hOptions, GW_CHILD); h; h = ::GetWindow(h, GW_HWNDNEXT))
            if (WindowClass(h) == "#32770" && ::IsWindowVisible(h) && ::GetDlgItem(h, controlId))
                found = h;
        return found != nullptr;
    }, kLimitMs);
    return found;
}

// Typing into a field of the other process (the field tells its page of the change).
void TypeInto(HWND hDlg, int id, const std::string& text)
{
    ::SendMessageTimeoutA(::GetDlgItem(hDlg, id), WM_SETTEXT, 0, reinterpret_cast<LPARAM>(text.c_str()),
                          SMTO_ABORTIFHUNG, 5000, nullptr);
}

void PressKey(HWND hWnd, WPARAM key)
{
    ::PostMessageA(hWnd, WM_KEYDOWN, key, 1);
    ::PostMessageA(hWnd, WM_KEYUP, key, 0xC0000001);
}

class OptionsProgramTest : public ::testing::Test
{
protected:
    static void SetUpTestSuite()
    {
        s_exe = InstallProgram(TW_PROGRAM_BUILD_DIR);
        s_downloads = Env("TW_TEST_WORK_WIN") + "\\Downloads";
        ::CreateDirectoryA(s_downloads.c_str(), nullptr);
        // A Wine virtual desktop, so the windows render with their frames in the screenshots.
        CRegistryKey key;
        key.Create(HKEY_CURRENT_USER, "Software\\Wine\\Explorer");
        key.WriteString("Desktop", "Default");
        key.Create(HKEY_CURRENT_USER, "Software\\Wine\\Explorer\\Desktops");
        key.WriteString("Default", "1280x1000");
        RunProcess(s_exe, "/RegServer", 30000);
        PutString(nullptr, "csDefDownloadFolder", s_downloads);
        PutDWord(nullptr, "eTrafficMode", 0);
        PutDWord(nullptr, "bShowBasket", 0);
        PutDWord("TrafficMode1", "dwMaxDownloads", 1);
        PutDWord("TrafficMode1", "dwMinSectSize", 10240);
        PutDWord("TrafficMode1", "dwMaxSectPerDownload", 1);
        PutDWord("TrafficMode1", "dwTransferQuota", 100 * 1024 * 1024);
    }

    // Each test downloads into a folder of its own.
    void SetUp() override
    {
        PutDWord("HTTP_ProxyInfo", "bUse", 0);
        m_folder = s_downloads + "\\" + ::testing::UnitTest::GetInstance()->current_test_info()->name();
        ::CreateDirectoryA(m_folder.c_str(), nullptr);
        PutString(nullptr, "csDefDownloadFolder", m_folder);
    }

    static std::string FaultUrl(const std::string& pathAndQuery)
    {
        return "http://127.0.0.1:" + Env("TW_FAULT_PORT") + pathAndQuery;
    }

    // The one file of the test's folder (its name while incomplete is the engine's choice).
    std::string Target() const
    {
        WIN32_FIND_DATAA fd = {};
        HANDLE h = ::FindFirstFileA((m_folder + "\\*").c_str(), &fd);
        std::string found;
        if (h == INVALID_HANDLE_VALUE)
            return found;
        do {
            if (!(fd.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY))
                found = m_folder + "\\" + fd.cFileName;
        } while (found.empty() && ::FindNextFileA(h, &fd));
        ::FindClose(h);
        return found;
    }

    // The bytes of the download's file that are the pattern from its start.
    static size_t PatternPrefix(const std::string& path)
    {
        std::string data = ReadFileText(path);
        size_t n = 0;
        while (n < data.size() && data[n] == FaultPatternByte(n))
            ++n;
        return n;
    }

    static std::string s_exe, s_downloads;
    std::string m_folder;
};

std::string OptionsProgramTest::s_exe, OptionsProgramTest::s_downloads;

}  // namespace

TEST_F(OptionsProgramTest, AnHTTPProxySetOnTheProxyPageCarriesTheNextDownload)
{
    ProgramProcess app;
    ASSERT_TRUE(StartProcess(app, s_exe, ""));
    HWND hFrame = WaitForMainFrame(app.pi.dwProcessId, kLimitMs);
    ASSERT_NE(nullptr, hFrame);

    ::PostMessageA(hFrame, WM_COMMAND, kOptionsCommand, 0);
    HWND hOptions = WaitForOptions(app.pi.dwProcessId);
    ASSERT_NE(nullptr, hOptions);
    HWND hGeneral = WaitForPage(hOptions, 1042);
    ASSERT_NE(nullptr, hGeneral);
    EXPECT_EQ(m_folder, ControlText(hGeneral, 1008));   // the stored folder, read back
    SaveScreenshot(TW_UI_SHOT_DIR, "program-options-general", hOptions);

    // Down one item in the page list: the Proxy page.
    PressKey(::GetDlgItem(hOptions, kPageList), VK_DOWN);
    HWND hProxy = WaitForPage(hOptions, 9000);
    ASSERT_NE(nullptr, hProxy);
    EXPECT_EQ(BST_UNCHECKED, SendBounded(::GetDlgItem(hProxy, 9000), BM_GETCHECK, 0, 0));
    SendBounded(::GetDlgItem(hProxy, 9000), BM_CLICK, 0, 0);
    TypeInto(hProxy, 9003, "127.0.0.1");
    TypeInto(hProxy, 9002, Env("TW_FAULT_PORT"));
    EXPECT_TRUE(WaitUntil([&] { return ::IsWindowEnabled(::GetDlgItem(hOptions, 1017)) != FALSE; }, 10000));
    SaveScreenshot(TW_UI_SHOT_DIR, "program-options-proxy", hOptions);
    ::PostMessageA(::GetDlgItem(hOptions, IDOK), BM_CLICK, 0, 0);
    ASSERT_TRUE(WaitUntil([&] { return !::IsWindow(hOptions); }, kLimitMs));
    EXPECT_EQ(1u, StoredDWord("HTTP_ProxyInfo", "bUse"));
    EXPECT_EQ(static_cast<DWORD>(std::stoul(Env("TW_FAULT_PORT"))), StoredDWord("HTTP_ProxyInfo", "iPort"));

    // The download's host has no address: only the proxy can fetch it.
    const size_t kSize = 300000;
    std::string url = "http://proxied.invalid/data/" + std::to_string(kSize);
    ASSERT_EQ(0, RunProcess(WinPath(TW_CLIENT_EXE), "\"" + url + "\"", kLimitMs));
    EXPECT_TRUE(WaitUntil([&] {
        std::string data = ReadFileText(Target());
        return data.size() == kSize && PatternPrefix(Target()) == kSize;
    }, 2 * kLimitMs, 250));
    EXPECT_NE(std::string::npos, Target().find("300000"));
    EXPECT_TRUE(CloseProgram(hFrame, kLimitMs));
}

TEST_F(OptionsProgramTest, ALowerFastQuotaSlowsTheRunningDownload)
{
    const size_t kSize = 48 * 1024 * 1024;
    ProgramProcess app;
    ASSERT_TRUE(StartProcess(app, s_exe, ""));
    HWND hFrame = WaitForMainFrame(app.pi.dwProcessId, kLimitMs);
    ASSERT_NE(nullptr, hFrame);
    // About 3 MB a second from the server: 16 KB every 5 ms.
    std::string url = FaultUrl("/data/" + std::to_string(kSize) + "?slow=5");
    ASSERT_EQ(0, RunProcess(WinPath(TW_CLIENT_EXE), "\"" + url + "\"", kLimitMs));
    ASSERT_TRUE(WaitUntil([&] { return PatternPrefix(Target()) >= 512 * 1024; }, kLimitMs, 100));

    // Bytes a second over a few seconds of the running download.
    auto rate = [&]() -> double {
        size_t before = PatternPrefix(Target());
        DWORD start = ::GetTickCount();
        WaitUntil([&] { return ::GetTickCount() - start >= 4000; }, 10000, 100);
        size_t after = PatternPrefix(Target());
        return (after - before) * 1000.0 / (::GetTickCount() - start);
    };
    double fast = rate();
    std::printf("rate before: %.0f bytes/s\n", fast);

    ::PostMessageA(hFrame, WM_COMMAND, kConfigureTrafficCommand, 0);
    HWND hOptions = WaitForOptions(app.pi.dwProcessId);
    ASSERT_NE(nullptr, hOptions);
    HWND hTraffic = WaitForPage(hOptions, 1099);
    ASSERT_NE(nullptr, hTraffic);
    // The Fast tab shows what the registry holds.
    EXPECT_EQ("1", ControlText(hTraffic, 1006));
    EXPECT_EQ("10240", ControlText(hTraffic, 1001));
    EXPECT_EQ("1", ControlText(hTraffic, 1002));
    EXPECT_EQ(std::to_string(100 * 1024 * 1024), ControlText(hTraffic, 1003));
    const DWORD kQuota = 32 * 1024;
    TypeInto(hTraffic, 1003, std::to_string(kQuota));
    SaveScreenshot(TW_UI_SHOT_DIR, "program-options-traffic", hOptions);
    ::PostMessageA(::GetDlgItem(hOptions, IDOK), BM_CLICK, 0, 0);
    ASSERT_TRUE(WaitUntil([&] { return !::IsWindow(hOptions); }, kLimitMs));
    EXPECT_EQ(kQuota, StoredDWord("TrafficMode1", "dwTransferQuota"));

    // A moment for what was already on its way, then the download keeps to the quota.
    rate();
    double slow = rate();
    std::printf("rate after: %.0f bytes/s (quota %lu)\n", slow, static_cast<unsigned long>(kQuota));
    EXPECT_GT(fast, 8.0 * kQuota);
    EXPECT_LT(slow, 2.0 * kQuota);
    EXPECT_LT(PatternPrefix(Target()), kSize);
    EXPECT_TRUE(CloseProgram(hFrame, kLimitMs));
}

TEST_F(OptionsProgramTest, TheDialUpQuestionOpensTheDialUpPageAndTheSiteManagerShowsItsPageThere)
{
    PutString(nullptr, "csActiveDialUp", "");
    ProgramProcess app;
    ASSERT_TRUE(StartProcess(app, s_exe, ""));
    HWND hFrame = WaitForMainFrame(app.pi.dwProcessId, kLimitMs);
    ASSERT_NE(nullptr, hFrame);

    // Dial-Up/Hang-Up without an entry asks whether to specify one; Yes opens the Dial-Up page.
    ::PostMessageA(hFrame, WM_COMMAND, 32791, 0);
    HWND hBox = nullptr;
    ASSERT_TRUE(WaitUntil([&] {
        for (HWND h : TopLevelWindows(app.pi.dwProcessId, "#32770"))
            if (::IsWindowVisible(h) && !MessageBoxText(h).empty())
                hBox = h;
        return hBox != nullptr;
    }, kLimitMs));
    EXPECT_EQ("No dial-up connnection is specified. Do you want to specify it now?", MessageBoxText(hBox));
    ::PostMessageA(hBox, WM_COMMAND, IDYES, 0);
    HWND hOptions = WaitForOptions(app.pi.dwProcessId);
    ASSERT_NE(nullptr, hOptions);
    HWND hDialUp = WaitForPage(hOptions, 1057);
    ASSERT_NE(nullptr, hDialUp);
    // The system's phone book is empty under Wine: once scanned, only "Never dial".
    HWND hEntries = ::GetDlgItem(hDialUp, 1030);
    EXPECT_TRUE(WaitUntil([&] { return ::IsWindowEnabled(hEntries) != FALSE; }, kLimitMs));
    EXPECT_EQ(1, SendBounded(hEntries, CB_GETCOUNT, 0, 0));
    EXPECT_EQ("Never dial", ControlText(hDialUp, 1030));
    SaveScreenshot(TW_UI_SHOT_DIR, "program-options-dialup", hOptions);
    EXPECT_EQ(2, SendBounded(::GetDlgItem(hOptions, kPageList), LVM_GETNEXTITEM, static_cast<WPARAM>(-1),
                             LVNI_SELECTED));

    // The Site Manager command shows page 9 in the open dialog; the list's selection stays.
    ::PostMessageA(hFrame, WM_COMMAND, 32821, 0);
    EXPECT_TRUE(WaitUntil([&] { return !::IsWindowVisible(hDialUp); }, kLimitMs));
    EXPECT_EQ(2, SendBounded(::GetDlgItem(hOptions, kPageList), LVM_GETNEXTITEM, static_cast<WPARAM>(-1),
                             LVNI_SELECTED));
    int dialogs = 0;
    for (HWND h : TopLevelWindows(app.pi.dwProcessId, "#32770"))
        dialogs += WindowText(h) == "Options" ? 1 : 0;
    EXPECT_EQ(1, dialogs);
    ::PostMessageA(hOptions, WM_COMMAND, IDCANCEL, 0);
    EXPECT_TRUE(WaitUntil([&] { return !::IsWindow(hOptions); }, kLimitMs));
    EXPECT_TRUE(CloseProgram(hFrame, kLimitMs));
}
