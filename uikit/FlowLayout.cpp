/*
 * Places children from left to right, starts a new line when the right border is near, and
 * remembers each area that no child covers. Layout rebuilds that list in content coordinates;
 * Paint draws the children first and then fills the remembered areas, shifted by the scroll
 * position.
 */
#include "uikit/FlowLayout.h"

#include <algorithm>

#include "classlib/Gdi.h"
#include "uikit/HybridCtrl.h"
#include "uikit/IHybridItem.h"

int STDMETHODCALLTYPE CFlowLayout::Layout()
{
    RECT r = GetContentRect();
    int x = r.left, lineTop = r.top, result = r.top, lastWidth = 0, lastHeight = 0;
    m_gaps.clear();
    std::vector<RECT> line;   // the children of the current line
    auto endLine = [&]() {
        // Example: in a width of 100, two children 40 wide and 20 and 30 high leave the gap
        // 80..100 beside them, 30 high, and the gap 0..40 from 20 to 30 below the first child.
        if (x < r.right)
            m_gaps.push_back({x, lineTop, r.right, lineTop + lastHeight});
        // What lies below the shorter children of the line is filled too, so that no part of the
        // owner keeps an old picture.
        for (const RECT& rc : line)
            if (rc.bottom < result)
                m_gaps.push_back({rc.left, rc.bottom, rc.right, result});
        if (x < r.right && lineTop + lastHeight < result)
            m_gaps.push_back({x, lineTop + lastHeight, r.right, result});
        line.clear();
    };
    ForEachChild([&](IHybridItem* pChild) {
        if (x + lastWidth > r.right) {
            endLine();
            lineTop = result;
            x = r.left;
        }
        int cw = pChild->GetPreferredWidth();
        int ch = pChild->GetHeight(cw, false);
        RECT rc = {x, lineTop, x + cw, lineTop + ch};
        pChild->SetRect(rc);
        // The child's own layout may end lower or higher than its preferred height, so its real
        // bottom is what counts for the next line.
        rc.bottom = pChild->Layout(true);
        line.push_back(rc);
        result = std::max(result, static_cast<int>(rc.bottom));
        x += cw;
        lastWidth = cw;
        lastHeight = ch;
        return true;
    });
    // The last line has no following child that would close it.
    endLine();
    return result;
}

void STDMETHODCALLTYPE CFlowLayout::Paint(CDC* pDC, bool ownerHasNoElement)
{
    if (!pDC)
        return;
    CItemArrangement::Paint(pDC, ownerHasNoElement);
    RECT clip;
    ::GetClipBox(*pDC, &clip);
    ForEachChild([&](IHybridItem* pChild) {
        RECT rc, meet;
        pChild->GetRect(&rc);
        // Children outside the clip box are skipped, which keeps small repaints cheap.
        if (::IntersectRect(&meet, &rc, &clip))
            pChild->Paint(pDC);
        return true;
    });
    int scroll = m_pCtrl ? m_pCtrl->GetScrollPos() : 0;
    COLORREF color = GetOwnerColor();
    for (RECT gap : m_gaps) {
        ::OffsetRect(&gap, 0, -scroll);
        FillClipped(pDC, gap, color);
    }
}

int STDMETHODCALLTYPE CFlowLayout::GetPreferredWidth()
{
    if (!m_pOwner)
        return 0;
    RECT rc;
    m_pOwner->GetRect(&rc);
    return rc.right - rc.left;
}
