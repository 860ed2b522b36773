/*
 * Draws a push button from a bitmap resource and gives it a tooltip that is made later than the
 * button itself. Attaching the window switches it to owner drawing and posts a message; handling
 * that message creates the tooltip, and WM_DESTROY takes it down again. PreTranslateMessage passes
 * messages to the tooltip before normal handling.
 */
#include "uikit/ImageButton.h"

#include "uikit/DrawingUtils.h"
#include "uikit/ToolkitMessages.h"

CImageButton::CImageButton(UINT nIDBitmap, COLORREF crTransparent, const char* lpszToolTip)
    : m_nIDBitmap(nIDBitmap), m_crTransparent(crTransparent), m_strToolTip(lpszToolTip ? lpszToolTip : "")
{
}

CImageButton::CImageButton(UINT nIDBitmap, COLORREF crTransparent, UINT nIDToolTip)
    : m_nIDBitmap(nIDBitmap), m_crTransparent(crTransparent)
{
    m_strToolTip.LoadString(nIDToolTip);
}

void CImageButton::PreSubclassWindow()
{
    CButton::PreSubclassWindow();
    // The button type is a value in the low style bits, not a flag, so the old type is cleared
    // before BS_OWNERDRAW goes in.
    ModifyStyle(BS_TYPEMASK, BS_OWNERDRAW);
    PostMessage(MsgDeferredInit);
}

BOOL CImageButton::PreTranslateMessage(MSG* pMsg)
{
    m_toolTip.ActivateAndRelay(pMsg);
    return CButton::PreTranslateMessage(pMsg);
}

LRESULT CImageButton::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case MsgDeferredInit:
        // The handle test keeps a repeated message from making a second tooltip.
        if (!m_toolTip.GetSafeHwnd() && m_toolTip.Create(m_hWnd, TTS_ALWAYSTIP)) {
            RECT rc;
            GetClientRect(&rc);
            m_toolTip.AddTool(m_hWnd, kToolId, m_strToolTip, rc);
        }
        return 0;
    case WM_DESTROY:
        if (m_toolTip.GetSafeHwnd()) {
            m_toolTip.DelTool(m_hWnd, kToolId);
            m_toolTip.DestroyWindow();
        }
        break;
    case WM_LBUTTONDBLCLK:
        // The second click of a quick pair is a click of its own.
        PostMessage(WM_LBUTTONDOWN, wParam, lParam);
        return 0;
    default:
        break;
    }
    return CButton::WindowProc(message, wParam, lParam);
}

void CImageButton::DrawItem(LPDRAWITEMSTRUCT lpDIS)
{
    HDC hDC = lpDIS->hDC;
    RECT rc = lpDIS->rcItem;
    const bool selected = (lpDIS->itemState & ODS_SELECTED) != 0;
    ::DrawFrameControl(hDC, &rc, DFC_BUTTON, DFCS_BUTTONPUSH | (selected ? DFCS_PUSHED : 0));
    if (selected)
        ::OffsetRect(&rc, 1, 1);
    DrawTransparentBitmap(m_nIDBitmap, hDC, rc, m_crTransparent);
    if (!::IsWindowEnabled(m_hWnd)) {
        const int b = rc.bottom;
        const int width = rc.right - rc.left;
        const COLORREF face = ::GetSysColor(COLOR_BTNFACE);
        // Lines fall to the right at 45 degrees, so starting at -b covers the lower left corner.
        // With b 20 and width 30, i runs from -20 to 28: 25 lines.
        for (int i = -b; i < width; i += 2)
            DrawLine(hDC, i, 0, i + b, b, face);
    }
}
