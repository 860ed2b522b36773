// The Auto Turn Off prompt as a user meets it: its text names the actions, its caption counts down, "Do it"
// or the end of the countdown runs exactly one branch and "Cancel" none. The system's exit call and the
// dial-up engine are recording stand-ins: nothing here can end the session.
#include <winsock2.h>
#include <windows.h>

#include <gtest/gtest.h>

#include <mutex>
#include <vector>

#include "DownloaderTestSupport.h"
#include "PromptTestSupport.h"
#include "ThreadWindows.h"
#include "classlib/WinApp.h"
#include "core/Engine.h"
#include "core/ServiceIds.h"
#include "core/ServiceRegistry.h"
#include "core/Settings.h"
#include "core/SettingsStore.h"
#include "core/SystemUtils.h"
#include "engine/IDialUpEngine.h"
#include "core/registry/TestRegistryRoot.h"
#include "resources/resource.h"
#include "ui/AutoTurnOffDlg.h"
#include "ui/TimedPromptDlg.h"
#include "support/RecordingDialEngine.h"

using namespace prompt_test;
using namespace tray_test;

CWinApp g_app("UiTrayPopupsTest");

namespace {

const char kText[] = "All the downloads are finished. Tarnwick is going to do the auto turn off: ";

std::vector<UINT> g_exitCalls;
// Set by the test that checks what is on disk when the exit call comes.
std::function<void()> g_onExit;

BOOL RecordExit(UINT uFlags, DWORD)
{
    g_exitCalls.push_back(uFlags);
    // The hook runs inside the call, so it sees files and registry as they are at the moment the
    // session would end.
    if (g_onExit)
        g_onExit();
    return TRUE;
}


// The application's main window: counts the close requests it is sent.
class CMainStandIn
{
public:
    CMainStandIn()
    {
        WNDCLASSA wc = {};
        wc.lpfnWndProc = &Proc;
        wc.hInstance = ::GetModuleHandleA(nullptr);
        wc.lpszClassName = "TurnOffMainStandIn";
        ::RegisterClassA(&wc);
        // A second instance registers the same class name again; that call fails without effect
        // and the class already registered serves here.
        m_wnd.Attach(::CreateWindowExA(0, wc.lpszClassName, "", WS_OVERLAPPED, 0, 0, 10, 10, nullptr, nullptr,
                                       wc.hInstance, nullptr));
        // The window procedure is static and knows no object, so the count is static too and
        // starts again with each instance. Two instances alive at once would share it.
        s_closes = 0;
        g_app.m_pMainWnd = &m_wnd;
    }
    ~CMainStandIn()
    {
        // The application's pointer is cleared before the window goes, so nothing can reach a
        // destroyed window through it.
        g_app.m_pMainWnd = nullptr;
        ::DestroyWindow(m_wnd.Detach());
    }
    static int s_closes;

private:
    static LRESULT CALLBACK Proc(HWND h, UINT m, WPARAM w, LPARAM l)
    {
        if (m == WM_CLOSE) {
            ++s_closes;
            // Returning here keeps the message from DefWindowProcA, which would destroy the window
            // at the first close request.
            return 0;
        }
        return ::DefWindowProcA(h, m, w, l);
    }
    CWnd m_wnd;
};
int CMainStandIn::s_closes = 0;

class AutoTurnOffTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // An interval of nearly 25 days in milliseconds keeps the countdown from moving by itself;
        // the countdown test sends its own WM_TIMER messages.
        CTimedPromptDlg::SetTickInterval(0x7FFFFFF0);
        g_exitCalls.clear();
        g_onExit = nullptr;
        m_previousExit = SetExitWindowsHandler(&RecordExit);
        m_previousRegistry = CServiceRegistry::ReplaceInstance(&m_registry);
        m_dialer = new CRecordingDialEngine;
        ASSERT_TRUE(m_dialer->CreateThread(CREATE_SUSPENDED));
        ASSERT_TRUE(m_registry.RegisterService(SID_DialUpEngine, m_dialer->GetEngineFace()));
    }
    void TearDown() override
    {
        // The service is withdrawn first, so no one can look up the engine while it is stopping.
        // Its thread then gets up to ten seconds to end before the reference is given up.
        m_registry.UnregisterService(SID_DialUpEngine);
        m_dialer->Stop();
        ::WaitForSingleObject(m_dialer->m_hThread, 10000);
        m_dialer->Release();
        CServiceRegistry::ReplaceInstance(m_previousRegistry);
        SetExitWindowsHandler(m_previousExit);
        CTimedPromptDlg::SetTickInterval(1000);
        g_onExit = nullptr;
    }
    // Runs the prompt for the flags, answered by the steps; the main window's close requests are counted
    // once the prompt has gone.
    void RunPrompt(DWORD flags, std::vector<UserStep> steps)
    {
        // The dialog lives inside the lambda and is gone when the call returns. A nonzero result
        // means the prompt closed before the script was through.
        int left = RunAnswered([&] {
            CAutoTurnOffDlg dlg(flags);
            dlg.DoModal();
        }, std::move(steps));
        EXPECT_EQ(0, left) << "steps left for flags " << flags;
        // A posted close request arrives with the next messages.
        PumpUntil([] { return false; }, 100);
    }

    CServiceRegistry m_registry;
    CServiceRegistry* m_previousRegistry = nullptr;
    PFN_EXITWINDOWS m_previousExit = nullptr;
    CRecordingDialEngine* m_dialer = nullptr;
};

// A step that returns false is tried again later, which covers the time until the dialog exists.
// The id is captured by value because the step runs after this function has returned.
UserStep ClickStep(int id)
{
    return [id](HWND) {
        HWND dlg = FindThreadWindow("Auto Turn Off");
        if (!dlg)
            return false;
        Click(dlg, id);
        return true;
    };
}

// Drops modifiers such as EWX_FORCE: EWX_POWEROFF | EWX_FORCE is 8 | 4 = 12 and comes out as 8.
// EWX_LOGOFF is 0, so a log-off is recognised by none of the other bits being set.
UINT ExitKind(UINT flags) { return flags & (EWX_LOGOFF | EWX_SHUTDOWN | EWX_REBOOT | EWX_POWEROFF); }

}  // namespace

// Or-ing flags keeps no order, so the sequence of names is FormatText's own: hang up | exit still
// reads "exit tarnwick, hang up.". The value 31 sets all five bits.
TEST(AutoTurnOffText, NamesTheSetActionsInTheirOwnOrderInLowerCase)
{
    struct Case
    {
        DWORD flags;
        const char* names;
    } cases[] = {
        {TurnOffExit, "exit tarnwick."},
        {TurnOffHangUp | TurnOffExit, "exit tarnwick, hang up."},
        {TurnOffShutDown | TurnOffHangUp, "hang up, shut down."},
        {TurnOffRestart | TurnOffLogOff, "log off, restart."},
        {31, "exit tarnwick, hang up, shut down, log off, restart."},
    };
    for (const Case& c : cases)
        EXPECT_EQ(std::string(kText) + c.names, std::string(CAutoTurnOffDlg::FormatText(c.flags).GetString()))
            << c.flags;
}

// Shutting down wins over the four other flags, restarting over hang up and exit, logging off over
// exit. Without one of these, hang up and exit form a single branch that does both.
TEST_F(AutoTurnOffTest, DoItRunsExactlyOneBranchOfTheFlags)
{
    struct Case
    {
        DWORD flags;
        bool exits;
        UINT exitKind;
        size_t hangUps;
        int closes;
    } cases[] = {
        {TurnOffHangUp | TurnOffExit, false, 0, 1, 1},
        {TurnOffExit, false, 0, 0, 1},
        {TurnOffHangUp, false, 0, 1, 0},
        {TurnOffShutDown | TurnOffExit, true, EWX_POWEROFF, 0, 0},
        {TurnOffShutDown | TurnOffRestart | TurnOffLogOff | TurnOffHangUp, true, EWX_POWEROFF, 0, 0},
        {TurnOffRestart | TurnOffHangUp | TurnOffExit, true, EWX_REBOOT, 0, 0},
        {TurnOffLogOff | TurnOffExit, true, EWX_LOGOFF, 0, 0},
    };
    ASSERT_TRUE(IsWindowsNT5OrLater());
    // The dialer serves all the cases and its list keeps growing, whereas exit calls and closes
    // start again for each case. Hang-ups are therefore checked against a running total: 1 after
    // the first case, still 1 after the second, 2 after the third.
    size_t hangUpsBefore = 0;
    for (const Case& c : cases) {
        CMainStandIn main;
        g_exitCalls.clear();
        std::string shown;
        RunPrompt(c.flags, {[&](HWND) {
                                HWND dlg = FindThreadWindow("Auto Turn Off");
                                if (!dlg)
                                    return false;
                                // The text has to be read in a step of its own, because the dialog
                                // is gone once OK has been clicked.
                                shown = ItemText(dlg, IDC_TURNOFF_TEXT);
                                return true;
                            },
                            ClickStep(IDOK)});
        EXPECT_EQ(std::string(CAutoTurnOffDlg::FormatText(c.flags).GetString()), shown);
        if (c.exits) {
            ASSERT_EQ(1u, g_exitCalls.size()) << c.flags;
            EXPECT_EQ(c.exitKind, ExitKind(g_exitCalls[0])) << c.flags;
            // Shutting down and restarting force the programs closed; logging off does not.
            EXPECT_EQ(c.exitKind != EWX_LOGOFF, (g_exitCalls[0] & EWX_FORCE) != 0) << c.flags;
        } else {
            EXPECT_TRUE(g_exitCalls.empty()) << c.flags;
        }
        std::vector<BOOL> hangUps = m_dialer->HangUps();
        ASSERT_EQ(hangUpsBefore + c.hangUps, hangUps.size()) << c.flags;
        if (c.hangUps)
            EXPECT_TRUE(hangUps.back()) << "the hang-up is waited for";
        hangUpsBefore = hangUps.size();
        EXPECT_EQ(c.closes, CMainStandIn::s_closes) << c.flags;
    }
}

TEST_F(AutoTurnOffTest, CancelRunsNoBranch)
{
    // The casts give both elements one type, without which the braced list could not be deduced.
    for (DWORD flags : {DWORD(TurnOffHangUp | TurnOffExit), DWORD(TurnOffShutDown)}) {
        CMainStandIn main;
        RunPrompt(flags, {ClickStep(IDCANCEL)});
        EXPECT_TRUE(g_exitCalls.empty());
        EXPECT_TRUE(m_dialer->HangUps().empty());
        EXPECT_EQ(0, CMainStandIn::s_closes);
    }
}

TEST_F(AutoTurnOffTest, TheCaptionCountsDownFrom60AndTheLastTickRunsTheBranch)
{
    CMainStandIn main;
    std::vector<std::string> captions;
    int ticks = 0;
    RunPrompt(TurnOffHangUp | TurnOffExit,
              {[](HWND) {
                   HWND dlg = FindThreadWindow("Auto Turn Off");
                   if (dlg)
                       SaveWindowShot(dlg, "auto-turn-off-prompt");
                   return dlg != nullptr;
               }, [&](HWND) {
                   HWND dlg = FindThreadWindow("Auto Turn Off");
                   if (!dlg)
                       return false;
                   // The caption is saved before its tick is sent, so round n reads 61 - n
                   // seconds: 60 in the first and 2 in the 59th. The tick sent at 2 is the last
                   // one needed; the prompt does not wait to show 1.
                   captions.push_back(Caption(dlg));
                   ++ticks;
                   ::SendMessageA(dlg, WM_TIMER, CountdownTimerId, 0);
                   return ticks == 59;
               }});
    // Guards the indexing below, and stops the test if the prompt closed after a tick or two.
    ASSERT_GE(captions.size(), 3u);
    EXPECT_EQ("Auto Turn Off (60 sec. to close)", captions[0]);
    EXPECT_EQ("Auto Turn Off (59 sec. to close)", captions[1]);
    EXPECT_EQ("Auto Turn Off (2 sec. to close)", captions.back());
    EXPECT_EQ(59, ticks);
    EXPECT_EQ(1u, m_dialer->HangUps().size());
    EXPECT_EQ(1, CMainStandIn::s_closes);
}

TEST(AutoTurnOffSave, TheListAndTheSettingsAreOnDiskBeforeTheComputerIsShutDown)
{
    // A settings root of the test's own: the save writes every setting.
    CTestRegistryRoot root;
    std::string folder = ScratchFolder("turnoff-save");
    std::string list = folder + "list.twl";
    CTestDownloader downloader(list);
    ASSERT_TRUE(downloader.IsStarted());
    const std::string url = HttpUrl("turnoff-kept.bin");
    ASSERT_TRUE(downloader->AddURL(url.c_str(), TRUE));
    ASSERT_TRUE(WaitUntil([&] { return downloader->GetCount() == 1; }, 20000));
    ::DeleteFileA(list.c_str());
    // Differs from the 0 that storedAtExit starts with, so a value that was not written cannot
    // pass. The list file was deleted just before for the same reason: what is found later must
    // come from the turn-off.
    SetAutoTurnOff(5);

    std::string listAtExit;
    DWORD storedAtExit = 0;
    g_exitCalls.clear();
    g_onExit = [&] {
        listAtExit = ReadText(list);
        // RegGetValueA reads the buffer size from this variable and writes the stored size back to
        // it.
        DWORD size = sizeof storedAtExit;
        ::RegGetValueA(HKEY_CURRENT_USER, root.Path(), "dwAutoTurnOff", RRF_RT_REG_DWORD, nullptr, &storedAtExit,
                       &size);
    };
    // This test runs without the fixture, so it installs and restores the exit handler itself.
    // Without the handler RunTurnOff would reach the real exit call.
    PFN_EXITWINDOWS previous = SetExitWindowsHandler(&RecordExit);
    CAutoTurnOffDlg::RunTurnOff(TurnOffShutDown);
    SetExitWindowsHandler(previous);
    // The hook refers to local variables of this test and must not outlive them.
    g_onExit = nullptr;
    ASSERT_EQ(1u, g_exitCalls.size());
    EXPECT_NE(std::string::npos, listAtExit.find("turnoff-kept.bin")) << listAtExit;
    EXPECT_EQ(5u, storedAtExit);
    SetAutoTurnOff(0);
    downloader.Stop();
}
