// Drawing of the tab strip: tab shapes and their contents into the off-screen buffer.
#include "classlib/Gdi.h"
#include "uikit/DrawingUtils.h"
#include "uikit/PowerTabCtrl.h"

namespace {

const COLORREF kSelectedFill = RGB(255, 255, 255);
const COLORREF kHotFill = RGB(0xF0, 0xF0, 0xF0);
const COLORREF kNormalFill = RGB(0xE6, 0xE6, 0xE6);
const COLORREF kDimText = RGB(0xA3, 0xA3, 0xA3);

}  // namespace

// Paints back to front: background, unselected tabs, the white shapes of the selected runs, then
// the contents of the selected tabs. Contents must come after the shapes, since a run's filled
// polygon would paint over them.
void CPowerTabCtrl::Paint(HDC hDC, const RECT& rcClient)
{
    ::FillRect(hDC, &rcClient, ::GetSysColorBrush(COLOR_BTNFACE));
    const int count = m_tabs.GetSize();
    // Unselected tabs from the last back, so earlier tabs cover later ones.
    for (int i = count - 1; i >= 0; --i) {
        const CPowerTab& tab = *m_tabs[i];
        if (tab.m_bSelected)
            continue;
        // For a separator this is the only outline, because DrawContent returns at once for it.
        DrawShape(hDC, tab.m_rect, false, tab.m_bHot != 0);
        DrawContent(hDC, tab);
    }
    // One white shape under each run of adjacent selected tabs.
    for (int i = 0; i < count;) {
        if (!m_tabs[i]->m_bSelected) {
            ++i;
            continue;
        }
        // With tabs 1 to 3 of five selected, i is 1 and last becomes 3, so one shape spans from
        // the left of tab 1 to the right of tab 3 and the scan goes on at 4.
        int last = i;
        while (last + 1 < count && m_tabs[last + 1]->m_bSelected)
            ++last;
        RECT run = m_tabs[i]->m_rect;
        run.right = m_tabs[last]->m_rect.right;
        DrawShape(hDC, run, true, false);
        i = last + 1;
    }
    for (int i = count - 1; i >= 0; --i)
        if (m_tabs[i]->m_bSelected)
            DrawContent(hDC, *m_tabs[i]);
}

void CPowerTabCtrl::DrawShape(HDC hDC, const RECT& rc, bool selected, bool hot)
{
    const int l = rc.left, t = rc.top, r = rc.right;
    // The lowest points lie at c - 1. For a bottom of 24 that is 23 when selected, 22 when hot and
    // 21 otherwise, so a tab grows downwards as it gains attention.
    const int c = selected ? rc.bottom : (hot ? rc.bottom - 1 : rc.bottom - 2);
    const POINT points[] = {{l + 2, t},      {l + 2, c - 8},  {l + 3, c - 4},  {l + 4, c - 3},  {l + 7, c - 1},
                            {r - 14, c - 1}, {r - 11, c - 3}, {r - 9, c - 4},  {r - 8, c - 8},  {r, t}};
    const COLORREF fill = selected ? kSelectedFill : (hot ? kHotFill : kNormalFill);
    CBrush brush;
    CPen pen;
    brush.CreateSolidBrush(fill);
    pen.CreatePen(PS_SOLID, 1, ShadeColor(fill, 15));
    // Declared after the brush and the pen, so both selections are destroyed before the objects
    // they refer to.
    CSelectObject useBrush(hDC, brush);
    CSelectObject usePen(hDC, pen);
    ::Polygon(hDC, points, static_cast<int>(sizeof(points) / sizeof(points[0])));
}

void CPowerTabCtrl::DrawContent(HDC hDC, const CPowerTab& tab)
{
    if (tab.IsSeparator())
        return;
    const RECT& rc = tab.m_rect;
    const bool selected = tab.m_bSelected != 0;
    // Paint has already drawn the shape for the whole run. Only its top outline is painted over in
    // white here, which leaves the tab open at the top.
    if (selected)
        DrawLine(hDC, rc.left + 3, rc.top, rc.right, rc.top, kSelectedFill);
    else
        DrawShape(hDC, rc, false, tab.m_bHot != 0);

    HFONT hFont = static_cast<HFONT>(::GetStockObject(DEFAULT_GUI_FONT));
    CSelectObject useFont(hDC, selected && m_bBold ? GetBoldFont(hFont) : hFont);
    const int oldMode = ::SetBkMode(hDC, TRANSPARENT);
    const COLORREF oldColor = ::SetTextColor(hDC, selected || tab.m_bHot ? RGB(0, 0, 0) : kDimText);

    RECT text = rc;
    text.right -= 2;
    // With a 16 pixel icon the text starts 27 pixels from the tab's left edge (16 + 3 + 8),
    // without one at 8. The grey icon is used on unselected tabs that have one, even when hot.
    if (tab.m_hIcon) {
        ::DrawIconEx(hDC, rc.left + 7, rc.top + 2, selected || !tab.m_hGreyIcon ? tab.m_hIcon : tab.m_hGreyIcon, 0, 0,
                     0, nullptr, DI_NORMAL);
        text.left += tab.m_nIconWidth + 3;
    }
    text.left += 8;
    text.right -= 8;
    ::DrawTextA(hDC, tab.m_strText, -1, &text, DT_SINGLELINE | DT_VCENTER | DT_LEFT | DT_END_ELLIPSIS | DT_NOPREFIX);
    ::SetTextColor(hDC, oldColor);
    ::SetBkMode(hDC, oldMode);
}
