// The scheduler page as a user meets it in the real program, driven by keys and button clicks from this
// process: the New Task wizard makes a task whose Perform download step takes a paused download; an hourly
// regularity a minute or two ahead makes it resume the download, which arrives byte-identical from nginx.
// The task is in "TWSched.sch" after the program closes, is shown again at the next start and leaves the
// file when it is removed.
#include <windows.h>

#include <gtest/gtest.h>

#include <string>

#include "ui/ProgramProcess.h"

using namespace tw_test;

namespace {

const DWORD kLimitMs = 60000;
const char kRoot[] = "Software\\Orvane\\Tarnwick";
const int kPanelsId = 121;
const int kStepsId = 134;
const int kWizardEditorId = 136;

bool WriteFileText(const std::string& path, const std::string& text)
{
    HANDLE h = ::CreateFileA(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (h == INVALID_HANDLE_VALUE)
        return false;
    DWORD done = 0;
    bool ok = ::WriteFile(h, text.data(), static_cast<DWORD>(text.size()), &done, nullptr) && done == text.size();
    ::CloseHandle(h);
    return ok;
}

// The visible top-level dialog of the program whose caption starts with the text.
HWND FindDialog(DWORD pid, const std::string& captionStart) { return FindProgramDialog(pid, captionStart, true); }
HWND WaitForDialog(DWORD pid, const std::string& captionStart)
{
    return WaitForProgramDialog(pid, captionStart, kLimitMs, true);
}

// A key as the keyboard gives it to the focused control (posted: the program's message loop hands it on).
void Key(HWND hWnd, UINT vk, int times = 1)
{
    for (int i = 0; i < times; i++) {
        ::PostMessageA(hWnd, WM_KEYDOWN, vk, 1);
        ::PostMessageA(hWnd, WM_KEYUP, vk, 0xC0000001);
    }
}

// Waits until the program has taken every message posted so far to the window's thread.
void Settle(HWND hWnd)
{
    DWORD_PTR result = 0;
    ::SendMessageTimeoutA(hWnd, WM_NULL, 0, 0, SMTO_NORMAL, 10000, &result);
}

// Waits until the window shows the caption, then until the program has finished the message that set it
// (the wizard sets its buttons after its caption).
bool WaitForCaption(HWND hWnd, const std::string& caption)
{
    bool shown = WaitUntil([&] { return WindowText(hWnd) == caption; }, 10000);
    Settle(hWnd);
    return shown;
}

// The scheduler page's panels (the search page has a control of the same id).
struct PanelsSearch
{
    HWND found;
};

BOOL CALLBACK FindPanelsProc(HWND h, LPARAM lp)
{
    if (WindowClass(h) == "Orvane_HybridCtrl" && ::GetDlgCtrlID(h) == kPanelsId &&
        WindowText(::GetParent(h)) == "Scheduler") {
        reinterpret_cast<PanelsSearch*>(lp)->found = h;
        return FALSE;
    }
    return TRUE;
}

HWND FindPanels(HWND hFrame)
{
    PanelsSearch search = {nullptr};
    ::EnumChildWindows(hFrame, FindPanelsProc, reinterpret_cast<LPARAM>(&search));
    return search.found;
}

bool IsEnabledButton(HWND hDlg, int id) { return ::IsWindowEnabled(::GetDlgItem(hDlg, id)) != FALSE; }

// Closes the program, answering the question about scheduled tasks with Yes.
bool CloseAnswering(ProgramProcess& app, HWND hFrame)
{
    ::PostMessageA(hFrame, WM_CLOSE, 0, 0);
    return WaitUntil([&] {
        if (!app.Running())
            return true;
        for (HWND h : TopLevelWindows(app.pi.dwProcessId, "#32770"))
            if (::IsWindowVisible(h) && ::GetDlgItem(h, IDYES))
                ::PostMessageA(h, WM_COMMAND, IDYES, 0);
        return false;
    }, kLimitMs, 200);
}

class SchedulerProgramTest : public ::testing::Test
{
protected:
    static void SetUpTestSuite()
    {
        s_exe = InstallProgram(TW_PROGRAM_BUILD_DIR);
        s_app = s_exe.substr(0, s_exe.find_last_of('\\'));
        s_downloads = Env("TW_TEST_WORK_WIN") + "\\Downloads";
        ::CreateDirectoryA(s_downloads.c_str(), nullptr);
        SetString("Software\\Wine\\Explorer", "Desktop", "Default");
        SetString("Software\\Wine\\Explorer\\Desktops", "Default", "1280x1000");
        SetString(kRoot, "csDefDownloadFolder", s_downloads);
        SetDWord(kRoot, "eTrafficMode", 0);
        SetDWord(kRoot, "bShowBasket", 0);
        SetDWord(kRoot, "bSchedulerOn", 1);
        SetDWord(kRoot, "iActiveMainPage", 3);
    }

    static std::string s_exe, s_app, s_downloads;
};

std::string SchedulerProgramTest::s_exe, SchedulerProgramTest::s_app, SchedulerProgramTest::s_downloads;

TEST_F(SchedulerProgramTest, AWizardTaskResumesAPausedDownloadAtItsMinuteAndLivesInTheSchedulerFile)
{
    // A file on nginx and a list that holds it as a paused download.
    std::string content;
    for (int i = 0; i < 300 * 1024; i++)
        content += static_cast<char>((i * 13 + i / 509) % 251);
    ASSERT_TRUE(WriteFileText(Env("TW_HTTP_ROOT_WIN") + "\\scheduled.bin", content));
    std::string url = "http://127.0.0.1:" + Env("TW_HTTP_PORT") + "/scheduled.bin";
    std::string list = "TW\r\n{\r\n\tDNL_LIST\r\n\t{\r\n\t\tDNL\r\n\t\t{\r\n\t\t\tURL_original : |" + url +
                       "|\r\n\t\t\tURL_remote : |" + url + "|\r\n\t\t\tLocalFolder : |" + s_downloads +
                       "\\|\r\n\t\t\tStatus : |6|\r\n\t\t\tID : |0|\r\n\t\t}\r\n\t}\r\n}\r\n";
    ASSERT_TRUE(WriteFileText(s_app + "\\Default.twl", list));
    const std::string schedFile = s_app + "\\TWSched.sch";
    ::DeleteFileA(schedFile.c_str());
    const std::string target = s_downloads + "\\scheduled.bin";

    ProgramProcess app;
    ASSERT_TRUE(StartProcess(app, s_exe, ""));
    DWORD pid = app.pi.dwProcessId;
    HWND hFrame = WaitForMainFrame(pid, kLimitMs);
    ASSERT_NE(nullptr, hFrame);
    HWND hPanels = nullptr;
    ASSERT_TRUE(WaitUntil([&] { return (hPanels = FindPanels(hFrame)) != nullptr; },
                          kLimitMs));
    HWND hPage = ::GetParent(hPanels);
    EXPECT_EQ("Scheduler", WindowText(hPage));
    EXPECT_NE(nullptr, FindChild(hPage, "Orvane_HybridCtrl", kStepsId));
    SaveScreenshot(TW_UI_SHOT_DIR, "page-without-tasks", hFrame);

    // Scheduler > New Action opens the wizard on step 1, whose kind is still to be chosen.
    ::PostMessageA(hFrame, WM_COMMAND, 32901, 0);
    HWND hWizard = WaitForDialog(pid, "New Task Wizard");
    ASSERT_NE(nullptr, hWizard);
    EXPECT_TRUE(WaitForCaption(hWizard, "New Task Wizard: Step 1"));
    EXPECT_FALSE(IsEnabledButton(hWizard, 1009));   // Next
    EXPECT_FALSE(IsEnabledButton(hWizard, 1008));   // Back
    EXPECT_FALSE(::IsWindowVisible(::GetDlgItem(hWizard, 1010)));
    HWND hEditor = ::GetDlgItem(hWizard, kWizardEditorId);
    ASSERT_NE(nullptr, hEditor);
    SaveScreenshot(TW_UI_SHOT_DIR, "wizard-step-1-empty", hWizard);

    // The kind combo has the keyboard: "Perform download" is the sixth kind.
    Key(hEditor, VK_DOWN, 5);
    Settle(hEditor);
    EXPECT_TRUE(WaitUntil([&] { return IsEnabledButton(hWizard, 1009); }, 10000));
    SaveScreenshot(TW_UI_SHOT_DIR, "wizard-step-1-perform-download", hWizard);

    // "Add paused download" (after the section's button and "Add new download") opens the list of paused
    // downloads: the one of the list is there; OK with nothing checked keeps the dialog open.
    Key(hEditor, VK_TAB, 3);
    Key(hEditor, VK_SPACE);
    HWND hPaused = WaitForDialog(pid, "Schedule Paused Downloads");
    ASSERT_NE(nullptr, hPaused);
    SaveScreenshot(TW_UI_SHOT_DIR, "schedule-paused-downloads", hPaused);
    ::PostMessageA(::GetDlgItem(hPaused, IDOK), BM_CLICK, 0, 0);
    HWND hNothing = nullptr;
    EXPECT_TRUE(WaitUntil([&] {
        for (HWND h : TopLevelWindows(pid, "#32770"))
            if (::IsWindowVisible(h) && MessageBoxText(h) == "You didn't select any download to schedule.")
                hNothing = h;
        return hNothing != nullptr;
    }, 10000));
    if (hNothing) {
        ::PostMessageA(hNothing, WM_COMMAND, IDOK, 0);
        EXPECT_TRUE(WaitUntil([&] { return !::IsWindow(hNothing); }, 10000));
    }
    EXPECT_TRUE(::IsWindow(hPaused));
    ::PostMessageA(::GetDlgItem(hPaused, 1008), BM_CLICK, 0, 0);   // Select All
    Settle(hPaused);
    ::PostMessageA(::GetDlgItem(hPaused, IDOK), BM_CLICK, 0, 0);
    ASSERT_TRUE(WaitUntil([&] { return !::IsWindow(hPaused); }, 10000));
    SaveScreenshot(TW_UI_SHOT_DIR, "wizard-step-1-with-download", hWizard);

    // Next: step 2, empty; Back returns to step 1 and is then disabled; Next again, and step 2 goes.
    ::PostMessageA(::GetDlgItem(hWizard, 1009), BM_CLICK, 0, 0);
    EXPECT_TRUE(WaitForCaption(hWizard, "New Task Wizard: Step 2"));
    EXPECT_TRUE(IsEnabledButton(hWizard, 1008));
    EXPECT_FALSE(IsEnabledButton(hWizard, 1009));
    EXPECT_TRUE(::IsWindowVisible(::GetDlgItem(hWizard, 1010)));
    SaveScreenshot(TW_UI_SHOT_DIR, "wizard-step-2", hWizard);
    ::PostMessageA(::GetDlgItem(hWizard, 1008), BM_CLICK, 0, 0);
    EXPECT_TRUE(WaitForCaption(hWizard, "New Task Wizard: Step 1"));
    EXPECT_FALSE(IsEnabledButton(hWizard, 1008));
    ::PostMessageA(::GetDlgItem(hWizard, 1009), BM_CLICK, 0, 0);
    EXPECT_TRUE(WaitForCaption(hWizard, "New Task Wizard: Step 2"));
    ::PostMessageA(::GetDlgItem(hWizard, 1010), BM_CLICK, 0, 0);
    EXPECT_TRUE(WaitForCaption(hWizard, "New Task Wizard: Step 1"));
    EXPECT_TRUE(WaitUntil([&] { return !::IsWindowVisible(::GetDlgItem(hWizard, 1010)); }, 10000));

    // Finish: the task enters the engine and its row is selected.
    ::PostMessageA(::GetDlgItem(hWizard, IDOK), BM_CLICK, 0, 0);
    ASSERT_TRUE(WaitUntil([&] { return !::IsWindow(hWizard); }, 10000));

    // The keyboard is at the new task's name in Task Properties: the regularity combo after it to
    // "Hourly", then the minute combo of its row (after "Add new") to a minute one or two ahead.
    SYSTEMTIME now = {};
    ::GetLocalTime(&now);
    int minute = (now.wMinute + (now.wSecond < 40 ? 1 : 2)) % 60;
    if (minute == 0)
        minute = 1;
    Settle(hPanels);
    SaveScreenshot(TW_UI_SHOT_DIR, "page-after-finish", hFrame);
    Key(hPanels, VK_TAB);
    Key(hPanels, VK_DOWN, 2);
    Settle(hPanels);
    SaveScreenshot(TW_UI_SHOT_DIR, "page-hourly", hFrame);
    Key(hPanels, VK_TAB, 2);
    Key(hPanels, VK_DOWN, minute - 1);
    Settle(hPanels);
    std::printf("hourly at minute %d (now %02d:%02d:%02d)\n", minute, now.wHour, now.wMinute, now.wSecond);

    // The task resumes the download at that minute; it arrives whole.
    EXPECT_TRUE(WaitUntil([&] { return ReadFileText(target) == content; }, 200000, 500)) << "not downloaded";
    SaveScreenshot(TW_UI_SHOT_DIR, "page-with-task", hFrame);
    ASSERT_TRUE(CloseAnswering(app, hFrame));

    std::string saved = ReadFileText(schedFile);
    EXPECT_NE(std::string::npos, saved.find("sName : |Task 1|")) << saved;
    EXPECT_NE(std::string::npos, saved.find("StepType : |5|")) << saved;
    EXPECT_NE(std::string::npos, saved.find("ID : |0|")) << saved;
    EXPECT_NE(std::string::npos, saved.find("eType : |2|")) << saved;
    EXPECT_NE(std::string::npos, saved.find("dwValue : |" + std::to_string(minute) + "|")) << saved;

    // The next start reads the task again (the file is rewritten with it), and removing it empties the file.
    {
        ProgramProcess second;
        ASSERT_TRUE(StartProcess(second, s_exe, ""));
        HWND hFrame2 = WaitForMainFrame(second.pi.dwProcessId, kLimitMs);
        ASSERT_NE(nullptr, hFrame2);
        ASSERT_TRUE(WaitUntil([&] { return FindPanels(hFrame2) != nullptr; },
                              kLimitMs));
        ::DeleteFileA(schedFile.c_str());
        ASSERT_TRUE(CloseAnswering(second, hFrame2));
        EXPECT_NE(std::string::npos, ReadFileText(schedFile).find("sName : |Task 1|"));
    }
    {
        ProgramProcess third;
        ASSERT_TRUE(StartProcess(third, s_exe, ""));
        DWORD pid3 = third.pi.dwProcessId;
        HWND hFrame3 = WaitForMainFrame(pid3, kLimitMs);
        ASSERT_NE(nullptr, hFrame3);
        HWND hPanels3 = nullptr;
        ASSERT_TRUE(WaitUntil([&] {
            return (hPanels3 = FindChild(hFrame3, "Orvane_HybridCtrl", kPanelsId)) != nullptr;
        }, kLimitMs));
        SaveScreenshot(TW_UI_SHOT_DIR, "page-after-restart", hFrame3);
        // Scheduler > Delete Action on the selected row; the question is answered Yes.
        ::PostMessageA(hFrame3, WM_COMMAND, 32951, 0);
        HWND hQuestion = nullptr;
        EXPECT_TRUE(WaitUntil([&] {
            for (HWND h : TopLevelWindows(pid3, "#32770"))
                if (::IsWindowVisible(h) && ::GetDlgItem(h, 1015) &&
                    WindowText(::GetDlgItem(h, 1015)) == "Do you want to remove the task?")
                    hQuestion = h;
            return hQuestion != nullptr;
        }, 10000));
        if (hQuestion) {
            SaveScreenshot(TW_UI_SHOT_DIR, "remove-task-question", hQuestion);
            ::PostMessageA(hQuestion, WM_COMMAND, IDYES, 0);
            EXPECT_TRUE(WaitUntil([&] { return !::IsWindow(hQuestion); }, 10000));
        }
        Settle(hPanels3);
        ASSERT_TRUE(CloseAnswering(third, hFrame3));
        std::string after = ReadFileText(schedFile);
        EXPECT_NE(std::string::npos, after.find("SCHEDULER")) << after;
        EXPECT_EQ(std::string::npos, after.find("SCH_ACTION")) << after;
    }
}

}  // namespace
