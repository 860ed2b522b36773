/*
 * Draws a button with a caption and a colour swatch, and opens a colour popup when pressed.
 * m_pPopup is non-null while the popup is open, which blocks a second one and keeps the button
 * drawn as pushed. MsgColorPopupClosed clears the pointer and repaints; the popup is not deleted
 * here.
 */
#include "uikit/ColorButton.h"

#include "classlib/Gdi.h"
#include "uikit/ColorCellElement.h"
#include "uikit/ColorPopup.h"

void CColorButton::SetColor(COLORREF color)
{
    m_color = color;
    if (m_hWnd)
        Invalidate(TRUE);
}

LRESULT CColorButton::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_LBUTTONDOWN: {
        LRESULT result = CButton::WindowProc(message, wParam, lParam);
        if (!m_pPopup) {
            CWnd* pOwner = CWnd::FromHandle(::GetParent(m_hWnd));
            m_pPopup = new CColorPopup(pOwner);
            if (!m_pPopup->Show(this))
                m_pPopup = nullptr;   // not shown: the popup is gone already
        }
        return result;
    }
    case MsgColorPopupClosed:
        m_pPopup = nullptr;
        Invalidate(TRUE);
        return 0;
    default:
        return CButton::WindowProc(message, wParam, lParam);
    }
}

void CColorButton::DrawItem(LPDRAWITEMSTRUCT lpDrawItemStruct)
{
    CDC dc(lpDrawItemStruct->hDC);
    const RECT& item = lpDrawItemStruct->rcItem;
    const int w = item.right - item.left, h = item.bottom - item.top;
    const bool pushed = m_pPopup || (lpDrawItemStruct->itemState & ODS_SELECTED);

    RECT frame = {0, 0, w, h};
    ::DrawFrameControl(dc, &frame, DFC_BUTTON, DFCS_BUTTONPUSH | (pushed ? DFCS_PUSHED : 0));

    // The swatch is twice as wide as high: w = 100, h = 23 gives x 69 to 95 and y 5 to 18, so 26
    // by 13.
    RECT swatch = {w - 2 * h + 15, 5, w - 5, h - 5};
    if ((lpDrawItemStruct->itemState & ODS_FOCUS) || m_pPopup) {
        RECT focus = {4, 4, swatch.left - 4, h - 4};
        ::DrawFocusRect(dc, &focus);
    }

    char caption[256] = "";
    ::GetWindowTextA(m_hWnd, caption, sizeof(caption));
    HFONT hFont = reinterpret_cast<HFONT>(SendMessage(WM_GETFONT));
    HGDIOBJ hOldFont = dc.SelectObject(hFont ? hFont : ::GetStockObject(DEFAULT_GUI_FONT));
    // Only the height is used, so the caption's vertical position does not depend on its text.
    SIZE extent = {};
    ::GetTextExtentPoint32A(dc, "|", 1, &extent);
    int oldMode = dc.SetBkMode(TRANSPARENT);
    COLORREF oldColor = dc.SetTextColor(::GetSysColor(COLOR_BTNTEXT));
    int x = pushed ? 10 : 9;
    // With h = 23 and a text height of 13, y is 4, or 5 when pushed.
    int y = pushed ? (h - extent.cy) / 2 : (h - extent.cy) / 2 - 1;
    ::TextOutA(dc, x, y, caption, lstrlenA(caption));
    dc.SetTextColor(oldColor);
    dc.SetBkMode(oldMode);
    dc.SelectObject(hOldFont);

    // Shifted only now, after the focus rectangle was derived from swatch.left, so that rectangle
    // stays put when the button is pushed.
    if (pushed)
        ::OffsetRect(&swatch, 1, 1);
    dc.FillSolidRect(swatch, m_color);
    ColorPalette::Frame(dc, swatch, 0xA3A3A3, 0xFFFFFF);
}
