/*
 * Turns mouse messages on a list box into reordering of its items. WindowProc records the pressed
 * item, TrackMove starts the drag and moves the mark, and Drop turns the release point into a
 * place and calls MoveItem. EndDrag is the common exit that erases the mark and resets the shared
 * drag state. A place is a gap between items, from 0 to the count, not an item index.
 */
#include "classlib/DragListBox.h"

#include <cstdlib>
#include <vector>

int CDragListBox::PlaceFromPoint(POINT pt) const
{
    RECT client;
    GetClientRect(&client);
    if (!::PtInRect(&client, pt))
        return -1;
    const int count = GetCount();
    // Items scrolled off above the top cannot be under the point, so the search starts at the
    // first visible one.
    const int top = static_cast<int>(SendMessage(LB_GETTOPINDEX));
    for (int i = top; i < count; ++i) {
        RECT item;
        if (SendMessage(LB_GETITEMRECT, i, reinterpret_cast<LPARAM>(&item)) == LB_ERR)
            break;
        if (item.top > client.bottom)
            return i;
        // The upper half of an item means before it and the lower half after it: for an item from
        // 0 to 16, y 7 gives i, while y 8 moves on to the next item.
        if (pt.y < (item.top + item.bottom) / 2)
            return i;
    }
    return count;
}

int CDragListBox::MoveItem(int nFrom, int nPlace)
{
    const int count = GetCount();
    if (nFrom < 0 || nFrom >= count || nPlace < 0 || nPlace > count)
        return -1;
    const int length = static_cast<int>(SendMessage(LB_GETTEXTLEN, nFrom));
    std::vector<char> text(length > 0 ? length + 1 : 1, '\0');
    SendMessage(LB_GETTEXT, nFrom, reinterpret_cast<LPARAM>(text.data()));
    // Text and data must both be read before the delete, which discards them.
    const LRESULT data = SendMessage(LB_GETITEMDATA, nFrom);
    // Deleting shifts later items up by one. Moving item 1 of A B C D to place 3 deletes B, then
    // inserts at 2, giving A C B D.
    const int to = nPlace > nFrom ? nPlace - 1 : nPlace;
    SendMessage(LB_DELETESTRING, nFrom);
    const int index = static_cast<int>(SendMessage(LB_INSERTSTRING, to, reinterpret_cast<LPARAM>(text.data())));
    if (index < 0)
        return -1;
    SendMessage(LB_SETITEMDATA, index, data);
    SendMessage(LB_SETCURSEL, index);
    return index;
}

void CDragListBox::InvertPlaceMark(int nPlace)
{
    if (nPlace < 0)
        return;
    const int count = GetCount();
    RECT item = {};
    int y = 0;
    // The place after the last item has no rectangle of its own, so the last item's bottom edge is
    // used; an empty list marks y 0.
    if (nPlace < count) {
        SendMessage(LB_GETITEMRECT, nPlace, reinterpret_cast<LPARAM>(&item));
        y = item.top;
    } else if (count > 0) {
        SendMessage(LB_GETITEMRECT, count - 1, reinterpret_cast<LPARAM>(&item));
        y = item.bottom;
    }
    RECT client;
    GetClientRect(&client);
    // DSTINVERT makes a second call with the same place erase the mark. The band is two pixels
    // high around the edge: y 32 covers rows 31 and 32.
    HDC hdc = ::GetDC(m_hWnd);
    ::PatBlt(hdc, client.left, y > 0 ? y - 1 : 0, client.right - client.left, 2, DSTINVERT);
    ::ReleaseDC(m_hWnd, hdc);
}

void CDragListBox::TrackMove(POINT pt)
{
    if (!m_bDragging) {
        // Reaching the system distance on either axis is enough to start the drag.
        if (std::abs(pt.x - m_ptPress.x) < ::GetSystemMetrics(SM_CXDRAG) &&
            std::abs(pt.y - m_ptPress.y) < ::GetSystemMetrics(SM_CYDRAG))
            return;
        m_bDragging = TRUE;
        ::SetCapture(m_hWnd);
    }
    const int place = PlaceFromPoint(pt);
    if (place == m_nMarkedPlace)
        return;
    // The old mark must be inverted away before the new one is drawn; an unchanged place returned
    // above, so it does not flicker.
    InvertPlaceMark(m_nMarkedPlace);
    m_nMarkedPlace = place;
    InvertPlaceMark(m_nMarkedPlace);
}

void CDragListBox::Drop(POINT pt)
{
    // Both are saved first because EndDrag resets them; EndDrag in turn must erase the mark before
    // MoveItem changes the rows beneath it.
    const int from = m_nDragItem;
    const BOOL dragging = m_bDragging;
    EndDrag();
    if (!dragging)
        return;
    const int place = PlaceFromPoint(pt);
    // The gaps just before and just after the item are where it already is: item 2 dropped at
    // place 2 or 3 does not move.
    if (place < 0 || place == from || place == from + 1)
        return;
    const int index = MoveItem(from, place);
    if (index >= 0)
        Dropped(from, index);
}

void CDragListBox::EndDrag()
{
    InvertPlaceMark(m_nMarkedPlace);
    m_nMarkedPlace = -1;
    m_nDragItem = -1;
    if (m_bDragging) {
        // Cleared before ReleaseCapture, which sends WM_CAPTURECHANGED; with the flag still set,
        // that message would enter EndDrag again.
        m_bDragging = FALSE;
        if (::GetCapture() == m_hWnd)
            ::ReleaseCapture();
    }
}

LRESULT CDragListBox::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_LBUTTONDOWN: {
        EndDrag();
        LRESULT result = CWnd::WindowProc(message, wParam, lParam);
        POINT pt = {GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
        const LRESULT hit = SendMessage(LB_ITEMFROMPOINT, 0, lParam);
        // A nonzero high word means the point is outside the client area; the count check also
        // rules out an empty list.
        if (HIWORD(hit) == 0 && static_cast<int>(LOWORD(hit)) < GetCount()) {
            m_nDragItem = LOWORD(hit);
            m_ptPress = pt;
        }
        return result;
    }
    case WM_MOUSEMOVE:
        if (m_nDragItem >= 0 && (wParam & MK_LBUTTON)) {
            POINT pt = {GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
            TrackMove(pt);
            // During a drag the move is kept from the base class; before the threshold it passes
            // through as usual.
            if (m_bDragging)
                return 0;
        }
        break;
    case WM_LBUTTONUP:
        if (m_nDragItem >= 0) {
            POINT pt = {GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
            // Also run for a plain click, where it only clears the pressed item; the button-up
            // then still goes to the base class.
            Drop(pt);
        }
        break;
    case WM_KEYDOWN:
        if (m_bDragging && wParam == VK_ESCAPE) {
            EndDrag();
            return 0;
        }
        break;
    case WM_CAPTURECHANGED:
        // lParam is the window gaining the capture, so this list's own SetCapture does not cancel
        // the drag.
        if (m_bDragging && reinterpret_cast<HWND>(lParam) != m_hWnd)
            EndDrag();
        break;
    default:
        break;
    }
    return CWnd::WindowProc(message, wParam, lParam);
}
