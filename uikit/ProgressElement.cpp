/*
 * Shows progress as a gradient bar with a percentage over it. Paint turns the stored position and
 * total into a percentage and a bar width through Proportion, then fills the bar, the rest and the
 * caption inside a one-pixel edge. The setters only store a changed value and invalidate. A new
 * total puts the position back to 0, so the total has to be set before the position.
 */
#include "uikit/ProgressElement.h"

#include "classlib/Gdi.h"
#include "classlib/String.h"
#include "uikit/DrawingUtils.h"

void CProgressElement::Proportion(unsigned long long pos, unsigned long long total, int innerWidth, int* pPercent,
                                  int* pBarWidth)
{
    *pPercent = 0;
    *pBarWidth = 0;
    // A zero total would divide by zero below; both results stay 0, which paints as an empty bar.
    if (total == 0 || innerWidth <= 0)
        return;
    // Keeps the percentage at 100 or less and the bar inside the inner width. Both results are
    // cut, not rounded: 1 of 3 in 200 pixels gives 33 percent and 66 pixels.
    if (pos > total)
        pos = total;
    // pos * 100 and pos * width stay within 64 bits for any size up to 2^40; larger sizes are scaled.
    while (total > (1ULL << 40)) {
        // Halving both keeps their ratio: 2^41 of 2^42 becomes 2^39 of 2^40, still 50 percent.
        total >>= 1;
        pos >>= 1;
    }
    *pPercent = static_cast<int>(pos * 100 / total);
    *pBarWidth = static_cast<int>(pos * static_cast<unsigned long long>(innerWidth) / total);
}

void STDMETHODCALLTYPE CProgressElement::Paint(CDC* pDC, int left, int top, int right, int bottom)
{
    if (!pDC)
        return;
    HDC hDC = *pDC;
    RECT rc = {left, top, right, bottom};
    HybridElement::DrawEdge(hDC, rc, false);
    RECT inner = rc;
    ::InflateRect(&inner, -1, -1);
    int percent = 0, bar = 0;
    Proportion(m_pos, m_total, inner.right - inner.left, &percent, &bar);
    if (bar > 0)
        DrawGradient(hDC, {inner.left, inner.top, inner.left + bar, inner.bottom}, 0xFF0000, 0xFFC8C8,
                     GRADIENT_TOP_BOTTOM_TO_MIDDLE);
    // The rest starts right after the bar, so that no pixel between them keeps an old picture.
    if (inner.left + bar < inner.right)
        DrawGradient(hDC, {inner.left + bar, inner.top, inner.right, inner.bottom}, HybridGrey, HybridWhite,
                     GRADIENT_TOP_BOTTOM_TO_MIDDLE);
    CString caption;
    caption.Format("%d %c", percent, '%');
    CSelectObject font(hDC, ::GetStockObject(DEFAULT_GUI_FONT));
    HybridElement::DrawTextLine(hDC, caption, inner, DT_CENTER | DT_VCENTER, 0, false);
}

int STDMETHODCALLTYPE CProgressElement::GetHeight(int width)
{
    CHybridCtrl* pCtrl = GetCtrl();
    HWND hWnd = pCtrl ? pCtrl->m_hWnd : nullptr;
    HDC hDC = ::GetDC(hWnd);
    HGDIOBJ old = ::SelectObject(hDC, ::GetStockObject(DEFAULT_GUI_FONT));
    SIZE size = {};
    ::GetTextExtentPoint32A(hDC, "100%", 4, &size);
    ::SelectObject(hDC, old);
    ::ReleaseDC(hWnd, hDC);
    // The two extra pixels are the top and bottom edge that Paint takes off before drawing the
    // caption.
    return size.cy + 2;
}

void STDMETHODCALLTYPE CProgressElement::SetTotal(unsigned long long total)
{
    // An equal total leaves the position as it is; only a different one resets it.
    if (total == m_total)
        return;
    m_total = total;
    m_pos = 0;
    Invalidate();
}

void STDMETHODCALLTYPE CProgressElement::SetPos(unsigned long long pos)
{
    if (pos == m_pos)
        return;
    m_pos = pos;
    Invalidate();
}
