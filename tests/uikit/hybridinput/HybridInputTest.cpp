// Mouse, keyboard and selection: clicks with Ctrl and Shift in single and multiple selection, the right
// button, row navigation by keys, the rubber band with autoscroll, hover and the tool tip, Tab focus
// cycling, and what the control forgets when items go.
#include <gtest/gtest.h>

#include "uikit/HybridCtrl.h"
#include "uikit/IItemArrangement.h"
#include "uikit/support/HybridTestSupport.h"

namespace
{
const int RowHeight = 20;   // a framed row: element 18 + frame 2

// A fixture of rows 20 pixels high, optionally inside a container with a left margin (pressing the margin
// is pressing empty space).
class CRows
{
public:
    // Prints the container first and then each row into it through %p, so the rows share the left
    // margin. Settle has to come last, because Click aims by ItemRect and needs finished layout.
    CRows(CSpyParent& spy, int count, int margin = 0) : m_spy(spy)
    {
        IHybridItem* box = nullptr;
        PrintMarkup(&spy.Ctrl(), "C(%L%C)", margin, &box);
        for (int i = 0; i < count; i++) {
            IHybridItem* row = nullptr;
            // The arguments follow the order of the codes: container, element, style, id, then the
            // address that receives the item. The id is the loop index, which is what lets
            // Current() return a row number.
            PrintMarkup(&spy.Ctrl(), "C(%p){U(%o%S%I%C)}", &box, new CFixedElement(18), StyleFramed, i, &row);
            rows.push_back(row);
        }
        box->Release();
        spy.Settle();
    }
    ~CRows()
    {
        for (IHybridItem* p : rows)
            p->Release();
    }
    // Gives one character per row in creation order, so rows 1 and 3 selected out of 8 read
    // ".x.x....".
    std::string Selected() const
    {
        std::string s;
        for (IHybridItem* p : rows)
            s += p->IsSelected() ? 'x' : '.';
        return s;
    }
    // Presses and releases 5 pixels below the row's top edge, inside its 20 pixels. The row must
    // be within the view, since the point comes from its present rectangle and nothing scrolls it
    // in first.
    void Click(int row, UINT keys = 0, bool left = true)
    {
        RECT rc = ItemRect(rows[static_cast<size_t>(row)]);
        LPARAM at = Point(rc.left + 30, rc.top + 5);
        // The modifiers go into the key state as well as into the message flags, so the two agree
        // however the control reads them. Both keys are put back up afterwards, or the next plain
        // click would count as modified.
        SetKey(VK_CONTROL, keys & MK_CONTROL);
        SetKey(VK_SHIFT, keys & MK_SHIFT);
        ::SendMessageA(m_spy.Ctrl().m_hWnd, left ? WM_LBUTTONDOWN : WM_RBUTTONDOWN, keys | MK_LBUTTON, at);
        ::SendMessageA(m_spy.Ctrl().m_hWnd, left ? WM_LBUTTONUP : WM_RBUTTONUP, keys, at);
        SetKey(VK_CONTROL, false);
        SetKey(VK_SHIFT, false);
        PumpPending();
    }
    // Returns the id of the current row, which equals its index, or -1 when there is none. A
    // successful GetCurrentItem hands over a reference, so it is released here.
    int Current()
    {
        IHybridItem* p = nullptr;
        if (!m_spy.Ctrl().GetCurrentItem(&p))
            return -1;
        int id = p->GetId();
        p->Release();
        return id;
    }
    std::vector<IHybridItem*> rows;

private:
    // Held by reference, so the CSpyParent must be declared before the CRows in a test and thereby
    // outlive it.
    CSpyParent& m_spy;
};

void Key(CHybridCtrl& ctrl, UINT vk, bool shift = false)
{
    // Shift is held only around this one key press, so a later Key or Click starts without it.
    SetKey(VK_SHIFT, shift);
    PressKey(ctrl, vk);
    SetKey(VK_SHIFT, false);
}

// An element with a tool tip that takes the focus.
class CTipElement : public CFixedElement
{
public:
    explicit CTipElement(const char* tip) : CFixedElement(18), m_tip(tip) { focusable = true; }
    const char* STDMETHODCALLTYPE GetToolTipText() override { return m_tip; }

private:
    // The pointer is kept without copying the text, so the string must outlive the element; the
    // tests pass literals.
    const char* m_tip;
};
}

TEST(HybridInput, ClicksWithCtrlAndShiftInMultipleSelection)
{
    CSpyParent spy(200, 200);
    CRows r(spy, 8);
    r.Click(1);
    EXPECT_EQ(".x......", r.Selected());
    EXPECT_EQ(1, r.Current());
    ASSERT_FALSE(spy.m_selChanged.empty());
    EXPECT_EQ(1, spy.m_selChanged.back());
    r.Click(3, MK_CONTROL);
    EXPECT_EQ(".x.x....", r.Selected());
    // Ctrl on a selected row takes it out of the selection but still makes it the current one, and
    // the Shift click below relies on that.
    r.Click(3, MK_CONTROL);
    EXPECT_EQ(".x......", r.Selected());
    r.Click(5, MK_SHIFT);      // from the current row: the row Ctrl-clicked last
    EXPECT_EQ("...xxx..", r.Selected());
    // The range runs over rows 2 to 5. Had it still started at row 3, where the previous range
    // began, the result would have been "..xx....".
    r.Click(2, MK_SHIFT);      // from the current row (5) upward
    EXPECT_EQ("..xxxx..", r.Selected());
    r.Click(6);
    EXPECT_EQ("......x.", r.Selected());
    // The current row goes 1, 3, 3, 5, 2, 6 over the six clicks, so it changes at least four times
    // even if the very first setting is not counted.
    EXPECT_GE(spy.Count(NotifyCurrentChanged), 4);
    EXPECT_GE(spy.Count(NotifyLeftButtonUp), 6);
}

TEST(HybridInput, SingleSelectionIgnoresCtrlButKeepsShiftRanges)
{
    CSpyParent spy(200, 200);
    spy.Ctrl().SetSingleSelection(true);
    CRows r(spy, 6);
    r.Click(1);
    // With single selection a Ctrl click acts as a plain one: row 1 is dropped here, and the
    // repeat on row 3 does not toggle it off.
    r.Click(3, MK_CONTROL);
    EXPECT_EQ("...x..", r.Selected());
    r.Click(3, MK_CONTROL);
    EXPECT_EQ("...x..", r.Selected());
    // Shift still selects several rows in this mode, from current row 3 to row 5.
    r.Click(5, MK_SHIFT);
    EXPECT_EQ("...xxx", r.Selected());
}

TEST(HybridInput, RightPressKeepsAMultipleSelectionOnlyOnASelectedRow)
{
    CSpyParent spy(200, 200);
    CRows r(spy, 6);
    r.Click(1);
    r.Click(2, MK_CONTROL);
    // The false argument makes this a right click. Row 2 is part of the selection, so rows 1 and 2
    // both stay selected.
    r.Click(2, 0, false);
    EXPECT_EQ(".xx...", r.Selected());
    EXPECT_EQ(2, spy.LastId(NotifyRightButtonUp));
    // Row 4 is outside the selection, so the right press replaces the selection just as a plain
    // left click would.
    r.Click(4, 0, false);
    EXPECT_EQ("....x.", r.Selected());
}

TEST(HybridInput, KeysMoveTheCurrentRow)
{
    CSpyParent spy(200, 100);   // five rows of 20 pixels fill the view
    CRows r(spy, 12);
    CHybridCtrl& ctrl = spy.Ctrl();
    ctrl.SetFocus();
    r.Click(0);
    Key(ctrl, VK_UP);           // nothing above the first row
    EXPECT_EQ(0, r.Current());
    Key(ctrl, VK_NEXT);         // the fifth row is exactly one view height below: four rows on
    EXPECT_EQ(4, r.Current());
    EXPECT_EQ("....x.......", r.Selected());
    Key(ctrl, VK_DOWN);
    EXPECT_EQ(5, r.Current());
    Key(ctrl, VK_END);
    EXPECT_EQ(11, r.Current());
    // Twelve rows make 240 pixels of content, so the view must scroll by 140 to bring the last
    // row's bottom edge to 100. The wait allows for scrolling that finishes after the key press.
    EXPECT_TRUE(PumpUntil([&] { return ItemRect(r.rows[11]).bottom == 100; }));
    Key(ctrl, VK_DOWN);         // nothing below the last row
    EXPECT_EQ(11, r.Current());
    // Page up mirrors page down and moves four rows, from 11 to 7.
    Key(ctrl, VK_PRIOR);
    EXPECT_EQ(7, r.Current());
    Key(ctrl, VK_HOME);
    EXPECT_EQ(0, r.Current());
    EXPECT_EQ("x...........", r.Selected());
}

TEST(HybridInput, ShiftEndExtendsFromTheCurrentRowAndDropsRowsBeforeIt)
{
    // Six rows take 120 pixels and fit into this view, so no scrolling interferes with the row
    // positions.
    CSpyParent spy(200, 300);
    CRows r(spy, 6);
    CHybridCtrl& ctrl = spy.Ctrl();
    ctrl.SetFocus();
    r.Click(1);
    r.Click(3, MK_SHIFT);
    // Two Ctrl clicks switch row 2 off and on again. The selection ends as it was, while the
    // current row moves from 3 to 2, into the middle of the range.
    r.Click(2, MK_CONTROL);
    r.Click(2, MK_CONTROL);     // rows 1-3 selected, row 2 current
    ASSERT_EQ(".xxx..", r.Selected());
    ASSERT_EQ(2, r.Current());
    // The new range covers rows 2 to 5. Row 1 was selected before but lies ahead of the current
    // row, so it is dropped rather than kept.
    Key(ctrl, VK_END, true);
    EXPECT_EQ("..xxxx", r.Selected());
    EXPECT_EQ(5, r.Current());
    Key(ctrl, VK_UP, true);
    EXPECT_EQ(4, r.Current());
}

TEST(HybridInput, TheRubberBandSelectsTheRowsUnderItAndAutoscrolls)
{
    CSpyParent spy(200, 100);
    CRows r(spy, 20, 40);       // the 40-pixel margin left of the rows is empty space
    CHybridCtrl& ctrl = spy.Ctrl();
    r.Click(0);
    ::SendMessageA(ctrl.m_hWnd, WM_LBUTTONDOWN, MK_LBUTTON, Point(10, 90));
    // Pressing empty space clears the selection before the band has covered anything.
    EXPECT_EQ("....................", r.Selected());
    EXPECT_EQ(ctrl.m_hWnd, ::GetCapture());
    ::SendMessageA(ctrl.m_hWnd, WM_MOUSEMOVE, MK_LBUTTON, Point(100, 30));
    // The band reaches from y 90 up to y 30. Row 1 covers 20 to 40 and row 4 covers 80 to 100, so
    // rows 1 to 4 are touched.
    EXPECT_EQ(".xxxx...............", r.Selected());
    ::SendMessageA(ctrl.m_hWnd, WM_MOUSEMOVE, MK_LBUTTON, Point(100, 70));
    // Shrinking the band to y 70 through 90 leaves only rows 3 and 4 under it, and rows 1 and 2
    // are deselected again.
    EXPECT_EQ("...xx...............", r.Selected());
    // Below the view: the timer scrolls by the cursor's distance below it every 50 ms.
    POINT below = {100, 130};
    // SetCursorPos takes screen coordinates. The real cursor has to move along with the message,
    // because scrolling depends on where the cursor is.
    ctrl.ClientToScreen(&below);
    ::SetCursorPos(below.x, below.y);
    ::SendMessageA(ctrl.m_hWnd, WM_MOUSEMOVE, MK_LBUTTON, Point(100, 130));
    // The cursor is 30 pixels below the 100-pixel view, so two timer steps of 30 reach 60.
    EXPECT_TRUE(PumpUntil([&] { return ctrl.GetScrollPos() >= 60; }, 5000));
    // Row 8 lies at 160 to 180 in the content, outside the first view, so only a band that grows
    // with the scrolling can reach it.
    EXPECT_TRUE(PumpUntil([&] { return r.rows[8]->IsSelected(); }, 5000));
    ::SendMessageA(ctrl.m_hWnd, WM_LBUTTONUP, 0, Point(100, 130));
    EXPECT_NE(ctrl.m_hWnd, ::GetCapture());
    int pos = ctrl.GetScrollPos();
    // Pumps messages for 200 ms, long enough for four timer periods, so a timer still running
    // would show up as a changed position.
    PumpUntil(nullptr, 200);
    EXPECT_EQ(pos, ctrl.GetScrollPos());   // autoscroll ended with the band
    EXPECT_FALSE(r.rows[0]->IsSelected());
}

TEST(HybridInput, NoRubberBandInSingleSelection)
{
    CSpyParent spy(200, 100);
    spy.Ctrl().SetSingleSelection(true);
    // The 40-pixel margin makes the press at x 10 land on empty space, where multiple selection
    // would start a band and take the capture.
    CRows r(spy, 3, 40);
    ::SendMessageA(spy.Ctrl().m_hWnd, WM_LBUTTONDOWN, MK_LBUTTON, Point(10, 10));
    EXPECT_NE(spy.Ctrl().m_hWnd, ::GetCapture());
    ::SendMessageA(spy.Ctrl().m_hWnd, WM_LBUTTONUP, 0, Point(10, 10));
}

TEST(HybridInput, HoverNotifiesAndKeepsOneToolTip)
{
    CSpyParent spy(200, 100);
    CHybridCtrl& ctrl = spy.Ctrl();
    // Each element is 18 pixels high without a frame, so y 5 falls on item 1, y 25 on item 2 and y
    // 45 on item 3, which has no tip.
    PrintMarkup(&ctrl, "U(%o%I)U(%o%I)U(%o%I)", new CTipElement("First tip"), 1, new CTipElement("Second tip"), 2,
                new CFixedElement(18), 3);
    spy.Settle();
    ::SendMessageA(ctrl.m_hWnd, WM_MOUSEMOVE, 0, Point(20, 5));
    EXPECT_EQ(1, spy.LastId(NotifyMouseEnter));
    EXPECT_STREQ("First tip", ctrl.GetToolTip().GetToolText(ctrl.m_hWnd, CHybridCtrl::ToolTipId));
    // Crossing the border between the two items again and again would pile up tools if an old one
    // were left behind; the count below must still be 1.
    for (int i = 0; i < 5; i++) {
        ::SendMessageA(ctrl.m_hWnd, WM_MOUSEMOVE, 0, Point(20, 25));
        ::SendMessageA(ctrl.m_hWnd, WM_MOUSEMOVE, 0, Point(20, 5));
    }
    ::SendMessageA(ctrl.m_hWnd, WM_MOUSEMOVE, 0, Point(20, 25));
    EXPECT_EQ(2, spy.LastId(NotifyMouseEnter));
    EXPECT_EQ(1, spy.LastId(NotifyMouseLeave));
    EXPECT_EQ(1, ctrl.GetToolTip().SendMessage(TTM_GETTOOLCOUNT));
    EXPECT_STREQ("Second tip", ctrl.GetToolTip().GetToolText(ctrl.m_hWnd, CHybridCtrl::ToolTipId));
    ::SendMessageA(ctrl.m_hWnd, WM_MOUSEMOVE, 0, Point(20, 45));
    // Moving onto an item without a tip removes the tool altogether instead of leaving the
    // previous text in place.
    EXPECT_EQ(0, ctrl.GetToolTip().SendMessage(TTM_GETTOOLCOUNT));
    // Leaving the view: the mouse-leave timer drops the hover item.
    ::SetCursorPos(1000, 900);
    EXPECT_TRUE(PumpUntil([&] { return spy.LastId(NotifyMouseLeave) == 3; }, 5000));
    IHybridItem* hover = nullptr;
    EXPECT_FALSE(ctrl.GetHoverItem(&hover));
}

TEST(HybridInput, TabCyclesTheFocusAndLeavesForTheNextControl)
{
    CSpyParent spy(200, 100);
    CHybridCtrl& ctrl = spy.Ctrl();
    // A sibling button with WS_TABSTOP gives Tab somewhere to go once the control has no further
    // focusable item.
    HWND next = ::CreateWindowExA(0, "BUTTON", "Next", WS_CHILD | WS_VISIBLE | WS_TABSTOP, 0, 80, 60, 20, spy.m_hWnd,
                                  reinterpret_cast<HMENU>(7), nullptr, nullptr);
    CTipElement* a = new CTipElement("a");
    CTipElement* b = new CTipElement("b");
    // The extra references keep both elements valid for reading their focused flags until the end
    // of the test.
    a->AddRef();
    b->AddRef();
    PrintMarkup(&ctrl, "U(%o%I)U(%o)U(%o%I)", a, 1, new CFixedElement(10), b, 2);
    spy.Settle();
    ctrl.SetFocus();
    EXPECT_TRUE(a->focused);   // the control's focus goes to its first focusable item
    // Tab passes over the middle element, which is not focusable, and goes straight from a to b.
    Key(ctrl, VK_TAB);
    EXPECT_FALSE(a->focused);
    EXPECT_TRUE(b->focused);
    // b is the last focusable item, so Tab does not wrap round to a: the control gives up its
    // focus item and the button receives the window focus.
    Key(ctrl, VK_TAB);
    EXPECT_FALSE(b->focused);
    IHybridItem* focus = nullptr;
    EXPECT_FALSE(ctrl.GetFocusItem(&focus));
    EXPECT_EQ(next, ::GetFocus());
    a->Release();
    b->Release();
}

TEST(HybridInput, RemovingAnItemDropsItAsFocusCurrentHoverAndCapture)
{
    CSpyParent spy(200, 100);
    CHybridCtrl& ctrl = spy.Ctrl();
    CTipElement* e = new CTipElement("tip");
    e->AddRef();
    IHybridItem* row = nullptr;
    PrintMarkup(&ctrl, "C(%S%C){U(%o)}", StyleFramed, &row, e);
    spy.Settle();
    ::SendMessageA(ctrl.m_hWnd, WM_MOUSEMOVE, 0, Point(20, 5));
    // With false the row becomes the current item; the later call with true gives the cell the
    // focus. The two roles are kept apart, so both must be cleared on removal.
    ctrl.SetCurrentItem(row, false);
    IHybridItem* cell = nullptr;
    e->GetItem(&cell);
    ctrl.SetCurrentItem(cell, true);
    ctrl.SetCaptureItem(cell);
    ASSERT_TRUE(e->focused);
    // Only the row is removed, yet the focus and the capture belong to the cell inside it, so the
    // clean-up has to cover the whole subtree.
    ctrl.RemoveItem(row);
    EXPECT_FALSE(e->focused);
    IHybridItem* p = nullptr;
    EXPECT_FALSE(ctrl.GetFocusItem(&p));
    EXPECT_FALSE(ctrl.GetCurrentItem(&p));
    EXPECT_FALSE(ctrl.GetHoverItem(&p));
    // The test still holds its reference to the cell, so the pointer can be compared after the
    // removal. The mouse messages that follow must find no trace of the removed items.
    EXPECT_FALSE(ctrl.IsCaptureItem(cell));
    EXPECT_NE(ctrl.m_hWnd, ::GetCapture());
    ::SendMessageA(ctrl.m_hWnd, WM_MOUSEMOVE, 0, Point(20, 5));
    ::SendMessageA(ctrl.m_hWnd, WM_LBUTTONUP, 0, Point(20, 5));
    cell->Release();
    row->Release();
    e->Release();
}
