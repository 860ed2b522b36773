/*
 * Divides a parent window between two panes and lets the user drag the border. The split is not
 * kept in a field: GetPosition reads it from the bar's own window, and RecalcLayout derives the
 * pane widths from it. The last band is remembered so that a drag or a change of pane visibility
 * can lay out again by itself. It starts with height 0, so the owner has to call RecalcLayout
 * before either of these.
 */
#include "uikit/SplitterBar.h"

#include "classlib/Gdi.h"
#include "uikit/DrawingUtils.h"

namespace {

const COLORREF kLight = RGB(0xF0, 0xF0, 0xF0);
const COLORREF kDark = RGB(0xA3, 0xA3, 0xA3);

void Redraw(CWnd* pWnd)
{
    if (pWnd && pWnd->GetSafeHwnd())
        ::RedrawWindow(pWnd->GetSafeHwnd(), nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW);
}

void Place(CWnd* pWnd, int x, int y, int cx, int cy, bool show)
{
    if (!pWnd || !pWnd->GetSafeHwnd())
        return;
    pWnd->MoveWindow(x, y, cx, cy);
    pWnd->ShowWindow(show ? SW_SHOW : SW_HIDE);
}

}  // namespace

CSplitterBar::CSplitterBar() : m_pLeft(nullptr), m_pRight(nullptr), m_bLeftShown(TRUE), m_nLastY(0), m_nLastHeight(0)
{
}

void CSplitterBar::SetPanes(CWnd* pLeft, CWnd* pRight)
{
    m_pLeft = pLeft;
    m_pRight = pRight;
}

int CSplitterBar::ParentClientWidth() const
{
    RECT rc = {};
    ::GetClientRect(GetParentHwnd(), &rc);
    return rc.right - rc.left;
}

int CSplitterBar::GetPosition() const
{
    RECT rc = {};
    GetWindowRect(&rc);
    POINT pt = {rc.left, rc.top};
    ::ScreenToClient(GetParentHwnd(), &pt);
    return pt.x;
}

// In a parent 400 pixels wide the clamped range is 50 to 350. In one of 80 the lower limit gives
// 50, then the upper one brings it to 30.
void CSplitterBar::SetPosition(int x, BOOL bClamp)
{
    if (!m_hWnd)
        return;
    if (bClamp) {
        if (x < kEdgeMargin)
            x = kEdgeMargin;
        const int maxX = ParentClientWidth() - kEdgeMargin;
        if (x > maxX)
            x = maxX;
    }
    // This also sets y to 0; a following RecalcLayout, as in OnDrag, puts the bar back into its
    // band.
    SetWindowPos(nullptr, x, 0, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    Redraw(m_pLeft);
    Redraw(m_pRight);
    Redraw(this);
}

void CSplitterBar::RecalcLayout(int y, int height)
{
    // Stored before the window check, so the band is known even if the bar has no window yet.
    m_nLastY = y;
    m_nLastHeight = height;
    if (!m_hWnd)
        return;
    // At position 200 in a width of 500, the left pane gets 0 to 200, the bar 200 to 206 and the
    // right pane the remaining 294 pixels.
    const int left = GetPosition();
    const int width = ParentClientWidth();
    if (m_bLeftShown) {
        Place(m_pLeft, 0, y, left, height, true);
        Place(this, left, y, kWidth, height, true);
        Place(m_pRight, left + kWidth, y, width - left - kWidth, height, true);
    } else {
        // Widths 0: the bar keeps its position for when the pane comes back.
        Place(m_pLeft, 0, y, 0, height, false);
        Place(this, left, y, 0, height, false);
        Place(m_pRight, 0, y, width, height, true);
    }
}

void CSplitterBar::ShowLeftPane(BOOL bShow)
{
    m_bLeftShown = bShow;
    RecalcLayout(m_nLastY, m_nLastHeight);
}

void CSplitterBar::OnDrag(POINT ptClient)
{
    // The point is relative to the bar, which itself moves during the drag, so it is converted to
    // the parent's coordinates first.
    POINT pt = ptClient;
    ::MapWindowPoints(m_hWnd, GetParentHwnd(), &pt, 1);
    // The bar is centred on the cursor: x 203 means position 200. If it is there already, nothing
    // is moved or repainted.
    if (pt.x != GetPosition() + kWidth / 2) {
        SetPosition(pt.x - kWidth / 2, TRUE);
        RecalcLayout(m_nLastY, m_nLastHeight);
    }
}

LRESULT CSplitterBar::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    // The mouse messages handled here do not reach CButton, so the button's own press handling
    // does not interfere with the drag.
    case WM_LBUTTONDOWN:
        ::SetCapture(m_hWnd);
        return 0;
    case WM_MOUSEMOVE:
        if (::GetCapture()) {
            POINT pt = {GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
            OnDrag(pt);
        }
        return 0;
    case WM_LBUTTONUP:
        ::ReleaseCapture();
        return 0;
    case WM_LBUTTONDBLCLK:
        return 0;
    default:
        return CButton::WindowProc(message, wParam, lParam);
    }
}

BOOL CSplitterBar::OnSetCursor(HWND, UINT, UINT)
{
    ::SetCursor(::LoadCursorA(nullptr, IDC_SIZEWE));
    return TRUE;
}

void CSplitterBar::OnPaint()
{
    CPaintDC dc(m_hWnd);
    RECT rc;
    GetClientRect(&rc);
    // Covers the whole client area, which is necessary because OnEraseBkgnd erases nothing.
    DrawGradient(dc, rc, kLight, kDark, GRADIENT_LEFT_TO_RIGHT);
    // 30 grip dots down the middle, each a light square with a dark one up and left of it.
    const int yc = (rc.bottom - rc.top) / 2;
    // With the middle at 100, the light squares start at y 25, 30 and so on up to 170.
    for (int d = -75; d <= 70; d += 5) {
        RECT dot = {3, yc + d, 5, yc + d + 2};
        dc.FillSolidRect(dot, kLight);
        ::OffsetRect(&dot, -1, -1);
        dc.FillSolidRect(dot, kDark);
    }
}
