// CHybridCtrl: mouse buttons and selection, the rubber band, hover, cursor and tool tip, keyboard
// navigation, keyboard focus, and the current and focus items.
#include <algorithm>

#include "classlib/Gdi.h"
#include "uikit/HybridCtrl.h"
#include "uikit/IHybridElement.h"
#include "uikit/IHybridItem.h"
#include "uikit/IItemArrangement.h"

namespace
{
// GetKeyState's high bit means the key is down; the low bit is only the toggle state, so it is
// masked out.
bool KeyHeld(int vk) { return (::GetKeyState(vk) & 0x8000) != 0; }

// The element of an item when it is enabled (AddRef'd), else null.
IHybridElement* EnabledElement(IHybridItem* pItem)
{
    IHybridElement* pElement = nullptr;
    if (!pItem || !pItem->GetElement(&pElement))
        return nullptr;
    if (!pElement->IsEnabled()) {
        pElement->Release();
        return nullptr;
    }
    return pElement;
}

// Unlike EnabledElement, this returns disabled elements too. It takes a null item and then gives
// null. The caller releases the result.
IHybridElement* AnyElement(IHybridItem* pItem)
{
    IHybridElement* pElement = nullptr;
    if (pItem)
        pItem->GetElement(&pElement);
    return pElement;
}

// The previous sibling when it is framed, else null (AddRef'd).
IHybridItem* PrevFramed(IHybridItem* pItem)
{
    IHybridItem* pPrev = nullptr;
    if (!pItem->GetPrev(&pPrev))
        return nullptr;
    // Upward walks end at the first unframed sibling, so an unframed item above the rows is never
    // reached as a row.
    if (!(pPrev->GetStyle() & StyleFramed)) {
        pPrev->Release();
        return nullptr;
    }
    return pPrev;
}

// The next sibling (AddRef'd), or null at the end. It does not test StyleFramed, so callers that
// need a framed row must check that themselves.
IHybridItem* Next(IHybridItem* pItem)
{
    IHybridItem* pNext = nullptr;
    pItem->GetNext(&pNext);
    return pNext;
}

// The item is both the receiver and the reported source of the notification. A null item is
// ignored.
void NotifyChain(IHybridItem* pItem, int code)
{
    if (pItem)
        pItem->Notify(code, pItem);
}

// Adding the scroll position gives a top that stays comparable while the view moves: a top of -30
// at scroll 200 becomes 170.
int ContentTop(IHybridItem* pItem, int scroll)
{
    RECT rc;
    pItem->GetRect(&rc);
    return rc.top + scroll;
}
}

// On false, *ppItem is left untouched, so callers should test the result or start from null. On
// true they own one reference. The two getters below work the same way.
bool CHybridCtrl::GetFocusItem(IHybridItem** ppItem)
{
    if (!ppItem || !m_pFocusItem)
        return false;
    *ppItem = m_pFocusItem;
    m_pFocusItem->AddRef();
    return true;
}

bool CHybridCtrl::GetCurrentItem(IHybridItem** ppItem)
{
    if (!ppItem || !m_pCurrentItem)
        return false;
    *ppItem = m_pCurrentItem;
    m_pCurrentItem->AddRef();
    return true;
}

bool CHybridCtrl::GetHoverItem(IHybridItem** ppItem)
{
    if (!ppItem || !m_pHoverItem)
        return false;
    *ppItem = m_pHoverItem;
    m_pHoverItem->AddRef();
    return true;
}

bool CHybridCtrl::IsFocusItem(IHybridItem* pItem) { return m_pFocusItem && IsSameObject(m_pFocusItem, pItem); }
bool CHybridCtrl::IsCurrentItem(IHybridItem* pItem) { return m_pCurrentItem && IsSameObject(m_pCurrentItem, pItem); }

// Replaces the focus item (focus true) or the current item (focus false); both slots share one
// path. Null clears the slot. The old item is told and released before the new one is stored, and
// setting the same object again does nothing.
void CHybridCtrl::SetCurrentItem(IHybridItem* pItem, bool focus)
{
    IHybridItem*& slot = focus ? m_pFocusItem : m_pCurrentItem;
    if (!slot && !pItem)
        return;
    if (slot && pItem && IsSameObject(slot, pItem))
        return;
    // A new focus item is turned down before anything changes, so the previous one keeps the
    // focus. An item without an element is accepted.
    if (focus && pItem) {
        IHybridElement* pElement = AnyElement(pItem);
        bool refused = pElement && (!pElement->CanFocus() || !pElement->IsEnabled());
        if (pElement)
            pElement->Release();
        if (refused)
            return;
    }
    if (pItem) {
        // Two references are needed because the calls below may run code that replaces the slot
        // and releases its reference; pItem must outlive them.
        pItem->AddRef();   // the slot's reference
        pItem->AddRef();   // held while the element and the owners are told
    }
    if (IHybridItem* pOld = slot) {
        // The slot is emptied before the callbacks, so code they run no longer finds the old item
        // as focus or current. pOld carries the slot's reference until the Release below.
        slot = nullptr;
        if (focus) {
            if (IHybridElement* pElement = AnyElement(pOld)) {
                pElement->SetFocus(false);
                pElement->Release();
            }
        }
        pOld->Invalidate();
        pOld->Release();
    }
    slot = pItem;
    if (!pItem)
        return;
    if (focus) {
        if (IHybridElement* pElement = AnyElement(pItem)) {
            pElement->SetFocus(true);
            pElement->Release();
        }
    }
    pItem->Invalidate();
    // Only a change of the current row is announced to the item; focus changes go to the element
    // through SetFocus.
    if (!focus)
        NotifyChain(pItem, NotifyCurrentChanged);
    pItem->Release();
}

// Selects both ends and the siblings between them; rows already selected elsewhere stay so.
// Neither argument may be null. If pTo is not met, the walk runs on until the siblings end, or
// going up until an unframed one.
void CHybridCtrl::SelectRange(IHybridItem* pFrom, IHybridItem* pTo)
{
    int scroll = GetScrollPos();
    // The direction comes from positions: from a row at 120 to one at 40 the walk goes up, and
    // equal tops count as down.
    bool upward = ContentTop(pTo, scroll) < ContentTop(pFrom, scroll);
    IHybridItem* pItem = pFrom;
    pItem->AddRef();
    while (pItem) {
        pItem->SetSelected(true);
        if (IsSameObject(pItem, pTo)) {
            pItem->Release();
            break;
        }
        // The step is fetched before the current item is released, since it is reached through
        // that item.
        IHybridItem* pStep = upward ? PrevFramed(pItem) : Next(pItem);
        pItem->Release();
        pItem = pStep;
    }
}

// Shared by both buttons. It finds the hit item and its selectable row, adjusts the selection,
// lets the element react, then moves current and focus; a press that hits no usable target starts
// the rubber band.
void CHybridCtrl::OnButtonDown(bool left, UINT flags, POINT pt)
{
    SetFocus();
    bool ctrl = (flags & MK_CONTROL) != 0;
    bool shift = (flags & MK_SHIFT) != 0;
    IHybridItem* pHit = nullptr;
    HitTestRoot(pt, &pHit);
    IHybridItem* pRow = nullptr;
    if (pHit)
        pHit->GetSelectableItem(&pRow);
    // Must be read before ClearSelection, which would reset IsSelected. A right press on one of
    // five selected rows keeps all five, while a right press on an unselected row drops them.
    bool keep = (ctrl && !m_singleSelection) || (!left && pRow && pRow->IsSelected());
    if (!keep)
        ClearSelection();
    UpdateCursorAndTip(pt);
    // Kept now because SetCurrentItem below overwrites the member, and a Shift click needs the
    // former row as the start of its range.
    IHybridItem* pOldCurrent = m_pCurrentItem;
    if (pOldCurrent)
        pOldCurrent->AddRef();
    IHybridItem* pTarget = nullptr;
    if (pHit) {
        bool handled = false;
        if (IHybridElement* pElement = EnabledElement(pHit)) {
            handled = left ? pElement->OnLButtonDown(pt) : pElement->OnRButtonDown(pt);
            pElement->Release();
        }
        // A selectable row becomes the target whether or not its element handled the press.
        // Without a row, the hit item counts only if its element handled it.
        if (pRow) {
            if (ctrl && !m_singleSelection)
                pRow->SetSelected(!pRow->IsSelected());
            else
                pRow->SetSelected(true);
            SetCurrentItem(pRow, false);
            pTarget = pRow;
        } else if (handled) {
            pTarget = pHit;
        }
    }
    if (pTarget) {
        // Runs after the Ctrl toggle, so with Ctrl and Shift together the clicked row ends up
        // selected even if the toggle had just cleared it.
        if (shift && pOldCurrent)
            SelectRange(pOldCurrent, pTarget);
        if (pTarget->GetStyle() & StyleFramed) {
            SetCurrentItem(pTarget, true);
            ::PostMessageA(::GetParent(m_hWnd), MsgSelChanged, static_cast<WPARAM>(pTarget->GetId()), 0);
        }
    } else if (!::GetCapture() && !m_singleSelection) {
        // The band's y values are content coordinates, so the anchor stays on the same content
        // while the view scrolls. A press at y 20 with scroll 300 anchors at 320.
        int y = GetScrollPos() + pt.y;
        m_bandAnchorX = m_bandEndX = pt.x;
        m_bandAnchorY = m_bandEndY = y;
        m_rubberBandActive = true;
        CClientDC dc(m_hWnd);
        ToggleRubberBand(dc);
        ::SetCapture(m_hWnd);
    }
    // Also covers items that were no target. For a framed row focused above, SetCurrentItem sees
    // the same object and returns at once.
    if (pHit)
        SetCurrentItem(pRow ? pRow : pHit, true);
    if (pOldCurrent)
        pOldCurrent->Release();
    if (pRow)
        pRow->Release();
    if (pHit)
        pHit->Release();
}

// Can be called with no band in progress: each part checks its own flag. The band is toggled off
// while its end points still match what was drawn.
void CHybridCtrl::EndRubberBand()
{
    if (m_rubberBandDrawn) {
        CClientDC dc(m_hWnd);
        ToggleRubberBand(dc);
    }
    if (m_rubberBandActive) {
        // Cleared before ReleaseCapture, which sends WM_CAPTURECHANGED synchronously; code run by
        // that message then sees the band as finished.
        m_rubberBandActive = false;
        if (::GetCapture() == m_hWnd)
            ::ReleaseCapture();
    }
    KillTimer(TimerAutoScroll);
    m_autoScrollRunning = false;
}

void CHybridCtrl::OnLButtonUp(UINT flags, POINT pt)
{
    EndRubberBand();
    // A capture item receives the release even when the pointer has left it, so an element that
    // began a drag also sees its end.
    IHybridItem* pItem = m_pCaptureItem;
    if (pItem)
        pItem->AddRef();
    else
        HitTestRoot(pt, &pItem);
    // Disabled elements are included, so one that was disabled while pressed still gets its
    // button-up.
    if (IHybridElement* pElement = AnyElement(pItem)) {
        pElement->OnLButtonUp(pt);
        pElement->Release();
    }
    if (pItem)
        pItem->Release();
    // Sent for every release, with no item, whether or not something was hit.
    Notify(NotifyLeftButtonUp, nullptr);
}

void CHybridCtrl::OnRButtonUp(UINT flags, POINT pt)
{
    EndRubberBand();
    UpdateCursorAndTip(pt);
    IHybridItem* pItem = nullptr;
    // A hit item gets the notification through its own Notify; empty space reports through the
    // control with a null item.
    if (HitTestRoot(pt, &pItem)) {
        if (IHybridElement* pElement = AnyElement(pItem)) {
            pElement->OnRButtonUp(pt);
            pElement->Release();
        }
        NotifyChain(pItem, NotifyRightButtonUp);
        pItem->Release();
    } else {
        Notify(NotifyRightButtonUp, nullptr);
    }
}

void CHybridCtrl::OnLButtonDblClk(UINT flags, POINT pt)
{
    IHybridItem* pItem = nullptr;
    if (!HitTestRoot(pt, &pItem))
        return;
    bool handled = false;
    if (IHybridElement* pElement = AnyElement(pItem)) {
        handled = pElement->OnLButtonDblClk(pt);
        pElement->Release();
    }
    // The double-click notification goes out only if the element did not use the click itself.
    if (!handled)
        NotifyChain(pItem, NotifyDoubleClick);
    pItem->Release();
}

// Runs in one of three modes: extending the rubber band, selecting the row under the pointer, or
// tracking hover and capture. The first two return early, so no enter or move calls reach the
// elements.
void CHybridCtrl::OnMouseMove(UINT flags, POINT pt)
{
    RECT view;
    GetViewRect(&view);
    if (m_rubberBandActive) {
        CClientDC dc(m_hWnd);
        // The band is taken off the screen before its end moves, because toggling removes it only
        // at the coordinates it was drawn with.
        if (m_rubberBandDrawn)
            ToggleRubberBand(dc);
        // Only x is limited to the view. y may run outside, which is what selects rows beyond the
        // edge and starts the scrolling.
        int x = std::max(static_cast<int>(view.left), std::min(static_cast<int>(pt.x), static_cast<int>(view.right)));
        if ((pt.y < 0 || pt.y > view.bottom - view.top) && !m_autoScrollRunning) {
            SetTimer(TimerAutoScroll, 50);
            // The posted message gives the first scroll step at once instead of after 50 ms.
            PostMessage(WM_TIMER, TimerAutoScroll);
            m_autoScrollRunning = true;
        }
        m_bandEndX = x;
        m_bandEndY = GetScrollPos() + pt.y;
        // Sorted because a drag may go any way: anchor (100, 300) and end (40, 250) give left 40,
        // top 250, right 100, bottom 300.
        RECT band = {std::min(m_bandAnchorX, m_bandEndX), std::min(m_bandAnchorY, m_bandEndY),
                     std::max(m_bandAnchorX, m_bandEndX), std::max(m_bandAnchorY, m_bandEndY)};
        if (m_pRoot)
            m_pRoot->SelectInRect(band, 0);
        // Painting the changed rows may already have removed and redrawn the band.
        if (!m_rubberBandDrawn)
            ToggleRubberBand(dc);
        return;
    }
    // Leaving the window produces no WM_MOUSEMOVE here, so a 100 ms timer polls the pointer. The
    // flag prevents restarting it on each move.
    if (::GetCapture() != m_hWnd && !m_mouseLeaveTimerRunning) {
        SetTimer(TimerMouseLeave, 100);
        m_mouseLeaveTimerRunning = true;
    }
    if (m_hoverSelects) {
        ClearSelection();
        IHybridItem* pHit = nullptr;
        if (HitTestRoot(pt, &pHit)) {
            IHybridItem* pRow = nullptr;
            if (pHit->GetSelectableItem(&pRow)) {
                pRow->SetSelected(true);
                pRow->Release();
            }
            pHit->Release();
        }
        return;
    }
    IHybridItem* pTarget = m_pCaptureItem;
    if (pTarget)
        pTarget->AddRef();
    else
        HitTestRoot(pt, &pTarget);
    bool entered = false;
    // True when the target and the hover item differ, including when just one is null. With both
    // null there is nothing to change.
    if (!(pTarget && m_pHoverItem && IsSameObject(pTarget, m_pHoverItem)) && (pTarget || m_pHoverItem)) {
        SetHoverItem(pTarget);
        entered = pTarget != nullptr;
    }
    // Read again from the member, since SetHoverItem runs leave callbacks that may have changed
    // it. The extra reference keeps the item alive through the handlers below.
    if (IHybridItem* pHover = m_pHoverItem) {
        pHover->AddRef();
        if (IHybridElement* pElement = EnabledElement(pHover)) {
            if (entered)
                pElement->OnMouseEnter();
            pElement->OnMouseMove(pt);
            pElement->Release();
        }
        if (entered)
            NotifyChain(pHover, NotifyMouseEnter);
        pHover->Release();
    }
    if (pTarget)
        pTarget->Release();
    UpdateCursorAndTip(pt);
}

// Leave calls for the old item come from here; enter calls are made by OnMouseMove afterwards.
// Passing null just ends the hover.
void CHybridCtrl::SetHoverItem(IHybridItem* pItem)
{
    if (IHybridItem* pOld = m_pHoverItem) {
        // Detached first, so the leave handlers do not find the old item as hovered; pOld keeps
        // its reference until they are done.
        m_pHoverItem = nullptr;
        if (IHybridElement* pElement = AnyElement(pOld)) {
            pElement->OnMouseLeave();
            pElement->Release();
        }
        NotifyChain(pOld, NotifyMouseLeave);
        pOld->Release();
    }
    if (pItem)
        pItem->AddRef();
    // The slot is normally empty here, but a leave handler could have filled it, and that
    // reference would be lost by the assignment below.
    ReleaseCounted(m_pHoverItem);
    m_pHoverItem = pItem;
}

// Works from the hover item, so it must run after that has been updated. Without a hover item it
// sets the arrow and removes the tip.
void CHybridCtrl::UpdateCursorAndTip(POINT pt)
{
    HCURSOR hCursor = nullptr;
    const char* tip = nullptr;
    RECT tipRect = {};
    if (m_pHoverItem) {
        if (IHybridElement* pElement = EnabledElement(m_pHoverItem)) {
            hCursor = pElement->GetCursor(pt);
            pElement->Release();
        }
        // The tip is taken from disabled elements too, unlike the cursor, so a disabled item can
        // still show its text.
        if (IHybridElement* pElement = AnyElement(m_pHoverItem)) {
            tip = pElement->GetToolTipText();
            m_pHoverItem->GetRect(&tipRect);
            if (tip && *tip) {
                // The one tool follows the hover item: registered once, moved and retitled when they change.
                if (m_tipText != tip || !::EqualRect(&tipRect, &m_tipRect) ||
                    !m_toolTip.HasTool(m_hWnd, ToolTipId)) {
                    m_toolTip.AddTool(m_hWnd, ToolTipId, tip, tipRect);
                    m_tipText = tip;
                    m_tipRect = tipRect;
                }
            }
            pElement->Release();
        }
    }
    // A non-empty m_tipText marks the tool as registered; emptying it stops DelTool from being
    // called again on every move.
    if ((!tip || !*tip) && !m_tipText.IsEmpty()) {
        m_toolTip.DelTool(m_hWnd, ToolTipId);
        m_tipText.Empty();
    }
    // Remembered so that OnSetCursor can apply the same cursor between moves.
    m_hCursor = hCursor ? hCursor : ::LoadCursorA(nullptr, IDC_ARROW);
    ::SetCursor(m_hCursor);
}

void CHybridCtrl::OnMouseLeaveTimer()
{
    // During a capture the pointer may be outside and the hover must stay. The timer keeps running
    // and checks again later.
    if (::GetCapture() == m_hWnd)
        return;
    POINT cursor;
    ::GetCursorPos(&cursor);
    RECT view;
    GetViewRect(&view);
    ClientToScreen(&view);
    if (::PtInRect(&view, cursor))
        return;
    KillTimer(TimerMouseLeave);
    m_mouseLeaveTimerRunning = false;
    SetHoverItem(nullptr);
}

// Each tick scrolls by the pointer's distance beyond the edge, so pulling further scrolls faster.
// Once the pointer is back inside, the timer stops and OnMouseMove can start it again.
void CHybridCtrl::OnAutoScrollTimer()
{
    POINT p;
    ::GetCursorPos(&p);
    ScreenToClient(&p);
    RECT view;
    GetViewRect(&view);
    int viewHeight = view.bottom - view.top;
    int s = GetScrollPos();
    if (p.y > viewHeight) {
        // With content 1000, view 300 and scroll 600, a pointer at y 350 scrolls to 650; at y 500
        // the minimum caps it at 700, the last full view.
        ScrollTo(std::min(m_contentHeight, s + static_cast<int>(p.y)) - viewHeight);
    } else if (p.y >= 0) {
        KillTimer(TimerAutoScroll);
        m_autoScrollRunning = false;
    } else {
        // Here p.y is negative: scroll 30 and y -50 would give -20, so it stops at 0.
        ScrollTo(std::max(0, s + static_cast<int>(p.y)));
    }
}

// Does nothing while an element's context menu is open or the pointer is over the scroll bar;
// otherwise it reapplies the cursor chosen by UpdateCursorAndTip.
BOOL CHybridCtrl::OnSetCursor(HWND hWnd, UINT nHitTest, UINT message)
{
    if (m_contextMenuOpen)
        return FALSE;
    if (m_scrollBarShown && hWnd == m_hScrollBar)
        return FALSE;
    ::SetCursor(m_hCursor ? m_hCursor : ::LoadCursorA(nullptr, IDC_ARROW));
    return TRUE;
}

void CHybridCtrl::FocusFirstFocusable(bool last)
{
    CUnknownArray items;
    GetFocusableItems(items);
    if (!items.IsEmpty())
        SetCurrentItem(items.Get<IHybridItem>(last ? items.GetSize() - 1 : 0), true);
}

void CHybridCtrl::OnSetFocus(HWND hOldWnd)
{
    CWnd::OnSetFocus(hOldWnd);
    // An existing focus item is kept. Otherwise a held Shift is taken as arrival by Shift+Tab, so
    // the walk begins at the last item.
    if (!m_pFocusItem)
        FocusFirstFocusable(KeyHeld(VK_SHIFT));
}

void CHybridCtrl::OnKillFocus(HWND hNewWnd)
{
    CWnd::OnKillFocus(hNewWnd);
    // Only a move to a sibling window clears the focus item. When the focus goes to another
    // top-level window or to none, the item stays and is still there on return.
    if (hNewWnd && ::GetParent(hNewWnd) == ::GetParent(m_hWnd))
        SetCurrentItem(nullptr, true);
}

// Moves the focus item one step through the focusable items, and out of the control past either
// end. With three items, forward from index 2 gives 3 and backward from 0 gives -1; both leave.
void CHybridCtrl::CycleFocus(bool backward)
{
    CUnknownArray items;
    GetFocusableItems(items);
    int index = 0;
    if (m_pFocusItem) {
        int found = -1;
        for (int i = 0; i < items.GetSize() && found < 0; i++)
            if (IsSameObject(items.GetAt(i), m_pFocusItem))
                found = i;
        index = found < 0 ? -1 : found + (backward ? -1 : 1);
        if (found < 0)
            index = items.GetSize();   // no longer focusable: leave the control
    }
    if (index >= 0 && index < items.GetSize()) {
        IHybridItem* pItem = items.Get<IHybridItem>(index);
        SetCurrentItem(pItem, true);
        EnsureVisible(pItem);
        return;
    }
    // Cleared before leaving, so that the next OnSetFocus chooses an item afresh.
    SetCurrentItem(nullptr, true);
    HWND hParent = ::GetParent(m_hWnd);
    HWND hNext = hParent ? ::GetNextDlgTabItem(hParent, m_hWnd, backward) : nullptr;
    // GetNextDlgTabItem can return this same window when it is the only tab stop; the focus then
    // wraps to the first item.
    if (hNext && hNext != m_hWnd)
        ::SetFocus(hNext);
    else
        FocusFirstFocusable(false);
}

// Requires a current item: m_pCurrentItem is used without a test, and PreTranslateMessage checks
// it first. Returns true for a navigation key even when there is no row to move to.
bool CHybridCtrl::OnNavigationKey(UINT key, UINT flags)
{
    bool navigation = key == VK_UP || key == VK_DOWN || key == VK_PRIOR || key == VK_NEXT || key == VK_HOME ||
                      key == VK_END;
    if (!navigation)
        return false;
    if (KeyHeld(VK_MENU))
        return false;
    bool extend = KeyHeld(VK_SHIFT) && !m_singleSelection;
    IHybridItem* pCurrent = m_pCurrentItem;
    pCurrent->AddRef();
    RECT view;
    GetViewRect(&view);
    int viewHeight = view.bottom - view.top;
    int scroll = GetScrollPos();
    int currentTop = ContentTop(pCurrent, scroll);
    bool up = key == VK_UP || key == VK_PRIOR || key == VK_HOME;
    IHybridItem* pDest = nullptr;
    if (key == VK_UP) {
        pDest = PrevFramed(pCurrent);
    } else if (key == VK_DOWN) {
        pDest = Next(pCurrent);
    } else {
        IHybridItem* pWalk = pCurrent;
        pWalk->AddRef();
        // Walks row by row, keeping the furthest one accepted in pDest. pWalk and pDest each hold
        // a reference, hence the AddRef for pDest.
        for (;;) {
            IHybridItem* pCandidate = up ? PrevFramed(pWalk) : Next(pWalk);
            pWalk->Release();
            if (!pCandidate)
                break;
            int distance = up ? currentTop - ContentTop(pCandidate, scroll) : ContentTop(pCandidate, scroll) - currentTop;
            // A page covers rows whose tops lie less than one view height away. With a view of 300
            // and the current top at 500, Page Down accepts a row at 799 and stops at 800. Home
            // and End have no such limit.
            if ((key == VK_PRIOR || key == VK_NEXT) && distance >= viewHeight) {
                pCandidate->Release();
                break;
            }
            if (extend)
                pCandidate->SetSelected(true);
            if (pDest)
                pDest->Release();
            pDest = pCandidate;
            pDest->AddRef();
            pWalk = pCandidate;
        }
        // Shift+Home selects everything above the current row and deselects everything below it,
        // so the selection runs one way from there.
        if (extend) {
            // The rows beyond the old current item on the other side leave the selection.
            IHybridItem* pOther = up ? Next(pCurrent) : PrevFramed(pCurrent);
            while (pOther) {
                pOther->SetSelected(false);
                IHybridItem* pStep = up ? Next(pOther) : PrevFramed(pOther);
                pOther->Release();
                pOther = pStep;
            }
        }
    }
    // Next may return an unframed item, which must not become the current row; the selection then
    // stays as it was.
    if (pDest && (pDest->GetStyle() & StyleFramed)) {
        if (!extend)
            ClearSelection();
        SetCurrentItem(pDest, false);
        pDest->SetSelected(true);
        EnsureVisible(pDest);
    }
    if (pDest)
        pDest->Release();
    pCurrent->Release();
    return true;
}

// Offers a key first to Tab handling, then to the enabled focus element, then to row navigation.
// Ctrl+Tab skips the first step, and any key with Ctrl held skips the last.
BOOL CHybridCtrl::PreTranslateMessage(MSG* pMsg)
{
    BOOL consumed = FALSE;
    // Recorded before handling, so that OnDispatchedKey recognises the same message if it is
    // dispatched afterwards.
    if (pMsg->hwnd == m_hWnd && pMsg->message >= WM_KEYFIRST && pMsg->message <= WM_KEYLAST)
        m_lastKey = *pMsg;
    if (pMsg->hwnd == m_hWnd && (pMsg->message == WM_KEYDOWN || pMsg->message == WM_SYSKEYDOWN)) {
        UINT key = static_cast<UINT>(pMsg->wParam);
        UINT flags = static_cast<UINT>(pMsg->lParam);
        if (key == VK_TAB && !KeyHeld(VK_CONTROL)) {
            CycleFocus(KeyHeld(VK_SHIFT));
            consumed = TRUE;
        } else {
            if (IHybridElement* pElement = EnabledElement(m_pFocusItem)) {
                // The key handler may change or remove the focus item, so it is held until the
                // handler returns.
                IHybridItem* pFocus = m_pFocusItem;
                pFocus->AddRef();
                consumed = pElement->OnKeyDown(key, flags);
                pElement->Release();
                pFocus->Release();
            }
            if (!consumed && m_pCurrentItem && !KeyHeld(VK_CONTROL))
                consumed = OnNavigationKey(key, flags);
        }
    } else if (pMsg->hwnd == m_hWnd && pMsg->message == WM_KEYUP) {
        // Key-up reaches a disabled element as well and is never consumed here.
        if (IHybridElement* pElement = AnyElement(m_pFocusItem)) {
            pElement->OnKeyUp(static_cast<UINT>(pMsg->wParam), static_cast<UINT>(pMsg->lParam));
            pElement->Release();
        }
    }
    // The tip control sees mouse activity only through relayed messages, so this runs for every
    // message, consumed or not.
    if (m_toolTip.m_hWnd) {
        m_toolTip.Activate(TRUE);
        m_toolTip.RelayEvent(pMsg);
    }
    return consumed;
}

// Handles a key once whichever way it arrives: if PreTranslateMessage already saw it, the result
// is false; otherwise the message is rebuilt and passed through there.
bool CHybridCtrl::OnDispatchedKey(UINT message, WPARAM wParam, LPARAM lParam)
{
    // A modal dialog's own loop never offers its messages to PreTranslateMessage: the keys come here.
    MSG msg = {};
    msg.hwnd = m_hWnd;
    msg.message = message;
    msg.wParam = wParam;
    msg.lParam = lParam;
    // GetMessageTime gives the time of the message last retrieved, so it equals the recorded time
    // when this is the same keystroke.
    msg.time = static_cast<DWORD>(::GetMessageTime());
    bool seen = m_lastKey.hwnd == m_hWnd && m_lastKey.message == message && m_lastKey.wParam == wParam &&
                m_lastKey.lParam == lParam && m_lastKey.time == msg.time;
    // The record is good for one match only; a later identical message must be handled anew.
    m_lastKey = MSG();
    if (seen)
        return false;
    bool consumed = PreTranslateMessage(&msg) != FALSE;
    // PreTranslateMessage has just recorded the rebuilt message. Left there, it could make a later
    // identical key look already seen.
    m_lastKey = MSG();
    return consumed;
}
