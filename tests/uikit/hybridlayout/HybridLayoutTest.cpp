// Layout arithmetic of lists, column rows and flows, item borders and heights, selection through the
// tree, collapse and expand, and Reset. Fixed-size elements keep the figures independent of fonts.
#include <gtest/gtest.h>

#include "classlib/InterfaceArray.h"
#include "uikit/ColumnSet.h"
#include "uikit/FlowLayout.h"
#include "uikit/HybridCtrl.h"
#include "uikit/IHybridItem.h"
#include "uikit/IItemArrangement.h"
#include "uikit/support/HybridTestSupport.h"

namespace
{
}

TEST(HybridLayout, ListStacksChildrenAndCollapsedOnesTakeNoHeight)
{
    CSpyParent spy(300, 200);
    CHybridCtrl& ctrl = spy.Ctrl();
    IHybridItem* a = nullptr;
    IHybridItem* b = nullptr;
    IHybridItem* c = nullptr;
    IHybridItem* box = nullptr;
    CFixedElement* ea = new CFixedElement(20);
    CFixedElement* eb = new CFixedElement(10);
    CFixedElement* ec = new CFixedElement(30);
    // The border value puts 5 pixels above the first child and none below the last. The heights
    // then add up as 5 + 20 + 0 + 30 = 55 for the box.
    PrintMarkup(&ctrl, "C(%e%C){U(%o%C)U(%o%C)U(%o%C)}", 0x00000500, &box, ea, &a, eb, &b, ec, &c);
    // Collapsing comes before Settle, so the first finished layout already leaves b out.
    b->Expand(false, false);
    spy.Settle();
    EXPECT_EQ(5, ItemRect(a).top);
    EXPECT_EQ(25, ItemRect(b).top);
    // The collapsed item keeps a position but no height: its top and bottom are both 25, and c
    // starts at that same 25.
    EXPECT_EQ(25, ItemRect(b).bottom);
    EXPECT_EQ(25, ItemRect(c).top);
    EXPECT_EQ(55, ItemRect(c).bottom);
    EXPECT_EQ(55, ItemRect(box).bottom);
    for (IHybridItem* p : {a, b, c, box})
        p->Release();
}

TEST(HybridLayout, RowCellsLoseTheOwnersBordersAtTheEdges)
{
    CSpyParent spy(400, 200);
    CHybridCtrl& ctrl = spy.Ctrl();
    CColumnSet* set = nullptr;
    IHybridItem* c0 = nullptr;
    IHybridItem* c1 = nullptr;
    // The set is passed by address for %h because its pointer is still null when the arguments are
    // evaluated; %r fills it in while the same call is running.
    PrintMarkup(&ctrl, "H(%w%w%r)C(%L){C(%h%S){U(%o%C)U(%o%C)}}", 100, 200, &set, 10, &set, StyleFramed,
                new CFixedElement(10), &c0, new CFixedElement(10), &c1);
    spy.Settle();
    // The container's margin of 10 and the row's 1-pixel frame put the first cell at 11. It gives
    // up that pixel from its own width, 100 - 1 = 99, so the next cell still starts at 110.
    EXPECT_EQ(11, ItemRect(c0).left);
    EXPECT_EQ(99, ItemRect(c0).right - ItemRect(c0).left);
    EXPECT_EQ(110, ItemRect(c1).left);
    // The second cell ends at 310, away from the row's right edge, so it keeps its full 200.
    EXPECT_EQ(200, ItemRect(c1).right - ItemRect(c1).left);
    c0->Release();
    c1->Release();
    set->Release();
}

TEST(HybridLayout, PercentColumnsShareTheRowsInnerWidth)
{
    struct Case
    {
        int style;
        int widths[3];
        int count;
        int viewWidth;
        // Fixed columns are taken off the width first and the percentages divide the rest. With a
        // width of 420 and a last column of 120, 300 remain, giving 210 and 90. With 301 and no
        // fixed column, half is 150.5 and is cut to 150. With two fixed columns of 20 in 240, 99
        // percent of 200 is 198.
        int expected[3];
    } cases[] = {
        {StylePercentColumns, {50, 50}, 2, 301, {150, 150}},
        {StylePercentColumns | StyleFixedLast, {70, 30, 120}, 3, 420, {210, 90, 120}},
        {StylePercentColumns | StyleFixedFirst, {40, 50, 50}, 3, 240, {40, 100, 100}},
        {StylePercentColumns | StyleFixedLastTwo, {99, 20, 20}, 3, 240, {198, 20, 20}},
    };
    for (const Case& k : cases) {
        CSpyParent spy(k.viewWidth, 100);
        CHybridCtrl& ctrl = spy.Ctrl();
        CColumnSet* set = nullptr;
        // The number of codes must match the arguments exactly, so two and three columns need
        // separate markup strings.
        if (k.count == 2)
            PrintMarkup(&ctrl, "H(%w%w%r)C(%h%S){U(%o)U(%o)}", k.widths[0], k.widths[1], &set, &set, k.style,
                        new CFixedElement(10), new CFixedElement(10));
        else
            PrintMarkup(&ctrl, "H(%w%w%w%r)C(%h%S){U(%o)U(%o)U(%o)}", k.widths[0], k.widths[1], k.widths[2], &set, &set,
                        k.style, new CFixedElement(10), new CFixedElement(10), new CFixedElement(10));
        // The percentages become pixel widths only during layout, so the set is read after
        // settling.
        spy.Settle();
        for (int i = 0; i < k.count; i++)
            EXPECT_EQ(k.expected[i], set->GetWidth(i)) << "style " << k.style << " column " << i;
        set->Release();
    }
}

TEST(HybridLayout, RowsOfDifferentWidthsOverOnePercentSetSettle)
{
    // Two rows of different widths share one percentage set: each layout moves the widths, but the control
    // must come to rest instead of relaying out for ever.
    CSpyParent spy(300, 200);
    CHybridCtrl& ctrl = spy.Ctrl();
    CColumnSet* set = nullptr;
    // The first row has 300 pixels and wants columns of 150. The second is indented by 100 and
    // wants columns of 100. Both write to the same set, so each undoes the other's widths.
    PrintMarkup(&ctrl, "H(%w%w%r)C(%h%S){U(%o)U(%o)}C(%L){C(%h%S){U(%o)U(%o)}}", 50, 50, &set, &set,
                StylePercentColumns, new CFixedElement(10), new CFixedElement(10), 100, &set, StylePercentColumns,
                new CFixedElement(10), new CFixedElement(10));
    spy.Settle();
    int relayouts = 0;
    EXPECT_TRUE(PumpUntil(
        [&] {
            MSG msg;
            // PM_NOREMOVE only looks at the queue. The relayout message stays there to be
            // dispatched by the pump, so checking for it does not stop the process being measured.
            bool pending = ::PeekMessageA(&msg, ctrl.m_hWnd, MsgHybridRelayout, MsgHybridRelayout, PM_NOREMOVE) != 0;
            relayouts += pending;
            return !pending;
        },
        5000));
    // Counts the polls that found a relayout pending. The limit leaves room for some back and
    // forth but fails on a control that keeps posting.
    EXPECT_LT(relayouts, 20);
    set->Release();
}

TEST(HybridLayout, CellsArePlacedByTheirPlacementBits)
{
    CSpyParent spy(300, 200);
    CHybridCtrl& ctrl = spy.Ctrl();
    CColumnSet* set = nullptr;
    IHybridItem* center = nullptr;
    IHybridItem* tall = nullptr;
    IHybridItem* bottom = nullptr;
    IHybridItem* stretch = nullptr;
    PrintMarkup(&ctrl, "H(%w%w%w%w%r)C(%h){U(%o%S%C)U(%o%C)U(%o%S%C)U(%o%C)}", 50, 50, 50, 50, &set, &set,
                new CFixedElement(10), StyleCellCenter, &center, new CFixedElement(30), &tall, new CFixedElement(10),
                StyleCellBottom, &bottom, new CFixedElement(10), &stretch);
    spy.Settle();
    // The tallest cell sets the row height of 30, so its top serves as the reference for the other
    // three.
    int top = ItemRect(tall).top;
    // Centring a 10-pixel element in 30 leaves (30 - 10) / 2 = 10 above it; bottom placement
    // leaves 30 - 10 = 20.
    EXPECT_EQ(top + 10, ItemRect(center).top);
    EXPECT_EQ(10, ItemRect(center).bottom - ItemRect(center).top);
    EXPECT_EQ(top + 20, ItemRect(bottom).top);
    // Without placement bits the cell is stretched, so its bottom meets the row's bottom although
    // its element is only 10 high.
    EXPECT_EQ(top + 30, ItemRect(stretch).bottom);
    for (IHybridItem* p : {center, tall, bottom, stretch})
        p->Release();
    set->Release();
}

TEST(HybridLayout, FlowWrapsWhenTheLastWidthNoLongerFits)
{
    CSpyParent spy(100, 200);
    CHybridCtrl& ctrl = spy.Ctrl();
    IHybridItem* flow = nullptr;
    IHybridItem* kids[5] = {};
    // The value -1 in place of a column set's address asks for a flow arrangement.
    PrintMarkup(&ctrl, "C(%h%C){U(%o%C)U(%o%C)U(%o%C)U(%o%C)U(%o%C)}", reinterpret_cast<CColumnSet**>(-1), &flow,
                new CFixedElement(10, 40), &kids[0], new CFixedElement(10, 40), &kids[1], new CFixedElement(10, 40),
                &kids[2], new CFixedElement(10, 40), &kids[3], new CFixedElement(10, 40), &kids[4]);
    spy.Settle();
    // Two children of 40 fill 80 of the 100 pixels. A third would end at 120, so it starts the
    // next line, 10 pixels further down.
    const int lefts[] = {0, 40, 0, 40, 0};
    const int tops[] = {0, 0, 10, 10, 20};
    for (int i = 0; i < 5; i++) {
        EXPECT_EQ(lefts[i], ItemRect(kids[i]).left) << i;
        EXPECT_EQ(tops[i], ItemRect(kids[i]).top) << i;
    }
    IItemArrangement* arrangement = nullptr;
    ASSERT_TRUE(flow->GetArrangement(&arrangement));
    // The kind must be confirmed before the static_cast below, which does no check of its own.
    ASSERT_EQ(ArrangeFlow, arrangement->GetKind());
    // The reference points into the arrangement, so it may be used only until the arrangement is
    // released.
    const std::vector<RECT>& gaps = static_cast<CFlowLayout*>(arrangement)->GetGaps();
    // There is one gap per line, covering what the children leave free on the right: from 80 on
    // the two full lines and from 40 on the last, which holds a single child.
    ASSERT_EQ(3u, gaps.size());
    EXPECT_EQ(80, gaps[0].left);
    EXPECT_EQ(100, gaps[0].right);
    EXPECT_EQ(80, gaps[1].left);
    EXPECT_EQ(40, gaps[2].left);
    EXPECT_EQ(30, ItemRect(flow).bottom);
    arrangement->Release();
    flow->Release();
    for (IHybridItem* p : kids)
        p->Release();
}

TEST(HybridLayout, InsertingBeforeTheFirstChildMakesItFirst)
{
    CSpyParent spy(300, 200);
    CHybridCtrl& ctrl = spy.Ctrl();
    IHybridItem* first = nullptr;
    IHybridItem* added = nullptr;
    PrintMarkup(&ctrl, "U(%o%C)U(%o)", new CFixedElement(10), &first, new CFixedElement(10));
    // Here %b takes the address of the item to insert in front of. The new element is 7 high,
    // which moves the former first item from 0 to 7.
    PrintMarkup(&ctrl, "U(%o%b%C)", new CFixedElement(7), &first, &added);
    spy.Settle();
    EXPECT_EQ(0, ItemRect(added).top);
    EXPECT_EQ(7, ItemRect(first).top);
    IHybridItem* prev = nullptr;
    EXPECT_FALSE(added->GetPrev(&prev));
    IHybridItem* next = nullptr;
    ASSERT_TRUE(added->GetNext(&next));
    // Compares object identity rather than raw pointers, since one object may be reached through
    // different interface pointers.
    EXPECT_TRUE(IsSameObject(next, first));
    next->Release();
    first->Release();
    added->Release();
}

TEST(HybridLayout, FramedItemsAddTheirFrameToBordersAndHeight)
{
    CSpyParent spy(300, 200);
    CHybridCtrl& ctrl = spy.Ctrl();
    IHybridItem* framed = nullptr;
    IHybridItem* plain = nullptr;
    PrintMarkup(&ctrl, "U(%o%S%C)U(%o%C%e)", new CFixedElement(16), StyleFramed, &framed, new CFixedElement(16), &plain,
                0x00000200);
    // Without borders of its own, a framed item reports the frame's 1 pixel on all four sides.
    EXPECT_EQ(0x01010101, framed->GetBorders());
    framed->SetBorders(0x00000200);
    // Once borders are set, the frame is added to the byte that was given, 2 + 1 = 3, and the
    // bytes left at zero stay zero.
    EXPECT_EQ(0x00000300, framed->GetBorders());
    EXPECT_EQ(0x00000200, plain->GetBorders());
    // The height is the element plus the frame above and below, 16 + 2 = 18. The border values do
    // not enter it, as the plain item shows: it has a border of 2 and is still 16 high.
    EXPECT_EQ(18, framed->GetHeight(100, false));
    EXPECT_EQ(16, plain->GetHeight(100, false));
    framed->Release();
    plain->Release();
}

TEST(HybridLayout, SelectionPassesDownTheTree)
{
    CSpyParent spy(300, 200);
    CHybridCtrl& ctrl = spy.Ctrl();
    IHybridItem* row = nullptr;
    IHybridItem* child = nullptr;
    IHybridItem* other = nullptr;
    PrintMarkup(&ctrl, "C(%S%C){U(%o%C)U(%o%C)}", StyleFramed, &row, new CFixedElement(10), &child,
                new CFixedElement(10), &other);
    // One child is selected beforehand, so selecting the row meets both a selected and an
    // unselected child.
    child->SetSelected(true);
    row->SetSelected(true);
    EXPECT_TRUE(child->IsSelected());
    EXPECT_TRUE(other->IsSelected());
    row->SetSelected(false);
    EXPECT_FALSE(child->IsSelected());
    EXPECT_FALSE(other->IsSelected());
    // Deselecting reaches the children also when the row itself was not selected.
    child->SetSelected(true);
    row->SetSelected(false);
    EXPECT_FALSE(child->IsSelected());
    CInterfaceArray selected;
    row->SetSelected(true);
    ctrl.GetSelectedItems(selected);
    // Both children are selected along with the row, but the list names only the topmost selected
    // item, so nobody handles the same subtree twice.
    ASSERT_EQ(1, selected.GetSize());
    EXPECT_TRUE(IsSameObject(selected.GetAt(0), row));
    for (IHybridItem* p : {row, child, other})
        p->Release();
}

TEST(HybridLayout, CollapseAndExpandKeepNestedStates)
{
    CSpyParent spy(300, 300);
    CHybridCtrl& ctrl = spy.Ctrl();
    IHybridItem* outer = nullptr;
    IHybridItem* inner = nullptr;
    IHybridItem* innerChild = nullptr;
    IHybridItem* sibling = nullptr;
    PrintMarkup(&ctrl, "C(%C){C(%C){U(%o%C)}U(%o%C)}", &outer, &inner, new CFixedElement(40), &innerChild,
                new CFixedElement(20), &sibling);
    // With the inner container's 40 pixels folded away, the outer one is only as high as the
    // sibling, 20.
    inner->Expand(false, false);
    spy.Settle();
    EXPECT_EQ(20, ItemRect(outer).bottom);

    outer->Expand(false, false);
    spy.Settle();
    EXPECT_EQ(0, ItemRect(outer).bottom);
    // Collapsing the outer container marks everything below it as hidden, including the grandchild
    // that was already out of the layout.
    for (IHybridItem* p : {inner, innerChild, sibling})
        EXPECT_TRUE(p->GetState() & StateHidden);
    EXPECT_FALSE(outer->IsExpanded());

    // Expanding must restore the state from before the collapse rather than open everything, so
    // the height returns to 20 and not to 60.
    outer->Expand(true, false);
    spy.Settle();
    EXPECT_TRUE(outer->IsExpanded());
    EXPECT_TRUE(sibling->IsVisible());
    EXPECT_FALSE(inner->GetState() & StateHidden);
    EXPECT_FALSE(inner->IsExpanded());      // collapsed by itself, it stays collapsed
    EXPECT_FALSE(innerChild->IsVisible());  // and its own child stays out of the layout
    EXPECT_EQ(20, ItemRect(outer).bottom);

    inner->Expand(true, false);
    spy.Settle();
    EXPECT_TRUE(innerChild->IsVisible());
    // Now both contribute: 40 from the inner child and 20 from the sibling.
    EXPECT_EQ(60, ItemRect(outer).bottom);
    for (IHybridItem* p : {outer, inner, innerChild, sibling})
        p->Release();
}

TEST(HybridLayout, TransparentItemsRepaintThroughTheNearestOpaqueAncestor)
{
    CSpyParent spy(300, 200);
    CHybridCtrl& ctrl = spy.Ctrl();
    CColumnSet* set = nullptr;
    CFixedElement* owner = new CFixedElement(30, 0, 0x0000FF);
    CFixedElement* cell = new CFixedElement(10);
    owner->AddRef();
    cell->AddRef();
    IHybridItem* cellItem = nullptr;
    // The row and its cell are both transparent, which makes the outer item with the coloured
    // element the nearest one that can paint a background for them.
    PrintMarkup(&ctrl, "H(%w%r)U(%o){C(%h%S){U(%o%S%C)}}", 100, &set, owner, &set, StyleTransparent, cell,
                StyleTransparent, &cellItem);
    spy.Settle();
    // Painting happens later, when messages are pumped, so the test compares paint counts instead
    // of expecting a paint within Invalidate.
    long before = owner->paints;
    cellItem->Invalidate();
    EXPECT_TRUE(PumpUntil([&] { return owner->paints > before; }, 5000));

    // A collapsed item queues nothing.
    IHybridItem* ownerItem = nullptr;
    owner->GetItem(&ownerItem);
    ownerItem->Expand(false, false);
    spy.Settle();
    // The count is read after settling, so paints caused by the collapse itself are not mistaken
    // for an effect of Invalidate.
    long cellPaints = cell->paints;
    cellItem->Invalidate();
    PumpPending();
    EXPECT_EQ(cellPaints, cell->paints);
    ownerItem->Release();
    cellItem->Release();
    owner->Release();
    cell->Release();
    set->Release();
}

TEST(HybridLayout, ReplacingAnOccupiedCellRemovesTheOldItem)
{
    CSpyParent spy(300, 200);
    CHybridCtrl& ctrl = spy.Ctrl();
    CColumnSet* set = nullptr;
    IHybridItem* row = nullptr;
    IHybridItem* old = nullptr;
    PrintMarkup(&ctrl, "H(%w%w%r)C(%h%C){U(%o%C)}", 50, 50, &set, &set, &row, new CFixedElement(10), &old);
    // Prints into the existing row. Cell 0 is occupied and gets the new element; cell 7 does not
    // exist in a set of two columns.
    PrintMarkup(&ctrl, "C(%p){U(%o%n)U(%o%n)}", &row, new CFixedElement(12), 0, new CFixedElement(12), 7);
    IItemArrangement* cells = nullptr;
    ASSERT_TRUE(row->GetArrangement(&cells));
    EXPECT_EQ(1, cells->GetChildCount());   // the cell beyond the set was refused
    IItemArrangement* parent = nullptr;
    // The test's own reference keeps the old item alive after its replacement, so its missing
    // parent can be checked directly.
    EXPECT_FALSE(old->GetParentArrangement(&parent));   // unlinked, not left dangling
    cells->Release();
    old->Release();
    row->Release();
    set->Release();
}

TEST(HybridLayout, ResetDropsEveryItemAndAcceptsNewMarkup)
{
    CSpyParent spy(300, 200);
    CHybridCtrl& ctrl = spy.Ctrl();
    CFixedElement* e = new CFixedElement(30);
    e->focusable = true;
    IHybridItem* item = nullptr;
    PrintMarkup(&ctrl, "U(%o%S%C)", e, StyleFramed, &item);
    spy.Settle();
    // The two calls make the same item first the focus item and then the current item; the mouse
    // move adds hover. Reset then has all three to forget.
    ctrl.SetCurrentItem(item, true);
    ctrl.SetCurrentItem(item, false);
    ::SendMessageA(ctrl.m_hWnd, WM_MOUSEMOVE, 0, Point(10, 10));
    IHybridItem* p = nullptr;
    ASSERT_TRUE(ctrl.GetHoverItem(&p));
    p->Release();

    ctrl.Reset(true);
    EXPECT_FALSE(ctrl.GetFocusItem(&p));
    EXPECT_FALSE(ctrl.GetHoverItem(&p));
    EXPECT_FALSE(ctrl.GetCurrentItem(&p));
    IItemArrangement* parent = nullptr;
    // The item outlives Reset through the test's reference, but it no longer belongs to any list.
    EXPECT_FALSE(item->GetParentArrangement(&parent));
    item->Release();

    IHybridItem* fresh = nullptr;
    PrintMarkup(&ctrl, "U(%o%C)", new CFixedElement(25), &fresh);
    spy.Settle();
    // Only the new element counts. Anything left of the old framed item would have added its 30 +
    // 2 pixels.
    EXPECT_EQ(25, ctrl.GetContentHeight());
    EXPECT_EQ(0, ItemRect(fresh).top);
    ::SendMessageA(ctrl.m_hWnd, WM_LBUTTONDOWN, MK_LBUTTON, Point(10, 10));
    ::SendMessageA(ctrl.m_hWnd, WM_LBUTTONUP, 0, Point(10, 10));
    fresh->Release();
}
