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
    auto endLine = [&]() {
        if (x < r.right)
            m_gaps.push_back({x, lineTop, r.right, lineTop + lastHeight});
    };
    ForEachChild([&](IHybridItem* pChild) {
        if (x + lastWidth > r.right) {
            endLine();
            lineTop = result;
            x = r.left;
        }
        int cw = pChild->GetPreferredWidth();
        int ch = pChild->GetHeight(cw, false);
        pChild->SetRect({x, lineTop, x + cw, lineTop + ch});
        result = std::max(result, pChild->Layout(true));
        x += cw;
        lastWidth = cw;
        lastHeight = ch;
        return true;
    });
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
