// The display elements as a user meets them: wrapping, links, dragged text, buttons, check boxes, header
// column drags, separators and progress bars; and a page with every element kind, painted and saved.
#include <gtest/gtest.h>

#include "uikit/ColumnSet.h"
#include "uikit/ExpandableSection.h"
#include "uikit/HeaderElement.h"
#include "uikit/HybridCtrl.h"
#include "uikit/HybridElements.h"
#include "uikit/TextElement.h"
#include "uikit/support/HybridTestSupport.h"

namespace
{
// Returns a borrowed pointer: callers must not release it, and it is good only while the element
// still holds its item.
IHybridItem* ItemOf(IHybridElement* e)
{
    IHybridItem* item = nullptr;
    e->GetItem(&item);
    item->Release();   // the element keeps it alive
    return item;
}

// Puts wrapped lines back together without adding anything, so a character lost or doubled by the
// wrapping shows up as a difference from the source text.
std::string Joined(const std::vector<CString>& lines)
{
    std::string all;
    for (const CString& l : lines)
        all += l.GetString();
    return all;
}

// Sends the message and returns after it was handled, so tests can check the result at once
// without pumping. The coordinates are client coordinates; keys is the button state, left at 0 for
// hovering and for releases.
void Press(CHybridCtrl& ctrl, UINT message, int x, int y, WPARAM keys = 0)
{
    ::SendMessageA(ctrl.m_hWnd, message, keys, Point(x, y));
}

// Counts exact matches only, with the right and bottom edges excluded. Blended pixels at the edges
// of letters do not count, which is why callers compare with a low threshold and not with an exact
// number.
int CountPixels(const CCapture& shot, RECT rc, COLORREF color)
{
    int n = 0;
    for (int y = rc.top; y < rc.bottom; y++)
        for (int x = rc.left; x < rc.right; x++)
            n += shot.Pixel(x, y) == color;
    return n;
}
}

TEST(HybridElements, WrappingBreaksAfterBlanksAndLosesNothing)
{
    // Every character 10 pixels wide.
    auto width = [](int first, int count) { return count * 10; };
    // The expected lines keep the character they break after. In 35 pixels three characters fit,
    // so "ab/cd\ef" gives "ab/", "cd\" and "ef". With avail at 5 not even one fits, and each line
    // must still take one character or the wrapping would never end.
    struct Case
    {
        const char* text;
        int avail;
        std::vector<std::string> lines;
    } cases[] = {
        {"ab cd", 45, {"ab ", "cd"}},               // "ab c" fits, "ab cd" does not: the break after the blank
        {"ab/cd\\ef", 35, {"ab/", "cd\\", "ef"}},
        {"abcdefgh", 35, {"ab", "cd", "ef", "gh"}},  // no break: two characters back, nothing dropped
        {"abcdef", 5, {"a", "b", "c", "d", "e", "f"}},  // narrower than one character still shows all
        {"short", 1000, {"short"}},
    };
    for (const Case& k : cases) {
        // Wrap asks the passed function for the width of count characters from first, so it can be
        // tested without a window or a font.
        std::vector<CString> lines = CTextElement::Wrap(CString(k.text), k.avail, width);
        std::vector<std::string> got;
        for (const CString& l : lines)
            got.push_back(l.GetString());
        EXPECT_EQ(k.lines, got) << k.text << " in " << k.avail;
        // Checks the rule apart from the listed lines: whatever the breaks, the pieces must add up
        // to the input.
        EXPECT_EQ(k.text, Joined(lines));
    }
}

TEST(HybridElements, AMultiLineTextKeepsAllItsWordsInANarrowItem)
{
    CSpyParent spy(120, 300);
    ITextElement* text = nullptr;
    const char* words = "The quick brown fox jumps over the lazy dog near the river bank";
    PrintMarkup(&spy.Ctrl(), "T(%t%S%r)", words, StyleMultiLine, &text);
    spy.Settle();
    CTextElement* element = static_cast<CTextElement*>(text);
    // The exact number of lines depends on the font, so only a lower bound is checked.
    EXPECT_GT(element->GetLines().size(), 2u);
    // Equal only because the blanks stay at the ends of the lines; trimming them would fail here.
    EXPECT_EQ(words, Joined(element->GetLines()));
    text->Release();
}

TEST(HybridElements, LinksNotifyOnTheirTextAndOnSpace)
{
    CSpyParent spy(300, 100);
    CHybridCtrl& ctrl = spy.Ctrl();
    ITextElement* link = nullptr;
    PrintMarkup(&ctrl, "T(%t%S%I%r)", "Open the folder", StyleAlternate, 9, &link);
    spy.Settle();
    RECT rc = ItemRect(ItemOf(link));
    // The item spans the control while the link's text is shorter, so this width tells a click on
    // the text from one beside it.
    int textWidth = link->GetPreferredWidth();
    int y = (rc.top + rc.bottom) / 2;
    Press(ctrl, WM_LBUTTONDOWN, rc.left + 10, y, MK_LBUTTON);
    Press(ctrl, WM_LBUTTONUP, rc.left + 10, y);
    EXPECT_EQ(1, spy.Count(NotifyLinkClicked));
    EXPECT_EQ(9, spy.LastId(NotifyLinkClicked));
    Press(ctrl, WM_LBUTTONDOWN, rc.left + textWidth + 20, y, MK_LBUTTON);   // right of the text
    Press(ctrl, WM_LBUTTONUP, rc.left + textWidth + 20, y);
    EXPECT_EQ(1, spy.Count(NotifyLinkClicked));

    // Unfocused the link is blue; focused it is purple, and Space follows it.
    ctrl.SetCurrentItem(nullptr, true);
    {
        CCapture shot(ctrl);
        // A COLORREF holds blue in its high byte and red in its low one, so 0xFF0000 is pure blue
        // and 0x800080 is purple.
        EXPECT_GT(CountPixels(shot, rc, 0xFF0000), 10);
        EXPECT_EQ(0, CountPixels(shot, rc, 0x800080));
    }
    ctrl.SetCurrentItem(ItemOf(link), true);
    {
        CCapture shot(ctrl);
        EXPECT_GT(CountPixels(shot, rc, 0x800080), 10);
        EXPECT_EQ(0, CountPixels(shot, rc, 0xFF0000));
    }
    ctrl.SetFocus();
    PressKey(ctrl, VK_SPACE);
    // One from the first click and one from Space; the click beside the text added none.
    EXPECT_EQ(2, spy.Count(NotifyLinkClicked));
    Press(ctrl, WM_RBUTTONDOWN, rc.left + 10, y, MK_RBUTTON);
    Press(ctrl, WM_RBUTTONUP, rc.left + 10, y);
    EXPECT_EQ(1, spy.Count(NotifyLinkRightClicked));
    link->Release();
}

TEST(HybridElements, ADraggableTextMovesBetweenItsLimits)
{
    CSpyParent spy(200, 100);
    CHybridCtrl& ctrl = spy.Ctrl();
    ITextElement* text = nullptr;
    PrintMarkup(&ctrl, "T(%t%S%r)", "A long text that is much wider than the item it is shown in, by far", StyleDraggable,
                &text);
    spy.Settle();
    CTextElement* element = static_cast<CTextElement*>(text);
    RECT rc = ItemRect(ItemOf(text));
    int textWidth = text->GetPreferredWidth();
    // The text must be wider than its item, or there would be nothing to drag and the limits below
    // would make no sense.
    ASSERT_GT(textWidth, 200);
    int y = rc.top + 3;
    Press(ctrl, WM_LBUTTONDOWN, 100, y, MK_LBUTTON);
    // The capture keeps the moves coming once the mouse has left the window, as the moves to -2000
    // and 2000 below do.
    EXPECT_EQ(ctrl.m_hWnd, ::GetCapture());
    Press(ctrl, WM_MOUSEMOVE, 60, y, MK_LBUTTON);
    // The offset is the mouse position less the point of the press: 60 - 100 = -40.
    EXPECT_EQ(-40, element->GetDragOffset());
    Press(ctrl, WM_MOUSEMOVE, -2000, y, MK_LBUTTON);
    // The left limit lets the end of the text come into view and no further. A text 350 pixels
    // wide would stop at 200 - 350 - 4 = -154.
    EXPECT_EQ(200 - textWidth - 4, element->GetDragOffset());
    Press(ctrl, WM_MOUSEMOVE, 2000, y, MK_LBUTTON);
    // The right limit is 0, the resting place, so no gap can open before the text.
    EXPECT_EQ(0, element->GetDragOffset());
    Press(ctrl, WM_MOUSEMOVE, 50, y, MK_LBUTTON);
    Press(ctrl, WM_LBUTTONUP, 50, y);
    EXPECT_NE(ctrl.m_hWnd, ::GetCapture());
    // Still measured from the press at 100, so 50 - 100 = -50; the moves beyond the limits left
    // nothing behind. The offset also survives the release.
    EXPECT_EQ(-50, element->GetDragOffset());
    text->SetText("Another text");
    // An offset that suited the old text could push a shorter one out of sight, so a new text
    // starts at 0.
    EXPECT_EQ(0, element->GetDragOffset());
    text->Release();
}

TEST(HybridElements, AButtonReleasedOutsideSendsNothing)
{
    CSpyParent spy(200, 100);
    CHybridCtrl& ctrl = spy.Ctrl();
    IButtonElement* button = nullptr;
    PrintMarkup(&ctrl, "B(%t%I%r)T(%t)", "Press me", 4, &button, "below");
    spy.Settle();
    RECT rc = ItemRect(ItemOf(button));
    int y = (rc.top + rc.bottom) / 2;
    Press(ctrl, WM_LBUTTONDOWN, 50, y, MK_LBUTTON);
    // Leaving the button while it is held down and letting go outside cancels the click.
    Press(ctrl, WM_MOUSEMOVE, 50, rc.bottom + 20, MK_LBUTTON);
    Press(ctrl, WM_LBUTTONUP, 50, rc.bottom + 20);
    EXPECT_EQ(0, spy.Count(NotifyButtonClicked));
    Press(ctrl, WM_LBUTTONDOWN, 50, y, MK_LBUTTON);
    Press(ctrl, WM_MOUSEMOVE, 50, rc.bottom + 20, MK_LBUTTON);
    // Coming back before the release makes it a click again: what counts is where the button is
    // released, not the path to it.
    Press(ctrl, WM_MOUSEMOVE, 60, y, MK_LBUTTON);
    Press(ctrl, WM_LBUTTONUP, 60, y);
    EXPECT_EQ(1, spy.Count(NotifyButtonClicked));
    EXPECT_EQ(4, spy.LastId(NotifyButtonClicked));
    // Space down presses, Space up clicks.
    ctrl.SetFocus();
    // Keys go to the control's current item, so the button has to be that before Space can reach
    // it.
    ctrl.SetCurrentItem(ItemOf(button), true);
    PressKey(ctrl, VK_SPACE);
    EXPECT_EQ(2, spy.Count(NotifyButtonClicked));
    button->Release();
}

TEST(HybridElements, SetCheckNotifiesEvenUnchangedAndAnAnswerDoesNotRecurse)
{
    CSpyParent spy(200, 100);
    CHybridCtrl& ctrl = spy.Ctrl();
    ICheckElement* check = nullptr;
    PrintMarkup(&ctrl, "x(%t%s%r)", "Remember me", 2, &check);
    spy.Settle();
    // The box is already off, yet the call notifies, so an owner cannot take a notification as
    // proof of a change.
    check->SetCheck(false);
    EXPECT_EQ(1, spy.Count(NotifyCheckToggled));
    // An owner that answers the notification by setting the check again.
    spy.m_onNotify = [&](int code, IHybridItem*) {
        // This runs inside the notification of the outer SetCheck. The inner call must stay
        // silent, or each answer would bring on the next without end.
        if (code == NotifyCheckToggled)
            check->SetCheck(true);
    };
    check->SetCheck(true);
    // One from the earlier call and one from the outer SetCheck; the inner one added nothing.
    EXPECT_EQ(2, spy.Count(NotifyCheckToggled));
    EXPECT_TRUE(check->GetCheck());
    // Taken off before the click, whose change to unchecked it would answer with SetCheck(true).
    spy.m_onNotify = nullptr;
    // A click toggles.
    RECT rc = ItemRect(ItemOf(check));
    Press(ctrl, WM_LBUTTONDOWN, 8, rc.top + 4, MK_LBUTTON);
    Press(ctrl, WM_LBUTTONUP, 8, rc.top + 4);
    EXPECT_FALSE(check->GetCheck());
    check->Release();
}

TEST(HybridElements, HeaderEdgesDragColumnsNoNarrowerThanTwenty)
{
    CSpyParent spy(300, 100);
    CHybridCtrl& ctrl = spy.Ctrl();
    ctrl.SetSingleSelection(true);
    CColumnSet* set = nullptr;
    IHeaderElement* left = nullptr;
    // The row gets the address of set and not its value: the arguments are evaluated before the
    // call, when set is still null, and the H part fills it in before the row reads it.
    PrintMarkup(&ctrl, "H(%w%w%w%r)C(%h){h(%t%r)h(%t)h(%t)}", 60, 100, 80, &set, &set, "Name", &left, "Size", "Done");
    spy.Settle();
    RECT rc = ItemRect(ItemOf(left));
    int y = (rc.top + rc.bottom) / 2;
    // Far from both edges: not a drag.
    Press(ctrl, WM_MOUSEMOVE, 30, y);
    Press(ctrl, WM_LBUTTONDOWN, 30, y, MK_LBUTTON);
    // At 30 the mouse is in the middle of the 60 pixel column, as far from either edge as it can
    // be.
    EXPECT_NE(ctrl.m_hWnd, ::GetCapture());
    Press(ctrl, WM_LBUTTONUP, 30, y);
    // The edge between the first two columns, 50 pixels to the left: the first stops at 20.
    Press(ctrl, WM_MOUSEMOVE, 57, y);
    // The edge lies at 60, so a press 3 pixels beside it is still close enough to grab it.
    Press(ctrl, WM_LBUTTONDOWN, 57, y, MK_LBUTTON);
    ASSERT_EQ(ctrl.m_hWnd, ::GetCapture());
    Press(ctrl, WM_MOUSEMOVE, 7, y, MK_LBUTTON);
    // A move from 57 to 7 asks for 60 - 50 = 10, which is raised to 20. The second column gains
    // only the 40 pixels really given up, 100 + 40 = 140, so the two together stay at 160.
    EXPECT_EQ(20, set->GetWidth(0));
    EXPECT_EQ(140, set->GetWidth(1));
    Press(ctrl, WM_MOUSEMOVE, 12, y, MK_LBUTTON);    // still left of where the clamp began (x 17)
    EXPECT_EQ(20, set->GetWidth(0));
    Press(ctrl, WM_MOUSEMOVE, 27, y, MK_LBUTTON);
    // Widths are worked out from the press and not from the last move: 27 - 57 = -30 gives 60 - 30
    // = 30 and 100 + 30 = 130.
    EXPECT_EQ(30, set->GetWidth(0));
    EXPECT_EQ(130, set->GetWidth(1));
    Press(ctrl, WM_LBUTTONUP, 27, y);
    EXPECT_NE(ctrl.m_hWnd, ::GetCapture());
    // One notification for the whole drag, however many moves it had; the press in the middle of
    // the column sent none.
    EXPECT_EQ(1, spy.Count(NotifyColumnResized));
    // Only the two columns beside the edge share the change.
    EXPECT_EQ(80, set->GetWidth(2));
    left->Release();
    set->Release();
}

TEST(HybridElements, SeparatorAndProgressDefaults)
{
    CSpyParent spy(200, 100);
    ISeparatorElement* separator = nullptr;
    IProgressElement* progress = nullptr;
    PrintMarkup(&spy.Ctrl(), "s(%r)p(%r)", &separator, &progress);
    spy.Settle();
    // No height is given in the markup, so this is the separator's own default.
    EXPECT_EQ(8, ItemRect(ItemOf(separator)).bottom - ItemRect(ItemOf(separator)).top);
    progress->SetTotal(100);
    progress->SetPos(40);
    progress->SetTotal(500);   // a new total starts over
    EXPECT_EQ(0u, progress->GetPos());
    separator->Release();
    progress->Release();
}

TEST(HybridElements, ExpandableSectionsToggleOnlyTheirOwnBody)
{
    CSpyParent spy(300, 300);
    CHybridCtrl& ctrl = spy.Ctrl();
    // The sections differ in both flags, and still both have to start expanded.
    CExpandableSection* first = new CExpandableSection("First", true, true);
    CExpandableSection* second = new CExpandableSection("Second", false, false);
    PrintMarkup(&ctrl, "C(%H)C(%H)", first, second);
    // The bodies are used as borrowed pointers: the test releases the two sections at the end but
    // not these.
    IHybridItem* body1 = first->GetBody();
    IHybridItem* body2 = second->GetBody();
    // The contents go into the existing bodies, so they follow their section when it is folded.
    PrintMarkup(&ctrl, "C(%p){T(%t)}C(%p){T(%t)}", &body1, "first body", &body2, "second body");
    spy.Settle();
    EXPECT_TRUE(first->IsExpanded());
    EXPECT_TRUE(second->IsExpanded());
    // The button of the first section: id 40000, its tool tip says what a click does.
    IHybridItem* button = nullptr;
    IItemArrangement* root = nullptr;
    ctrl.GetRootArrangement(&root);
    // Looks for the button by hit testing the right-hand 50 pixels of the top 40 rows. Scanning
    // from the top finds the first section's button, although both sections use the same id.
    for (int y = 0; y < 40 && !button; y++)
        for (int x = 250; x < 300 && !button; x++) {
            IHybridItem* hit = nullptr;
            if (root->HitTest({x, y}, &hit)) {
                if (hit->GetId() == CExpandableSection::ButtonId) {
                    // Keeps the reference from HitTest, which is released at the end of the test;
                    // hits on other items are released at once. The break leaves only the inner
                    // loop, and the check of button in the outer one ends the search.
                    button = hit;
                    break;
                }
                hit->Release();
            }
        }
    root->Release();
    ASSERT_TRUE(button);
    IHybridElement* e = nullptr;
    button->GetElement(&e);
    EXPECT_STREQ("Collapse", e->GetToolTipText());
    RECT rc = ItemRect(button);
    Press(ctrl, WM_LBUTTONDOWN, (rc.left + rc.right) / 2, (rc.top + rc.bottom) / 2, MK_LBUTTON);
    Press(ctrl, WM_LBUTTONUP, (rc.left + rc.right) / 2, (rc.top + rc.bottom) / 2);
    EXPECT_FALSE(first->IsExpanded());
    EXPECT_TRUE(second->IsExpanded());
    // The same element is asked again, so the toggle has to change its tool tip in place.
    EXPECT_STREQ("Expand", e->GetToolTipText());
    // The section folds itself, and the owner still hears of the click.
    EXPECT_EQ(CExpandableSection::ButtonId, spy.LastId(NotifyButtonClicked));
    e->Release();
    button->Release();
    first->Release();
    second->Release();
}

TEST(HybridElements, APageWithEveryElementKind)
{
    CSpyParent spy(420, 360, 20, 20);
    CHybridCtrl& ctrl = spy.Ctrl();
    CColumnSet* set = nullptr;
    CColumnSet* buttons = nullptr;
    IComboElement* combo = nullptr;
    IDateElement* date = nullptr;
    IProgressElement* progress = nullptr;
    ICheckElement* check = nullptr;
    IHybridItem* selected = nullptr;
    // A system icon loaded without a module is shared and must not be destroyed, so there is no
    // cleanup for it.
    HICON icon = ::LoadIconA(nullptr, IDI_INFORMATION);
    // The arguments are matched to the % codes purely by order, so a code added to or removed from
    // the markup needs the same change in the list. For example, "T(%t%s)s(%S)" uses up the first
    // three. The -1 passed for the icon's row is no address of a column set: it marks a row whose
    // parts follow one another in a flow.
    PrintMarkup(&ctrl,
                "T(%t%s)s(%S)"
                "H(%w%w%w%r)C(%h){h(%t%S)h(%t%S)h(%t%S)}"
                "C(%h%S%C){T(%t)T(%t%S)p(%r)}"
                "C(%h%S){T(%t)T(%t%S)T(%t)}"
                "s(%S)"
                "C(%h){P(%i)T(%t%S)T(%t%s)}"
                "x(%t%r)x(%t)"
                "T(%t%S)"
                "T(%t%S%s)"
                "s(%S)"
                "H(%w%w%w%r)C(%h){B(%t)B(%t%S)T(%t%S)}"
                "C(%h){E(%t)c(%r)d(%r)}",
                "Every element kind", 3, StyleSecondVariant,
                150, 120, 130, &set, &set, "File name", StyleAlternate, "Size", StyleAlternate, "Progress",
                StyleAlternate | StyleSecondVariant,
                &set, StyleFramed, &selected, "setup-1.4.exe", "12.5 MB", StyleTextRight, &progress,
                &set, StyleFramed, "notes.txt", "880 bytes", StyleTextRight, "Complete",
                StyleAlternate,
                reinterpret_cast<CColumnSet**>(-1), icon, "An icon and two texts in a flow,", 0, "the second one bold", 2,
                "Start downloads when the program starts", &check, "Show the drop target",
                "Visit the home page (a link)", StyleAlternate,
                "A multi-line text wraps after blanks and slashes, so that long paths such as C:\\Downloads\\Programs\\"
                "setup.exe break at their separators and nothing of the text is lost.",
                StyleMultiLine, 1,
                StyleSecondVariant,
                90, 90, 200, &buttons, &buttons, "OK", "Flat look", StyleAlternate, "Buttons in a column row",
                StyleTextCenter, &buttons, "An edit", &combo, &date);
    combo->AddString("A combo");
    // The entry has to be added before it can be chosen by its index.
    combo->SetCurSel(0);
    date->SetTime(1118707200);
    // The total must come first, because setting it puts the position back to 0. 50 of 200 then
    // shows a quarter.
    progress->SetTotal(200);
    progress->SetPos(50);
    check->SetCheck(true);
    selected->SetSelected(true);
    spy.Settle();
    ::RedrawWindow(spy.m_hWnd, nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW | RDW_ALLCHILDREN);
    PumpPending();
    CCapture shot(ctrl);
    shot.Save("every-element");
    // For a look at the window on the screen: TW_SHOT_HOLD_MS keeps it there, served, for that long.
    if (const char* hold = getenv("TW_SHOT_HOLD_MS"))
        PumpUntil(nullptr, static_cast<DWORD>(atoi(hold)));
    // The look of the page is left to the saved picture; the code itself checks only that the
    // content came out taller than 200 pixels.
    EXPECT_GT(ctrl.GetContentHeight(), 200);
    progress->Release();
    check->Release();
    selected->Release();
    set->Release();
    buttons->Release();
    combo->Release();
    date->Release();
}
