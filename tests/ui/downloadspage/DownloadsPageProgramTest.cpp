// The downloads page as a user meets it in the real program: three downloads from nginx and the fault
// server progress and finish on the page; one is found by its name, moved up, another paused, resumed and
// deleted with its file, all by the page's commands as the menus send them. A site that wants a login
// shows the Authorize prompt and the file arrives once it is answered; an existing target file shows the
// existing-file prompt, whose Overwrite replaces it; the program closed while that prompt is open cancels
// it and ends.
#include <windows.h>
#include <commctrl.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ui/ProgramProcess.h"
#include "ui/RemoteControls.h"

using namespace tw_test;

namespace {

const DWORD kLimitMs = 60000;
const char kRoot[] = "Software\\Orvane\\Tarnwick";
const UINT kFind = 32916, kPause = 32802, kResume = 32817, kMoveUp = 32837, kDelete = 32808, kSelectAll = 32864;

struct PageChildSearch
{
    std::string cls;
    int id;
    HWND found;
};

BOOL CALLBACK FindPageChildProc(HWND h, LPARAM lp)
{
    auto* s = reinterpret_cast<PageChildSearch*>(lp);
    if (WindowClass(h) == s->cls && ::GetDlgCtrlID(h) == s->id && WindowText(::GetParent(h)) == "Downloads") {
        s->found = h;
        return FALSE;
    }
    return TRUE;
}

// A control of the downloads page by class and id.
HWND FindPageChild(HWND hFrame, const char* cls, int id)
{
    PageChildSearch s{cls, id, nullptr};
    ::EnumChildWindows(hFrame, FindPageChildProc, reinterpret_cast<LPARAM>(&s));
    return s.found;
}

HWND FindPageToolBar(HWND hFrame) { return FindPageChild(hFrame, "ToolbarWindow32", 0xE800); }

DWORD GetDWord(const char* name, DWORD missing)
{
    HKEY hKey = nullptr;
    if (::RegOpenKeyExA(HKEY_CURRENT_USER, kRoot, 0, KEY_READ, &hKey) != ERROR_SUCCESS)
        return missing;
    DWORD value = missing, size = sizeof value, type = 0;
    if (::RegQueryValueExA(hKey, name, nullptr, &type, reinterpret_cast<BYTE*>(&value), &size) != ERROR_SUCCESS ||
        type != REG_DWORD)
        value = missing;
    ::RegCloseKey(hKey);
    return value;
}

bool ButtonEnabled(HWND hBar, UINT id)
{
    LRESULT state = SendBounded(hBar, TB_GETSTATE, id, 0);
    return state != -1 && (state & TBSTATE_ENABLED) != 0;
}

std::string FileText(const std::string& path) { return ReadFileText(path); }

LONGLONG FileSizeOf(const std::string& path)
{
    WIN32_FILE_ATTRIBUTE_DATA a = {};
    if (!::GetFileAttributesExA(path.c_str(), GetFileExInfoStandard, &a))
        return -1;
    return (static_cast<LONGLONG>(a.nFileSizeHigh) << 32) | a.nFileSizeLow;
}

// Names of the files in the folder that start with the prefix.
std::vector<std::string> FilesStartingWith(const std::string& folder, const std::string& prefix)
{
    std::vector<std::string> names;
    WIN32_FIND_DATAA fd = {};
    HANDLE h = ::FindFirstFileA((folder + "\\" + prefix + "*").c_str(), &fd);
    if (h == INVALID_HANDLE_VALUE)
        return names;
    do {
        if (!(fd.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY))
            names.push_back(fd.cFileName);
    } while (::FindNextFileA(h, &fd));
    ::FindClose(h);
    return names;
}

std::string Pattern(size_t size)
{
    std::string text(size, '\0');
    for (size_t i = 0; i < size; ++i)
        text[i] = static_cast<char>('a' + (i * 13 + i / 97) % 26);
    return text;
}

bool IsFaultFile(const std::string& path, size_t size)
{
    std::string text = ReadFileText(path);
    if (text.size() != size)
        return false;
    for (size_t i = 0; i < size; ++i)
        if (text[i] != FaultPatternByte(i))
            return false;
    return true;
}

class DownloadsPageProgramTest : public ::testing::Test
{
protected:
    static void SetUpTestSuite()
    {
        s_exe = PrepareProgram(TW_PROGRAM_BUILD_DIR, &s_downloads);
        s_app = s_exe.substr(0, s_exe.find_last_of('\\'));
        SetDWord(kRoot, "bTrafficBarOn", 0);
        SetDWord(kRoot, "iActiveMainPage", 0);
        SetDWord(kRoot, "bShowAuthorization", 1);
        SetDWord(kRoot, "bOverwriteAlways", 0);
        // One section per download, so the slow one is still running when it is paused and deleted.
        SetDWord(std::string(kRoot) + "\\TrafficMode1", "dwMaxSectPerDownload", 1);
    }

    void SetUp() override
    {
        ASSERT_TRUE(StartProcess(m_app, s_exe, ""));
        m_hFrame = WaitForMainFrame(m_app.pi.dwProcessId, kLimitMs);
        ASSERT_NE(nullptr, m_hFrame);
        ::ShowWindow(m_hFrame, SW_SHOWNORMAL);
        ::SetWindowPos(m_hFrame, nullptr, 20, 20, 1000, 600, SWP_NOZORDER);
        ASSERT_TRUE(WaitUntil([&] { return (m_hBar = FindPageToolBar(m_hFrame)) != nullptr; }, kLimitMs));
    }

    void TearDown() override
    {
        if (m_hFrame)
            EXPECT_TRUE(CloseProgram(m_hFrame, kLimitMs));
    }

    static std::string HttpUrl(const std::string& path) { return "http://127.0.0.1:" + Env("TW_HTTP_PORT") + path; }
    static std::string FaultUrl(const std::string& path) { return "http://127.0.0.1:" + Env("TW_FAULT_PORT") + path; }
    static std::string WwwFile(const std::string& name) { return Env("TW_HTTP_ROOT_WIN") + "\\" + name; }

    static bool WriteFile(const std::string& path, const std::string& text)
    {
        HANDLE h = ::CreateFileA(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
        if (h == INVALID_HANDLE_VALUE)
            return false;
        DWORD done = 0;
        BOOL ok = ::WriteFile(h, text.data(), static_cast<DWORD>(text.size()), &done, nullptr);
        ::CloseHandle(h);
        return ok && done == text.size();
    }

    static bool AddUrl(const std::string& url)
    {
        return RunProcess(WinPath(TW_CLIENT_EXE), "\"" + url + "\"", kLimitMs) == 0;
    }

    static std::string ServerLog()
    {
        std::string unix = Env("TW_TEST_WORK");
        std::string file = unix + "/server-log.txt";
        ::DeleteFileA(WinPath(file).c_str());
        StartUnixShell("PATH=/usr/local/bin:/usr/bin:/bin; curl -s " + FaultUrl("/log") + " > '" + file +
                       ".tmp' && mv '" + file + ".tmp' '" + file + "'");
        WaitUntil([&] { return FileExists(WinPath(file)); }, 20000, 100);
        return ReadFileText(WinPath(file));
    }

    // The visible dialog of the program whose caption starts with the text (a prompt, a question).
    HWND WaitForDialog(const std::string& captionStart, DWORD timeoutMs = kLimitMs)
    {
        HWND found = nullptr;
        WaitUntil([&] {
            for (HWND h : TopLevelWindows(m_app.pi.dwProcessId, "#32770"))
                if (::IsWindowVisible(h) && WindowText(h).compare(0, captionStart.size(), captionStart) == 0)
                    found = h;
            return found != nullptr;
        }, timeoutMs);
        return found;
    }

    void Command(UINT id) { ::PostMessageA(m_hFrame, WM_COMMAND, id, 0); }

    // The visible message box of the program, or null.
    HWND OpenMessageBox()
    {
        for (HWND h : TopLevelWindows(m_app.pi.dwProcessId, "#32770"))
            if (::IsWindowVisible(h) && WindowText(h) == "Tarnwick")
                return h;
        return nullptr;
    }

    // Finds a download by text through the Find command and its dialog, typed and confirmed as a user
    // does, until the page has selected it. A download's row comes with the page's next refresh, so a
    // search made just before can answer "No matching downloads are found."; the user then searches again.
    bool FindByText(const std::string& text)
    {
        return WaitUntil([&] {
            Command(kFind);
            HWND hDlg = WaitForDialog("Find Downloads", 20000);
            if (!hDlg)
                return false;
            SendBounded(::GetDlgItem(hDlg, 1001), WM_SETTEXT, 0, reinterpret_cast<LPARAM>(text.c_str()));
            ::PostMessageA(hDlg, WM_COMMAND, IDOK, 0);
            if (!WaitUntil([&] { return !::IsWindow(hDlg); }, 20000))
                return false;
            HWND hBox = nullptr;
            WaitUntil([&] { return (hBox = OpenMessageBox()) != nullptr || ButtonEnabled(m_hBar, kMoveUp); }, 20000);
            if (hBox) {
                EXPECT_EQ("No matching downloads are found.", MessageBoxText(hBox));
                ::PostMessageA(hBox, WM_COMMAND, IDOK, 0);
                WaitUntil([&] { return !::IsWindow(hBox); }, 20000);
                return false;
            }
            return ButtonEnabled(m_hBar, kMoveUp);
        }, kLimitMs, 300);
    }

    // The counts the frame's status bar shows.
    std::string StatusText()
    {
        HWND hStatus = ::FindWindowExA(m_hFrame, nullptr, "msctls_statusbar32", nullptr);
        return hStatus ? StatusPaneText(hStatus, 2) : std::string();
    }

    void Shot(const std::string& name) { SaveScreenshot(TW_UI_SHOT_DIR, name, m_hFrame); }

    static std::string s_exe, s_app, s_downloads;
    ProgramProcess m_app;
    HWND m_hFrame = nullptr;
    HWND m_hBar = nullptr;
};

std::string DownloadsPageProgramTest::s_exe, DownloadsPageProgramTest::s_app, DownloadsPageProgramTest::s_downloads;

TEST_F(DownloadsPageProgramTest, DownloadsProgressFinishAndFollowThePageCommands)
{
    const size_t kOne = 300000, kFast = 50000, kSlow = 8000000;
    ASSERT_TRUE(WriteFile(WwwFile("one.bin"), Pattern(kOne)));
    // Without rows the per-download commands are off.
    EXPECT_TRUE(WaitUntil([&] { return !ButtonEnabled(m_hBar, kDelete); }, 10000));
    ServerLog();

    ASSERT_TRUE(AddUrl(HttpUrl("/one.bin")));
    ASSERT_TRUE(AddUrl(FaultUrl("/data/" + std::to_string(kSlow) + "?slow=100")));
    ASSERT_TRUE(AddUrl(FaultUrl("/data/" + std::to_string(kFast))));
    EXPECT_TRUE(WaitUntil([&] { return ButtonEnabled(m_hBar, kDelete); }, kLimitMs));
    EXPECT_TRUE(WaitUntil([&] { return FileText(s_downloads + "\\one.bin") == Pattern(kOne); }, kLimitMs));
    EXPECT_TRUE(WaitUntil([&] { return IsFaultFile(s_downloads + "\\" + std::to_string(kFast), kFast); },
                          kLimitMs));
    Shot("page-during-downloads");

    // The fast one found by its name and moved up, above the slow one.
    ASSERT_TRUE(FindByText(std::to_string(kFast)));
    Command(kMoveUp);

    // The slow one found, paused and resumed: the server is asked for the rest of the file.
    ASSERT_TRUE(FindByText(std::to_string(kSlow)));
    EXPECT_TRUE(WaitUntil([&] { return ButtonEnabled(m_hBar, kPause); }, 20000));
    Command(kPause);
    EXPECT_TRUE(WaitUntil([&] { return ButtonEnabled(m_hBar, kResume) && !ButtonEnabled(m_hBar, kPause); }, 20000));
    WaitUntil([&] { return StatusText().find("1 paused") != std::string::npos; }, 10000);
    Shot("page-slow-download-paused");
    ServerLog();
    Command(kResume);
    EXPECT_TRUE(WaitUntil([&] { return !ButtonEnabled(m_hBar, kResume); }, 20000));
    std::string resumed;
    EXPECT_TRUE(WaitUntil([&] {
        resumed += ServerLog();
        return resumed.find("GET /data/" + std::to_string(kSlow)) != std::string::npos &&
               resumed.find("Range: bytes=") != std::string::npos;
    }, kLimitMs, 500)) << resumed;

    // Deleted while it runs by the Del key in the list: its partial file goes with it.
    ASSERT_FALSE(FilesStartingWith(s_downloads, std::to_string(kSlow)).empty());
    HWND hRows = FindPageChild(m_hFrame, "Orvane_HybridCtrl", 112);
    ASSERT_NE(nullptr, hRows);
    ::PostMessageA(hRows, WM_KEYDOWN, VK_DELETE, 0x00530001);
    ::PostMessageA(hRows, WM_KEYUP, VK_DELETE, 0xC0530001);
    HWND hQuestion = WaitForDialog("Delete Downloads", 20000);
    ASSERT_NE(nullptr, hQuestion);
    SaveScreenshot(TW_UI_SHOT_DIR, "delete-question", hQuestion);
    ::PostMessageA(hQuestion, WM_COMMAND, IDOK, 0);   // its Yes
    EXPECT_TRUE(WaitUntil([&] { return FilesStartingWith(s_downloads, std::to_string(kSlow)).empty(); }, kLimitMs));
    EXPECT_TRUE(WaitUntil([&] { return StatusText().find("2 downloads") != std::string::npos; }, kLimitMs));
    Command(kSelectAll);
    Shot("page-after-downloads");

    // A click on the header word "URL" shows the rows' addresses in place of their file names.
    ASSERT_EQ(0u, GetDWord("bShowDownloadFullPath", 0));
    HWND hHeader = FindPageChild(m_hFrame, "Orvane_HybridCtrl", 118);
    ASSERT_NE(nullptr, hHeader);
    RECT rcHeader = {};
    ::GetClientRect(hHeader, &rcHeader);
    LPARAM at = MAKELPARAM(24 + 12, rcHeader.bottom / 2);
    SendBounded(hHeader, WM_MOUSEMOVE, 0, at);
    SendBounded(hHeader, WM_LBUTTONDOWN, MK_LBUTTON, at);
    SendBounded(hHeader, WM_LBUTTONUP, 0, at);
    Shot("page-showing-urls");

    // The list kept at exit holds the two others in their new order.
    ASSERT_TRUE(CloseProgram(m_hFrame, kLimitMs));
    m_hFrame = nullptr;
    std::string list = ReadFileText(s_app + "\\Default.twl");
    size_t one = list.find("one.bin"), fast = list.find("/data/" + std::to_string(kFast));
    EXPECT_NE(std::string::npos, one) << list;
    EXPECT_NE(std::string::npos, fast) << list;
    EXPECT_LT(one, fast);
    EXPECT_EQ(std::string::npos, list.find("/data/" + std::to_string(kSlow))) << list;
    EXPECT_EQ(1u, GetDWord("bShowDownloadFullPath", 0));
    SetDWord(kRoot, "bShowDownloadFullPath", 0);
}

TEST_F(DownloadsPageProgramTest, ALoginPromptAnsweredFetchesTheFileAndAnExistingFileIsOverwrittenOnlyWhenAsked)
{
    const size_t kSize = 120000;
    ASSERT_TRUE(WriteFile(WwwFile("auth\\secret.bin"), Pattern(kSize)));
    ASSERT_TRUE(AddUrl(HttpUrl("/auth/secret.bin")));
    HWND hLogin = WaitForDialog("Authorize");
    ASSERT_NE(nullptr, hLogin);
    EXPECT_EQ("127.0.0.1", ControlText(::GetDlgItem(hLogin, 1048)));
    SaveScreenshot(TW_UI_SHOT_DIR, "authorize-prompt", hLogin);
    SendBounded(::GetDlgItem(hLogin, 1046), WM_SETTEXT, 0, reinterpret_cast<LPARAM>("tester"));
    SendBounded(::GetDlgItem(hLogin, 9008), WM_SETTEXT, 0, reinterpret_cast<LPARAM>("secret"));
    ::PostMessageA(hLogin, WM_COMMAND, IDOK, 0);
    EXPECT_TRUE(WaitUntil([&] { return FileText(s_downloads + "\\secret.bin") == Pattern(kSize); }, kLimitMs));

    const std::string old = "the file as it was before";
    ASSERT_TRUE(WriteFile(s_downloads + "\\exists.bin", old));
    ASSERT_TRUE(WriteFile(WwwFile("exists.bin"), Pattern(kSize)));
    ASSERT_TRUE(AddUrl(HttpUrl("/exists.bin")));
    HWND hExists = WaitForDialog("Target file already exists");
    ASSERT_NE(nullptr, hExists);
    EXPECT_NE(std::string::npos, ControlText(::GetDlgItem(hExists, 1001)).find("exists.bin"));
    EXPECT_EQ(old, FileText(s_downloads + "\\exists.bin"));
    SaveScreenshot(TW_UI_SHOT_DIR, "target-exists-prompt", hExists);
    ::PostMessageA(hExists, WM_COMMAND, IDOK, 0);
    EXPECT_TRUE(WaitUntil([&] { return FileText(s_downloads + "\\exists.bin") == Pattern(kSize); }, kLimitMs));
    WaitUntil([&] { return StatusText().find("2 finished") != std::string::npos; }, 10000);
    Shot("page-after-prompts");

    // The program closed while a prompt is open: the prompt is cancelled (the file stays as it was) and
    // the program ends.
    ASSERT_TRUE(WriteFile(s_downloads + "\\kept.bin", old));
    ASSERT_TRUE(WriteFile(WwwFile("kept.bin"), Pattern(kSize)));
    ASSERT_TRUE(AddUrl(HttpUrl("/kept.bin")));
    HWND hKept = WaitForDialog("Target file already exists");
    ASSERT_NE(nullptr, hKept);
    EXPECT_TRUE(CloseProgram(m_hFrame, kLimitMs));
    m_hFrame = nullptr;
    EXPECT_EQ(old, FileText(s_downloads + "\\kept.bin"));
}

}  // namespace
