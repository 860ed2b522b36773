/*
 * Adds check marks to a system list box by keeping them in m_checks, apart from the list's item
 * data. WindowProc watches the messages that add, delete or clear items and changes m_checks at
 * the same index, so AddString and directly sent messages alike keep the two in step. Clicks and
 * the space bar go through Toggle to SetCheck, which invalidates the item; the repaint then
 * reaches DrawItem, which reads the mark back.
 */
#include "classlib/CheckListBox.h"

#include <algorithm>

namespace {
const int kBoxSize = 13;
const int kMargin = 2;
}  // namespace

void CCheckListBox::PreSubclassWindow()
{
    HDC hdc = ::GetDC(m_hWnd);
    HGDIOBJ old = ::SelectObject(hdc, GetFont() ? static_cast<HGDIOBJ>(GetFont()) : ::GetStockObject(DEFAULT_GUI_FONT));
    TEXTMETRICA tm = {};
    ::GetTextMetricsA(hdc, &tm);
    ::SelectObject(hdc, old);
    ::ReleaseDC(m_hWnd, hdc);
    // The taller of font and box decides: a 16-pixel font gives 16 + 4 = 20, a 10-pixel font 13 +
    // 4 = 17.
    const int height = std::max<int>(tm.tmHeight, kBoxSize) + 2 * kMargin;
    SendMessage(LB_SETITEMHEIGHT, 0, height);
    // Items already in the list start clear; max turns an LB_ERR count of -1 into none.
    m_checks.assign(static_cast<size_t>(std::max(0, GetCount())), 0);
}

int CCheckListBox::AddString(const char* lpszText, DWORD_PTR dwData)
{
    const int index = static_cast<int>(SendMessage(LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(lpszText)));
    // The check entry is inserted by WindowProc while LB_ADDSTRING is handled, so only the item
    // data is left to set.
    if (index >= 0)
        SendMessage(LB_SETITEMDATA, index, static_cast<LPARAM>(dwData));
    return index;
}

int CCheckListBox::GetCheck(int nIndex) const
{
    if (nIndex < 0 || nIndex >= static_cast<int>(m_checks.size()))
        return 0;
    return m_checks[static_cast<size_t>(nIndex)];
}

void CCheckListBox::SetCheck(int nIndex, int nCheck)
{
    if (nIndex < 0 || nIndex >= static_cast<int>(m_checks.size()))
        return;
    // Stored as 0 or 1 whatever the caller passes.
    m_checks[static_cast<size_t>(nIndex)] = nCheck ? 1 : 0;
    RECT item;
    if (SendMessage(LB_GETITEMRECT, nIndex, reinterpret_cast<LPARAM>(&item)) != LB_ERR)
        InvalidateRect(&item, FALSE);
}

void CCheckListBox::Toggle(int nIndex) { SetCheck(nIndex, !GetCheck(nIndex)); }

RECT CCheckListBox::CheckBoxRect(const RECT& item)
{
    // Centres the box vertically: in an item from 0 to 20 the top is (20 - 13) / 2 = 3 and the
    // bottom 16.
    const int top = item.top + (item.bottom - item.top - kBoxSize) / 2;
    RECT box = {item.left + kMargin, top, item.left + kMargin + kBoxSize, top + kBoxSize};
    return box;
}

LRESULT CCheckListBox::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case LB_ADDSTRING:
    case LB_INSERTSTRING: {
        // The list goes first because a sorted list picks the position itself; inserting there
        // shifts the later marks along with their items.
        LRESULT index = CWnd::WindowProc(message, wParam, lParam);
        if (index >= 0 && index <= static_cast<LRESULT>(m_checks.size()))
            m_checks.insert(m_checks.begin() + index, 0);
        return index;
    }
    case LB_DELETESTRING: {
        LRESULT left = CWnd::WindowProc(message, wParam, lParam);
        // The result is the number of items left, not an index, so wParam tells which mark to
        // erase, and only after the list accepted the deletion.
        if (left != LB_ERR && wParam < m_checks.size())
            m_checks.erase(m_checks.begin() + static_cast<std::ptrdiff_t>(wParam));
        return left;
    }
    case LB_RESETCONTENT:
        m_checks.clear();
        break;
    case WM_LBUTTONDOWN: {
        // The list handles the click first, so selection and caret move before the mark changes.
        LRESULT result = CWnd::WindowProc(message, wParam, lParam);
        const LRESULT hit = SendMessage(LB_ITEMFROMPOINT, 0, lParam);
        const int index = LOWORD(hit);
        RECT item;
        if (HIWORD(hit) == 0 && SendMessage(LB_GETITEMRECT, index, reinterpret_cast<LPARAM>(&item)) != LB_ERR) {
            RECT box = CheckBoxRect(item);
            POINT pt = {GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
            // With the item's left edge at 0 the box ends at 15, so x below 17 toggles and a click
            // further right only selects.
            if (pt.x < box.right + kMargin)
                Toggle(index);
        }
        return result;
    }
    case WM_CHAR:
        // The space is not passed on, which keeps the list from using it for its own character
        // handling. A caret index outside the list is ignored by SetCheck.
        if (wParam == ' ') {
            Toggle(static_cast<int>(SendMessage(LB_GETCARETINDEX)));
            return 0;
        }
        break;
    default:
        break;
    }
    return CWnd::WindowProc(message, wParam, lParam);
}

void CCheckListBox::DrawItem(LPDRAWITEMSTRUCT dis)
{
    // An empty list that has the focus is drawn with item id -1.
    if (static_cast<int>(dis->itemID) < 0)
        return;
    HDC hdc = dis->hDC;
    const bool selected = (dis->itemState & ODS_SELECTED) != 0;
    const bool enabled = ::IsWindowEnabled(m_hWnd) != FALSE;
    RECT item = dis->rcItem;
    RECT box = CheckBoxRect(item);
    RECT text = item;
    text.left = box.right + 2 * kMargin;

    ::FillRect(hdc, &item, ::GetSysColorBrush(COLOR_WINDOW));
    // The highlight covers the text part only; the box stays on the window background.
    if (selected)
        ::FillRect(hdc, &text, ::GetSysColorBrush(COLOR_HIGHLIGHT));
    UINT state = DFCS_BUTTONCHECK | DFCS_FLAT;
    if (GetCheck(static_cast<int>(dis->itemID)))
        state |= DFCS_CHECKED;
    if (!enabled)
        state |= DFCS_INACTIVE;
    ::DrawFrameControl(hdc, &box, DFC_BUTTON, state);

    const int length = static_cast<int>(SendMessage(LB_GETTEXTLEN, dis->itemID));
    std::vector<char> buffer(length > 0 ? length + 1 : 1, '\0');
    SendMessage(LB_GETTEXT, dis->itemID, reinterpret_cast<LPARAM>(buffer.data()));
    const int oldMode = ::SetBkMode(hdc, TRANSPARENT);
    const COLORREF oldColor = ::SetTextColor(hdc, ::GetSysColor(!enabled ? COLOR_GRAYTEXT
                                                                 : selected ? COLOR_HIGHLIGHTTEXT : COLOR_WINDOWTEXT));
    RECT textArea = text;
    textArea.left += kMargin;
    ::DrawTextA(hdc, buffer.data(), -1, &textArea, DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX | DT_END_ELLIPSIS);
    ::SetTextColor(hdc, oldColor);
    ::SetBkMode(hdc, oldMode);
    if (dis->itemState & ODS_FOCUS)
        ::DrawFocusRect(hdc, &text);
}
