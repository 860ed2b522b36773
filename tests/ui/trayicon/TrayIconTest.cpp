// The notification-area icon as the shell sees it (every call recorded by a fake in place of the shell) and
// as its owner window meets it.
#include <gtest/gtest.h>

#include <windows.h>
#include <shellapi.h>

#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "resources/resource.h"
#include "support/EngineTestSupport.h"
#include "ui/ShellNotifyIcon.h"
#include "ui/TrayIcon.h"

namespace {

// Calls meant for the shell are copied into a shared list, and the tests compare that list with
// what the tray icon should have sent. RecordNotifyIcon appends one Call per notification and
// Calls hands out a snapshot, both under g_mutex, because the icon's worker can record while a
// test reads. The fixture installs the recorder before it creates a CTrayIcon and destroys the
// icon before it puts the previous handler back. Tests wait by polling the list, or by pumping
// messages where the owner window itself has to react.
struct Call {
    DWORD message;
    DWORD cbSize;
    HWND hWnd;
    UINT uID;
    UINT uFlags;
    UINT uCallbackMessage;
    HICON hIcon;
    std::string tip;
};

std::mutex g_mutex;
std::vector<Call> g_calls;

// The structure belongs to the caller, so its fields are copied while the call lasts; szTip is
// taken up to its terminator. Returning TRUE reports success for every message, so no test here
// takes the path of a failed add.
BOOL RecordNotifyIcon(DWORD message, NOTIFYICONDATAA* p)
{
    std::lock_guard<std::mutex> lock(g_mutex);
    g_calls.push_back({ message, p->cbSize, p->hWnd, p->uID, p->uFlags, p->uCallbackMessage, p->hIcon, p->szTip });
    return TRUE;
}

// The copy is complete before the lock is released, so callers can index and iterate it while more
// calls are being recorded.
std::vector<Call> Calls()
{
    std::lock_guard<std::mutex> lock(g_mutex);
    return g_calls;
}

HICON Icon(int id)
{
    // With LR_SHARED, loading the same resource again at the same size gives the same handle. That
    // is what lets the tests compare icons by handle, and it also means the handle must not be
    // destroyed.
    return static_cast<HICON>(::LoadImageA(::GetModuleHandleA(nullptr), MAKEINTRESOURCEA(id), IMAGE_ICON,
                                           ::GetSystemMetrics(SM_CXSMICON), ::GetSystemMetrics(SM_CYSMICON),
                                           LR_SHARED));
}

// Waits for the condition while the owner's messages are handled (posted small icons, restore commands).
bool WaitPumping(const std::function<bool()>& condition, DWORD timeoutMs = 15000)
{
    // Messages posted to a window are handled by the thread that created it, here the test's own,
    // so a plain wait would leave them lying. The whole queue is drained before each look at the
    // condition.
    return WaitUntil([&] {
        MSG msg;
        while (::PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
            ::TranslateMessage(&msg);
            ::DispatchMessageA(&msg);
        }
        return condition();
    }, timeoutMs);
}

// Icon lists end with -1; a one-icon list is a still icon.
const int kIdle[] = { IDI_TRAY_IDLE, -1 };
const int kAnimation[] = { IDI_TRAY_ANIM1, IDI_TRAY_ANIM2, IDI_TRAY_ANIM3, IDI_TRAY_ANIM4, IDI_TRAY_ANIM5,
                           IDI_TRAY_IDLE, IDI_TRAY_ANIM6, IDI_TRAY_ANIM7, IDI_TRAY_ANIM8, IDI_TRAY_ANIM9,
                           IDI_TRAY_ANIM10, -1 };
// Leaves out the closing -1, so that index % 11 gives the place in the list: frame 11 is
// IDI_TRAY_ANIM1 again.
const int kAnimationLength = 11;

class TrayIconTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        {
            // The list is global and outlives a test, so leftovers from the one before would shift
            // every index checked.
            std::lock_guard<std::mutex> lock(g_mutex);
            g_calls.clear();
        }
        m_pfnPrevious = SetShellNotifyIconHandler(RecordNotifyIcon);
        m_hOwner = ::CreateWindowExA(0, "STATIC", "Tray owner", WS_OVERLAPPEDWINDOW, 40, 40, 300, 200, nullptr,
                                     nullptr, ::GetModuleHandleA(nullptr), nullptr);
        ASSERT_NE(m_hOwner, nullptr);
    }
    void TearDown() override
    {
        // The icon goes first: removing a shown icon sends NIM_DELETE with the owner's handle,
        // which must still reach the recorder and not the previous handler.
        m_pTray.reset();
        ::DestroyWindow(m_hOwner);
        SetShellNotifyIconHandler(m_pfnPrevious);
    }
    // Built at first use, so a test that creates its own icon on m_hOwner has no second one
    // recording beside it.
    CTrayIcon& Tray()
    {
        if (!m_pTray)
            m_pTray.reset(new CTrayIcon(m_hOwner));
        return *m_pTray;
    }
    bool HasCallWithTip(const char* tip)
    {
        for (const Call& c : Calls())
            if (c.tip == tip)
                return true;
        return false;
    }

    HWND m_hOwner = nullptr;
    std::unique_ptr<CTrayIcon> m_pTray;
    PFN_SHELLNOTIFYICON m_pfnPrevious = nullptr;
};

TEST_F(TrayIconTest, AddsTheRecordOnceThenModifiesItOnlyForANewTip)
{
    Tray().SetIcons(kIdle);
    Tray().SetTip("Tarnwick");
    Tray().Show(TRUE);
    // Read without waiting: the add has to be made by Show itself, not by a later step of the
    // worker.
    std::vector<Call> calls = Calls();
    ASSERT_EQ(calls.size(), 1u) << "showing adds the icon at once";
    EXPECT_EQ(calls[0].message, static_cast<DWORD>(NIM_ADD));
    EXPECT_EQ(calls[0].cbSize, 488u);
    EXPECT_EQ(calls[0].hWnd, m_hOwner);
    EXPECT_EQ(calls[0].uID, 1104u);
    EXPECT_EQ(calls[0].uFlags, static_cast<UINT>(NIF_MESSAGE | NIF_ICON | NIF_TIP));
    EXPECT_EQ(calls[0].uCallbackMessage, static_cast<UINT>(WM_USER + 1));
    EXPECT_EQ(calls[0].hIcon, Icon(IDI_TRAY_IDLE));
    EXPECT_EQ(calls[0].tip, "Tarnwick");

    Tray().SetTip("2 downloads");
    // Tips are sent some time after SetTip returns. Without this wait the next tip could replace
    // this one before it was sent, and the count of three below would not hold.
    ASSERT_TRUE(WaitUntil([&] { return HasCallWithTip("2 downloads"); }));
    Tray().SetTip("1 downloads");
    ASSERT_TRUE(WaitUntil([&] { return HasCallWithTip("1 downloads"); }));
    Tray().SetTip("1 downloads");  // unchanged: nothing to send

    // Many steps ran meanwhile; a still icon sent nothing but the two new tips.
    calls = Calls();
    ASSERT_EQ(calls.size(), 3u);
    for (size_t i = 1; i < calls.size(); i++) {
        EXPECT_EQ(calls[i].message, static_cast<DWORD>(NIM_MODIFY));
        EXPECT_EQ(calls[i].hIcon, Icon(IDI_TRAY_IDLE));
        EXPECT_EQ(calls[i].uID, 1104u);
    }
    EXPECT_EQ(calls[1].tip, "2 downloads");
    EXPECT_EQ(calls[2].tip, "1 downloads");
}

TEST_F(TrayIconTest, AnimationShowsEachIconInTurnAndStopsAtTheStillIcon)
{
    Tray().SetIcons(kAnimation);
    Tray().Show(TRUE);
    // 11 + 3 = 14 frames, so indices 11 to 13 show that the list starts again from its first icon.
    const size_t frames = kAnimationLength + 3;  // once round and into the second round
    ASSERT_TRUE(WaitUntil([&] { return Calls().size() >= frames; }));

    // Every call recorded before SetIcons returns is a frame of the animation, every later one is made
    // from the new list (both run under the icon lock).
    Tray().SetIcons(kIdle);
    // Splits the record: indices below this belong to the animation, those from here on to the
    // still icon.
    const size_t switched = Calls().size();
    // The still icon must have gone out before the tip changes, or one call could carry both
    // changes and the total would be one short.
    ASSERT_TRUE(WaitUntil([&] { return Calls().size() > switched; }));
    Tray().SetTip("done");
    ASSERT_TRUE(WaitUntil([&] { return HasCallWithTip("done"); }));

    std::vector<Call> calls = Calls();
    EXPECT_EQ(calls[0].message, static_cast<DWORD>(NIM_ADD));
    for (size_t i = 0; i < switched; i++) {
        // Checks that no icon is skipped or repeated: frame 13 must be kAnimation[13 % 11], which
        // is kAnimation[2].
        EXPECT_EQ(calls[i].hIcon, Icon(kAnimation[i % kAnimationLength])) << "frame " << i;
        if (i > 0)
            EXPECT_EQ(calls[i].message, static_cast<DWORD>(NIM_MODIFY)) << "frame " << i;
    }
    // After the switch: the still icon, then only the new tip.
    ASSERT_EQ(calls.size(), switched + 2);
    EXPECT_EQ(calls[switched].hIcon, Icon(IDI_TRAY_IDLE));
    EXPECT_EQ(calls[switched + 1].hIcon, Icon(IDI_TRAY_IDLE));
    EXPECT_EQ(calls[switched + 1].tip, "done");
}

TEST_F(TrayIconTest, HidingAndStoppingDeleteTheRecord)
{
    Tray().SetIcons(kIdle);
    Tray().Show(FALSE);  // unchanged: never shown
    Tray().Show(TRUE);
    Tray().Show(FALSE);
    Tray().Show(TRUE);
    m_pTray.reset();  // stops the worker and removes the icon

    std::vector<Call> calls = Calls();
    // The first Show(FALSE) leaves no entry, and the last NIM_DELETE comes from destroying the
    // icon while it is shown.
    const DWORD expected[] = { NIM_ADD, NIM_DELETE, NIM_ADD, NIM_DELETE };
    ASSERT_EQ(calls.size(), 4u);
    for (size_t i = 0; i < calls.size(); i++) {
        EXPECT_EQ(calls[i].message, expected[i]) << i;
        EXPECT_EQ(calls[i].hWnd, m_hOwner);
        EXPECT_EQ(calls[i].uID, 1104u);
        EXPECT_EQ(calls[i].cbSize, 488u);
    }
}

TEST_F(TrayIconTest, AnIconNeverShownIsNeverAddedNorDeleted)
{
    Tray().SetIcons(kAnimation);
    Tray().SetWindowIconToo(TRUE);
    // The steps run while hidden: the owner's small icon follows them.
    ASSERT_TRUE(WaitPumping([&] {
        // Seeing the third icon proves that the steps went on past the first. A later step
        // replaces it, so a poll that misses it can still catch it on another round.
        return reinterpret_cast<HICON>(::SendMessageA(m_hOwner, WM_GETICON, ICON_SMALL, 0)) ==
               Icon(kAnimation[2]);
    }));
    m_pTray.reset();
    EXPECT_TRUE(Calls().empty());
}

TEST_F(TrayIconTest, ShowingAfterHiddenStepsAddsTheIcon)
{
    Tray().SetIcons(kIdle);
    Tray().SetTip("Tarnwick");
    // A hidden icon makes no shell call to wait for, so the owner's small icon serves as the sign
    // that a step has run.
    Tray().SetWindowIconToo(TRUE);
    ASSERT_TRUE(WaitPumping([&] {
        return reinterpret_cast<HICON>(::SendMessageA(m_hOwner, WM_GETICON, ICON_SMALL, 0)) ==
               Icon(IDI_TRAY_IDLE);
    })) << "a step ran while the icon was hidden";
    Tray().Show(TRUE);
    std::vector<Call> calls = Calls();
    // Steps taken while hidden must not count as the add: Show still has to send NIM_ADD, carrying
    // the current icon and tip.
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(calls[0].message, static_cast<DWORD>(NIM_ADD));
    EXPECT_EQ(calls[0].hIcon, Icon(IDI_TRAY_IDLE));
    EXPECT_EQ(calls[0].tip, "Tarnwick");
}

TEST_F(TrayIconTest, TipIsCutToWhatTheRecordHolds)
{
    // szTip has 128 bytes, which is 127 characters and the terminator. Lengths 126 and 127
    // therefore pass whole, while 128 and 300 both come out as 127.
    const size_t lengths[] = { 0, 1, 126, 127, 128, 300 };
    for (size_t length : lengths) {
        {
            std::lock_guard<std::mutex> lock(g_mutex);
            // The previous round's icon records its removal when it leaves scope, so the list is
            // emptied here to make calls[0] this round's add.
            g_calls.clear();
        }
        std::string tip;
        for (size_t i = 0; i < length; i++)
            tip += static_cast<char>('a' + i % 26);
        CTrayIcon tray(m_hOwner);
        tray.SetIcons(kIdle);
        tray.SetTip(tip.c_str());
        tray.Show(TRUE);
        std::vector<Call> calls = Calls();
        ASSERT_FALSE(calls.empty());
        // substr returns the whole string when it is shorter than 127, so the short and empty tips
        // go through the same check.
        EXPECT_EQ(calls[0].tip, tip.substr(0, 127)) << length;
    }
}

// The owner's state, what the tray is told and what the owner is afterwards.
TEST_F(TrayIconTest, OwnerIsRestoredOrHiddenAsMinimiseToTraySays)
{
    enum Action { DoubleClick, PositionChanged };
    // The first three members are the starting state and the event; visible and iconic are what
    // the owner must be afterwards.
    struct Case { bool minimizeToTray; bool hidden; Action action; bool visible; bool iconic; };
    const Case cases[] = {
        { true, true, DoubleClick, true, false },       // from the tray back to the screen
        { false, true, DoubleClick, false, true },      // minimise-to-tray off: the owner stays as it is
        { false, false, DoubleClick, true, true },      // minimised but visible: nothing
        { true, false, DoubleClick, true, true },       // only a hidden owner comes back
        { true, false, PositionChanged, false, true },  // minimised: hidden into the tray
        { false, false, PositionChanged, true, true },
    };
    Tray().SetIcons(kIdle);
    Tray().Show(TRUE);
    for (const Case& c : cases) {
        ::ShowWindow(m_hOwner, SW_SHOWNORMAL);
        ::ShowWindow(m_hOwner, SW_MINIMIZE);
        if (c.hidden)
            ::ShowWindow(m_hOwner, SW_HIDE);
        // The ! turns a BOOL, which may be any nonzero value, into a bool that can be compared.
        // Hiding a minimised window leaves it minimised, so IsIconic holds in both starting
        // states.
        ASSERT_TRUE(WaitPumping([&] { return ::IsIconic(m_hOwner) && !::IsWindowVisible(m_hOwner) == c.hidden; }));
        Tray().SetMinimizeToTray(c.minimizeToTray ? TRUE : FALSE);
        if (c.action == DoubleClick)
            Tray().HandleMessage(WM_USER + 1, 1104, WM_LBUTTONDBLCLK);
        else
            Tray().HandleMessage(WM_WINDOWPOSCHANGED, 0, 0);
        EXPECT_TRUE(WaitPumping([&] {
            // The queue is emptied once before this is first evaluated. A case that expects no
            // change would therefore still notice a command posted by HandleMessage.
            return !::IsWindowVisible(m_hOwner) == !c.visible && !::IsIconic(m_hOwner) == !c.iconic;
        }, 5000)) << "case " << (&c - cases);
    }
}

}  // namespace
