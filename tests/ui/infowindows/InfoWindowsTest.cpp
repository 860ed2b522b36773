// The About box, the system information report and the progress window of a long list load, each in a real
// Tarnwick.exe process: opened by the Help commands posted to the main frame (or by the load at start-up),
// driven by button clicks and keys, checked by their windows, the clipboard and the files they write. The
// report's Send reaches a recording stand-in for the mail library, which sends nothing.
#include <windows.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ui/ProgramProcess.h"

using namespace tw_test;

namespace {

const DWORD kStartLimitMs = 60000;
const DWORD kWindowLimitMs = 30000;
const UINT kCmdAbout = 57664;
const UINT kCmdSystemInfo = 32908;
const int kHeaderBitmap = 143;
const char kRule[] = "-----------------------------------";

struct CDialogSearch
{
    DWORD pid;
    std::string prefix;
    HWND found;
};

BOOL CALLBACK FindDialog(HWND h, LPARAM lp)
{
    CDialogSearch* s = reinterpret_cast<CDialogSearch*>(lp);
    DWORD owner = 0;
    ::GetWindowThreadProcessId(h, &owner);
    if (owner == s->pid && ::IsWindowVisible(h) && WindowClass(h) == "#32770" &&
        WindowText(h).compare(0, s->prefix.size(), s->prefix) == 0) {
        s->found = h;
        return FALSE;
    }
    return TRUE;
}

// A visible dialog of the process whose title starts with prefix; null when none comes within the bound.
HWND WaitForDialog(DWORD pid, const std::string& prefix, DWORD timeoutMs = kWindowLimitMs, DWORD stepMs = 50)
{
    CDialogSearch s{pid, prefix, nullptr};
    WaitUntil([&] {
        s.found = nullptr;
        ::EnumWindows(FindDialog, reinterpret_cast<LPARAM>(&s));
        return s.found != nullptr;
    }, timeoutMs, stepMs);
    return s.found;
}

bool WaitGone(HWND h, DWORD timeoutMs = kWindowLimitMs)
{
    return WaitUntil([&] { return !::IsWindow(h) || !::IsWindowVisible(h); }, timeoutMs);
}

void Click(HWND hDlg, int id)
{
    ::PostMessageA(hDlg, WM_COMMAND, MAKEWPARAM(id, BN_CLICKED), reinterpret_cast<LPARAM>(::GetDlgItem(hDlg, id)));
}

// A visible message box of the process whose text holds the given part.
HWND WaitForMessageBox(DWORD pid, const std::string& part)
{
    HWND hBox = nullptr;
    WaitUntil([&] {
        hBox = nullptr;
        for (HWND h : TopLevelWindows(pid, "#32770")) {
            std::string text = MessageBoxText(h);
            if (::IsWindowVisible(h) && !text.empty() && text.find(part) != std::string::npos)
                hBox = h;
        }
        return hBox != nullptr;
    }, kWindowLimitMs);
    return hBox;
}

// Types the path into the save dialog's file name field and presses Save.
bool ChooseFile(HWND hSave, const std::string& path)
{
    HWND hName = ::GetDlgItem(hSave, 0x480);
    if (!hName)
        hName = ::GetDlgItem(hSave, 0x47C);
    if (!hName)
        return false;
    ::SendMessageA(hName, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(path.c_str()));
    Click(hSave, IDOK);
    return true;
}

// A screenshot for looking at (it decides nothing): the window with a small margin, once it has painted.
void Shot(HWND h, const std::string& name)
{
    ::RedrawWindow(h, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_FRAME | RDW_ALLCHILDREN);
    RECT rc = tw_test::ShotRect(h);
    SaveScreenshot(TW_UI_SHOT_DIR, name, h, &rc);
}

std::string ClipboardText()
{
    std::string text;
    if (!::OpenClipboard(nullptr))
        return text;
    if (HANDLE h = ::GetClipboardData(CF_TEXT)) {
        if (const char* p = static_cast<const char*>(::GlobalLock(h))) {
            text = p;
            ::GlobalUnlock(h);
        }
    }
    ::CloseClipboard();
    return text;
}

void ClearClipboard()
{
    if (::OpenClipboard(nullptr)) {
        ::EmptyClipboard();
        ::CloseClipboard();
    }
}

std::vector<std::string> SplitLines(const std::string& text)
{
    std::vector<std::string> lines;
    size_t start = 0;
    for (size_t end; (end = text.find("\r\n", start)) != std::string::npos; start = end + 2)
        lines.push_back(text.substr(start, end - start));
    if (start < text.size())
        lines.push_back(text.substr(start) + "<no line end>");
    return lines;
}

// Line i of the report is the 35-dash rule followed by the heading.
bool RuleBefore(const std::vector<std::string>& lines, const std::string& heading)
{
    for (size_t i = 1; i < lines.size(); i++)
        if (lines[i] == heading)
            return lines[i - 1] == kRule;
    return false;
}

// The product version of a file, as the program shows it ("1, 0, 0, 1" -> "1.0.0.1").
std::string ProductVersionOf(const std::string& file)
{
    DWORD handle = 0, size = ::GetFileVersionInfoSizeA(file.c_str(), &handle);
    std::vector<char> data(size ? size : 1);
    char* value = nullptr;
    UINT len = 0;
    if (!size || !::GetFileVersionInfoA(file.c_str(), 0, size, data.data()) ||
        !::VerQueryValueA(data.data(), "\\StringFileInfo\\040904B0\\ProductVersion", reinterpret_cast<void**>(&value), &len))
        return std::string();
    std::string out;
    for (const char* p = value; *p; p++)
        if (*p != ' ')
            out += *p == ',' ? '.' : *p;
    return out;
}

void SetRegString(const char* path, const char* name, const char* value)
{
    HKEY hKey = nullptr;
    if (::RegCreateKeyExA(HKEY_CURRENT_USER, path, 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &hKey, nullptr) != ERROR_SUCCESS)
        return;
    ::RegSetValueExA(hKey, name, 0, REG_SZ, reinterpret_cast<const BYTE*>(value), lstrlenA(value) + 1);
    ::RegCloseKey(hKey);
}

class InfoWindowsTest : public ::testing::Test
{
protected:
    static void SetUpTestSuite()
    {
        s_exe = InstallProgram(TW_PROGRAM_BUILD_DIR);
        // The stand-in mail library beside the program, loaded in place of the system's.
        ::CopyFileA(WinPath(TW_MAPI_STANDIN).c_str(), (AppFolder() + "\\MAPI32.dll").c_str(), FALSE);
        // The program runs in a Wine virtual desktop, where its dialogs and message boxes show as on
        // Windows in screenshots.
        SetRegString("Software\\Wine\\Explorer", "Desktop", "Default");
        SetRegString("Software\\Wine\\Explorer\\Desktops", "Default", "1280x1000");
        // Wine prefers its own library over one beside the program unless this program's settings say
        // otherwise (the test runs in a prefix of its own).
        SetRegString("Software\\Wine\\AppDefaults\\Tarnwick.exe\\DllOverrides", "mapi32", "native");
        ::SetEnvironmentVariableA("TW_MAPI_RECORD", MapiRecord().c_str());
    }
    static std::string AppFolder() { return s_exe.substr(0, s_exe.find_last_of('\\')); }
    static std::string MapiRecord() { return Env("TW_TEST_WORK_WIN") + "\\mapi-record.txt"; }
    static std::string Scratch(const char* name) { return Env("TW_TEST_WORK_WIN") + "\\" + name; }

    void SetUp() override { ::DeleteFileA((AppFolder() + "\\Default.twl").c_str()); }

    HWND StartProgram()
    {
        if (!StartProcess(m_app, s_exe, ""))
            return nullptr;
        return WaitForMainFrame(m_app.pi.dwProcessId, kStartLimitMs);
    }
    HWND OpenByCommand(HWND hFrame, UINT command, const std::string& title)
    {
        ::PostMessageA(hFrame, WM_COMMAND, command, 0);
        return WaitForDialog(m_app.pi.dwProcessId, title);
    }
    // Closes the program by its frame and waits for a clean exit.
    void CloseProgram(HWND hFrame)
    {
        ::PostMessageA(hFrame, WM_CLOSE, 0, 0);
        EXPECT_EQ(0, m_app.Wait(kStartLimitMs));
    }

    static std::string s_exe;
    ProgramProcess m_app;
};

std::string InfoWindowsTest::s_exe;

}  // namespace

TEST_F(InfoWindowsTest, AboutBoxIsAsWideAsItsHeaderAndClosesWithOk)
{
    HWND hFrame = StartProgram();
    ASSERT_NE(nullptr, hFrame);
    HWND hAbout = OpenByCommand(hFrame, kCmdAbout, "About Tarnwick");
    ASSERT_NE(nullptr, hAbout);

    HMODULE hExe = ::LoadLibraryExA(s_exe.c_str(), nullptr, LOAD_LIBRARY_AS_DATAFILE);
    ASSERT_NE(nullptr, hExe);
    HBITMAP hHeader = static_cast<HBITMAP>(::LoadImageA(hExe, MAKEINTRESOURCEA(kHeaderBitmap), IMAGE_BITMAP, 0, 0, 0));
    ASSERT_NE(nullptr, hHeader);
    BITMAP bm = {};
    ::GetObjectA(hHeader, sizeof bm, &bm);
    ::DeleteObject(hHeader);
    ::FreeLibrary(hExe);

    RECT rcClient;
    ::GetClientRect(hAbout, &rcClient);
    EXPECT_EQ(bm.bmWidth, rcClient.right);
    HWND hText = ::GetDlgItem(hAbout, 1107);
    ASSERT_NE(nullptr, hText);
    EXPECT_EQ("Orvane_HybridCtrl", WindowClass(hText));
    RECT rcText, rcOk;
    ::GetWindowRect(hText, &rcText);
    ::GetWindowRect(::GetDlgItem(hAbout, IDOK), &rcOk);
    ::MapWindowPoints(nullptr, hAbout, reinterpret_cast<POINT*>(&rcText), 2);
    ::MapWindowPoints(nullptr, hAbout, reinterpret_cast<POINT*>(&rcOk), 2);
    EXPECT_EQ(bm.bmHeight, rcText.top);
    EXPECT_GT(rcText.bottom - rcText.top, 40);   // four rows of text at least
    EXPECT_LE(rcText.right, rcClient.right);
    EXPECT_EQ(rcClient.bottom - 5, rcOk.bottom);
    EXPECT_GT(rcOk.top, rcText.bottom);
    // The version shown comes from the built file's own version block.
    EXPECT_EQ("1.0.0.1", ProductVersionOf(s_exe));
    Shot(hAbout, "about-box");

    Click(hAbout, IDOK);
    EXPECT_TRUE(WaitGone(hAbout));
    CloseProgram(hFrame);
}

TEST_F(InfoWindowsTest, SystemInfoReportCopiesSavesAndSends)
{
    HWND hFrame = StartProgram();
    ASSERT_NE(nullptr, hFrame);
    ClearClipboard();
    HWND hReport = OpenByCommand(hFrame, kCmdSystemInfo, "System Information");
    ASSERT_NE(nullptr, hReport);
    // When the gathering has ended every button works and the caption is the plain one.
    // (The buttons are enabled one after the other.)
    ASSERT_TRUE(WaitUntil([&] {
        return ::IsWindowEnabled(::GetDlgItem(hReport, 3011)) && ::IsWindowEnabled(::GetDlgItem(hReport, 3012)) &&
               ::IsWindowEnabled(::GetDlgItem(hReport, 3013));
    }, kWindowLimitMs));
    EXPECT_EQ("System Information", WindowText(hReport));
    // The buttons stand right to left: Close, Send..., Copy, Save..., 7 pixels apart.
    RECT rcButtons[4];
    const int order[] = {IDCANCEL, 3011, 3012, 3013};
    for (int i = 0; i < 4; i++) {
        ::GetWindowRect(::GetDlgItem(hReport, order[i]), &rcButtons[i]);
        if (i > 0)
            EXPECT_EQ(rcButtons[i - 1].left - 7, rcButtons[i].right) << i;
    }
    Shot(hReport, "system-information");

    // Copy: the report as text.
    Click(hReport, 3012);
    std::string report;
    ASSERT_TRUE(WaitUntil([&] { return !(report = ClipboardText()).empty(); }, kWindowLimitMs));
    std::vector<std::string> lines = SplitLines(report);
    ASSERT_GE(lines.size(), 12u);
    EXPECT_EQ("General", lines[0]);
    EXPECT_EQ("Application: Tarnwick " + ProductVersionOf(s_exe), lines[1]);
    EXPECT_TRUE(RuleBefore(lines, "Network")) << report;
    EXPECT_TRUE(RuleBefore(lines, "Drives")) << report;
    EXPECT_NE(std::string::npos, report.find("\r\nOperating system: ")) << report;
    EXPECT_NE(std::string::npos, report.find("\r\nC:\\: ")) << report;
    EXPECT_EQ("\r\n", report.substr(report.size() - 2));

    // Save: the file chosen in the save dialog holds the same text.
    std::string saved = Scratch("Report.txt");
    ::DeleteFileA(saved.c_str());
    Click(hReport, 3013);
    HWND hSave = WaitForDialog(m_app.pi.dwProcessId, "Save");
    ASSERT_NE(nullptr, hSave);
    Shot(hSave, "report-save-dialog");
    ASSERT_TRUE(ChooseFile(hSave, saved));
    EXPECT_TRUE(WaitUntil([&] { return ReadFileText(saved) == report; }, kWindowLimitMs));
    EXPECT_TRUE(WaitGone(hSave));

    // A save that fails says so: the file is held open without sharing.
    HANDLE hLock = ::CreateFileA(saved.c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING, 0, nullptr);
    ASSERT_NE(INVALID_HANDLE_VALUE, hLock);
    Click(hReport, 3013);
    hSave = WaitForDialog(m_app.pi.dwProcessId, "Save");
    ASSERT_NE(nullptr, hSave);
    ASSERT_TRUE(ChooseFile(hSave, saved));
    // The file exists: first the question whether to replace it.
    HWND hMessage = WaitForMessageBox(m_app.pi.dwProcessId, "");
    ASSERT_NE(nullptr, hMessage);
    if (::GetDlgItem(hMessage, IDYES)) {
        Click(hMessage, IDYES);
        ASSERT_TRUE(WaitGone(hMessage));
        hMessage = WaitForMessageBox(m_app.pi.dwProcessId, "could not be saved");
        ASSERT_NE(nullptr, hMessage);
    }
    EXPECT_EQ("The report could not be saved to " + saved + ".", MessageBoxText(hMessage));
    Shot(hMessage, "report-save-failed");
    Click(hMessage, IDOK);
    EXPECT_TRUE(WaitGone(hMessage));
    ::CloseHandle(hLock);
    EXPECT_EQ(report, ReadFileText(saved));

    // Send: one message to the support address, shown by the mail client for the user.
    ::DeleteFileA(MapiRecord().c_str());
    Click(hReport, 3011);
    std::string record;
    ASSERT_TRUE(WaitUntil([&] { return !(record = ReadFileText(MapiRecord())).empty(); }, kWindowLimitMs));
    EXPECT_EQ("window=1\nflags=" + std::to_string(0x1 | 0x8) +
                  "\nsubject=System information\nrecipients=1\nto class=1 name=support@example.com "
                  "address=support@example.com\nattachments=0\nnote=" + report,
              record);

    Click(hReport, IDCANCEL);
    EXPECT_TRUE(WaitGone(hReport));
    CloseProgram(hFrame);
}

TEST_F(InfoWindowsTest, ClosingTheReportWhileItGathersLeavesTheProgramWorking)
{
    HWND hFrame = StartProgram();
    ASSERT_NE(nullptr, hFrame);
    for (int round = 0; round < 3; round++) {
        ::PostMessageA(hFrame, WM_COMMAND, kCmdSystemInfo, 0);
        HWND hReport = WaitForDialog(m_app.pi.dwProcessId, "System Information", kWindowLimitMs, 1);
        ASSERT_NE(nullptr, hReport);
        // Escape at once, while the rows are still coming in as a rule.
        ::PostMessageA(hReport, WM_COMMAND, IDCANCEL, 0);
        ASSERT_TRUE(WaitGone(hReport));
    }
    // A report opened afterwards is gathered whole.
    HWND hReport = OpenByCommand(hFrame, kCmdSystemInfo, "System Information");
    ASSERT_NE(nullptr, hReport);
    EXPECT_TRUE(WaitUntil([&] { return ::IsWindowEnabled(::GetDlgItem(hReport, 3012)) != FALSE; }, kWindowLimitMs));
    Click(hReport, IDCANCEL);
    EXPECT_TRUE(WaitGone(hReport));
    CloseProgram(hFrame);
}

TEST_F(InfoWindowsTest, LongListLoadShowsTheProgressWindowAndClosesIt)
{
    // A list of many paused downloads as the default list beside the program.
    const int count = 4000;
    std::string text = "TW\r\n{\r\n\tDNL_LIST\r\n\t{\r\n";
    for (int i = 0; i < count; i++)
        text += "\t\tDNL\r\n\t\t{\r\n\t\t\tURL_original : |http://127.0.0.1:9/f" + std::to_string(i) +
                ".bin|\r\n\t\t\tURL_remote : |http://127.0.0.1:9/f" + std::to_string(i) + ".bin|\r\n\t\t\tLocalFolder : |" +
                Env("TW_TEST_WORK_WIN") + "\\|\r\n\t\t\tStatus : |6|\r\n\t\t}\r\n";
    text += "\t}\r\n}\r\n";
    HANDLE h = ::CreateFileA((AppFolder() + "\\Default.twl").c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
    ASSERT_NE(INVALID_HANDLE_VALUE, h);
    DWORD written = 0;
    ::WriteFile(h, text.data(), static_cast<DWORD>(text.size()), &written, nullptr);
    ::CloseHandle(h);

    ASSERT_TRUE(StartProcess(m_app, s_exe, ""));
    // The progress window: a captionless dialog of the program holding the HybridCtrl 119.
    HWND hProgress = nullptr;
    WaitUntil([&] {
        for (HWND w : TopLevelWindows(m_app.pi.dwProcessId, "#32770"))
            if (::IsWindowVisible(w) && ::GetDlgItem(w, 119) && !(::GetWindowLongA(w, GWL_STYLE) & WS_CAPTION))
                hProgress = w;
        return hProgress != nullptr;
    }, kStartLimitMs, 1);
    ASSERT_NE(nullptr, hProgress);
    DWORD progressThread = ::GetWindowThreadProcessId(hProgress, nullptr);
    Shot(hProgress, "progress-window");
    EXPECT_EQ("Orvane_HybridCtrl", WindowClass(::GetDlgItem(hProgress, 119)));
    EXPECT_TRUE(WaitGone(hProgress, kStartLimitMs));
    HWND hFrame = WaitForMainFrame(m_app.pi.dwProcessId, kStartLimitMs);
    ASSERT_NE(nullptr, hFrame);
    // The window ran on a thread of its own, not on the frame's.
    EXPECT_NE(::GetWindowThreadProcessId(hFrame, nullptr), progressThread);
    CloseProgram(hFrame);
}
