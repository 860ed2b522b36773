// The edit element driven by keys (with the keyboard state set for Shift and Ctrl), the mouse and its
// commands: selection, deletion, typing over a selection, the password look, the caret timer.
#include <gtest/gtest.h>

#include "uikit/EditElement.h"
#include "uikit/EditMenuHost.h"
#include "uikit/HybridCtrl.h"
#include "uikit/HybridElements.h"
#include "uikit/ITextStyle.h"
#include "uikit/support/HybridTestSupport.h"

namespace
{
// Each test gets a fresh control holding one edit with id 3 and the text "hello world", which is
// the current item of a focused control. Key drives it like a user would, and spy records the
// notifications it sends to its parent.
class CEditFixture : public ::testing::Test
{
protected:
    void SetUp() override
    {
        PrintMarkup(&spy.Ctrl(), "E(%t%I%r)", "hello world", 3, &edit);
        spy.Settle();
        spy.Ctrl().SetFocus();
        IHybridItem* item = nullptr;
        edit->GetItem(&item);
        spy.Ctrl().SetCurrentItem(item, true);
        item->Release();
        // Drops whatever the set-up itself notified, so that the counts in a test start at zero.
        spy.Clear();
    }
    void TearDown() override
    {
        // The keyboard state belongs to the thread and not to the window, so a modifier left down
        // would carry over into the next test.
        for (int vk : {VK_SHIFT, VK_CONTROL})
            SetKey(vk, false);
        edit->Release();
    }
    // A modifier of 0 means none. Otherwise it is held only around this one key, and only as
    // keyboard state: it is not pressed as a key of its own and so adds no notification to the
    // counts.
    void Key(UINT vk, int modifier = 0)
    {
        if (modifier)
            SetKey(modifier, true);
        PressKey(spy.Ctrl(), vk);
        if (modifier)
            SetKey(modifier, false);
    }
    // The cast is unchecked and holds only as long as the markup letter E creates a CEditElement.
    CEditElement* Edit() { return static_cast<CEditElement*>(edit); }

    CSpyParent spy{300, 100};
    IEditElement* edit = nullptr;
};
}

TEST_F(CEditFixture, ShiftHomeThenDeleteRemovesEverythingBeforeTheCaret)
{
    Key(VK_END);
    for (int i = 0; i < 5; i++)
        Key(VK_LEFT);
    // The text has 11 characters, so End gives 11 and five steps left give 6, just before the "w".
    EXPECT_EQ(6, Edit()->GetCaret());
    Key(VK_HOME, VK_SHIFT);
    EXPECT_TRUE(Edit()->HasSelection());
    Key(VK_DELETE);
    EXPECT_STREQ("world", edit->GetText());
    EXPECT_EQ(0, Edit()->GetCaret());
    EXPECT_EQ(8, spy.Count(NotifyEditKey));   // End, 5 x Left, Shift+Home, Delete
    EXPECT_EQ(3, spy.LastId(NotifyEditKey));
}

TEST_F(CEditFixture, BackspaceAtTheStartIsNotHandledAndSendsNothing)
{
    Key(VK_HOME);
    // Home is a handled key and notifies too, so it has to be cleared before Backspace is counted.
    spy.Clear();
    Key(VK_BACK);
    EXPECT_STREQ("hello world", edit->GetText());
    EXPECT_EQ(0, spy.Count(NotifyEditKey));
    Key(VK_END);
    Key(VK_BACK);
    EXPECT_STREQ("hello worl", edit->GetText());
}

TEST_F(CEditFixture, TypingReplacesTheSelectionAndCtrlLettersAreHandled)
{
    edit->DoCommand(EditSelectAll);
    // Key takes virtual key codes, so 'X' without Shift types a small x; the capital comes from
    // the Shift state.
    Key('X');
    EXPECT_STREQ("x", edit->GetText());
    Key('Y', VK_SHIFT);
    EXPECT_STREQ("xY", edit->GetText());
    spy.Clear();
    Key('A', VK_CONTROL);   // handled, does nothing
    EXPECT_STREQ("xY", edit->GetText());
    // The notification reports a handled key, not a changed text, so it comes although the text
    // stayed "xY".
    EXPECT_EQ(1, spy.Count(NotifyEditKey));
    // Copy and paste through the clipboard.
    edit->DoCommand(EditSelectAll);
    Key('C', VK_CONTROL);
    // End drops the selection. With it still there, the paste would replace "xY" with itself
    // instead of appending.
    Key(VK_END);
    Key('V', VK_CONTROL);
    EXPECT_STREQ("xYxY", edit->GetText());
    EXPECT_FALSE(edit->CanDoCommand(EditCopy));
    EXPECT_TRUE(edit->CanDoCommand(EditPaste));
    EXPECT_FALSE(edit->CanDoCommand(5));
}

TEST_F(CEditFixture, SetTextMovesTheCaretAndKeepsTheSelectionInsideTheText)
{
    edit->DoCommand(EditSelectAll);
    // The selection ran from 0 to 11 and has to be cut to 3 here, or the Delete below would work
    // past the end of the text.
    edit->SetText("abc");
    EXPECT_EQ(3, Edit()->GetCaret());
    Key(VK_DELETE);   // the kept selection now covers the whole new text
    EXPECT_STREQ("", edit->GetText());
}

TEST_F(CEditFixture, APasswordShowsStarsAndMeasuresOnThem)
{
    IEditElement* password = nullptr;
    // The letter i is narrow in a proportional font, so a caret measured on the real text instead
    // of the stars would tend to land elsewhere.
    PrintMarkup(&spy.Ctrl(), "E(%t%S%r)", "iiii", StyleAlternate, &password);
    spy.Settle();
    IHybridItem* item = nullptr;
    password->GetItem(&item);
    RECT rc = ItemRect(item);
    HDC dc = ::GetDC(spy.Ctrl().m_hWnd);
    // The stars must be measured in the font the edit draws with, or the click below would miss
    // the gap after the second one.
    HGDIOBJ old = ::SelectObject(dc, spy.Ctrl().GetBuiltinStyle(1)->GetFont());
    SIZE star = {};
    ::GetTextExtentPoint32A(dc, "**", 2, &star);
    ::SelectObject(dc, old);
    ::ReleaseDC(spy.Ctrl().m_hWnd, dc);
    // A click two stars in puts the caret after the second character.
    spy.Ctrl().SetCurrentItem(item, true);
    // The 3 pixels allow for the space between the item's left edge and its first star.
    POINT pt = {rc.left + 3 + star.cx, (rc.top + rc.bottom) / 2};
    ::SendMessageA(spy.Ctrl().m_hWnd, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(pt.x, pt.y));
    ::SendMessageA(spy.Ctrl().m_hWnd, WM_LBUTTONUP, 0, MAKELPARAM(pt.x, pt.y));
    EXPECT_EQ(2, static_cast<CEditElement*>(password)->GetCaret());
    EXPECT_STREQ("iiii", password->GetText());
    item->Release();
    password->Release();
}

TEST_F(CEditFixture, DoubleClickSelectsTheWordWithoutTheBlank)
{
    IHybridItem* item = nullptr;
    edit->GetItem(&item);
    RECT rc = ItemRect(item);
    item->Release();
    int y = (rc.top + rc.bottom) / 2;
    ::SendMessageA(spy.Ctrl().m_hWnd, WM_LBUTTONDBLCLK, MK_LBUTTON, MAKELPARAM(rc.right - 40, y));
    // The click was far right of the short text, which still selects the last word. Typing
    // replaces "world" alone, so the blank after "hello" stays.
    Key('Z');
    EXPECT_STREQ("hello z", edit->GetText());
}

TEST_F(CEditFixture, TheCaretBlinksWhileFocusedAndStopsAfter)
{
    EXPECT_TRUE(PumpUntil([&] { return Edit()->IsCaretVisible(); }, 5000));
    // Seeing the caret both shown and hidden proves that the timer toggles it; either state alone
    // could be a constant.
    EXPECT_TRUE(PumpUntil([&] { return !Edit()->IsCaretVisible(); }, 5000));
    spy.Ctrl().SetCurrentItem(nullptr, true);
    EXPECT_FALSE(Edit()->IsCaretVisible());
}

TEST_F(CEditFixture, AVeryNarrowEditStillTypes)
{
    // A control of its own, 5 pixels wide, leaves no room for even one W; the fixture's edit plays
    // no part here.
    CSpyParent narrow(5, 40);
    IEditElement* tiny = nullptr;
    PrintMarkup(&narrow.Ctrl(), "E(%r)", &tiny);
    narrow.Settle();
    IHybridItem* item = nullptr;
    tiny->GetItem(&item);
    narrow.Ctrl().SetFocus();
    narrow.Ctrl().SetCurrentItem(item, true);
    for (int i = 0; i < 20; i++)
        PressKey(narrow.Ctrl(), 'W');
    EXPECT_EQ(20, static_cast<int>(strlen(tiny->GetText())));
    item->Release();
    tiny->Release();
}

namespace
{
// Shared through a global because a timer callback receives no pointer of the caller's: the test
// fills in ctrl, the callback sets the two flags.
struct CMenuProbe
{
    HWND ctrl = nullptr;
    bool sawMenuEdit = false;
    bool sawHost = false;
} g_probe;

// Runs inside the menu's own message loop while the test is still blocked in its SendMessage. It
// kills its timer first, so it acts once, and it must end the menu or the test would never go on.
void CALLBACK WhileMenuShows(HWND, UINT, UINT_PTR id, DWORD)
{
    ::KillTimer(nullptr, id);
    g_probe.sawMenuEdit = CEditMenuHost::GetMenuEdit() != nullptr;
    // "#32770" is the window class of system dialogs; only direct children of the control are
    // searched.
    HWND host = ::FindWindowExA(g_probe.ctrl, nullptr, "#32770", nullptr);
    g_probe.sawHost = host != nullptr;
    // Choose "Select All" as the menu would, then close the menu.
    if (host)
        ::PostMessageA(host, WM_COMMAND, 41005, 0);
    ::EndMenu();
}
}

TEST_F(CEditFixture, TheContextMenuRunsItsCommandAndItsHostGoes)
{
    IHybridItem* item = nullptr;
    edit->GetItem(&item);
    RECT rc = ItemRect(item);
    item->Release();
    // The probe is global, so flags from an earlier run have to be reset.
    g_probe = CMenuProbe();
    g_probe.ctrl = spy.Ctrl().m_hWnd;
    ::SetTimer(nullptr, 0, 200, WhileMenuShows);
    LPARAM at = Point(rc.left + 10, (rc.top + rc.bottom) / 2);
    ::SendMessageA(spy.Ctrl().m_hWnd, WM_RBUTTONDOWN, MK_RBUTTON, at);
    ::SendMessageA(spy.Ctrl().m_hWnd, WM_RBUTTONUP, 0, at);   // returns when the menu has closed
    EXPECT_TRUE(g_probe.sawMenuEdit);
    EXPECT_TRUE(g_probe.sawHost);
    EXPECT_EQ(nullptr, CEditMenuHost::GetMenuEdit());
    // The host may outlive the menu for a moment, so its going is awaited while messages are
    // pumped. That also lets the posted command run before the selection is checked.
    EXPECT_TRUE(PumpUntil([&] { return ::FindWindowExA(spy.Ctrl().m_hWnd, nullptr, "#32770", nullptr) == nullptr; }));
    EXPECT_TRUE(Edit()->HasSelection());
    Key(VK_DELETE);
    EXPECT_STREQ("", edit->GetText());
}
