/*
 * Fills its area with the item's background and draws no line, one line or a two-tone line,
 * depending on the owner's style.
 */
#include "uikit/SeparatorElement.h"

#include "classlib/Gdi.h"
#include "uikit/DrawingUtils.h"

void STDMETHODCALLTYPE CSeparatorElement::Paint(CDC* pDC, int left, int top, int right, int bottom)
{
    if (!pDC)
        return;
    pDC->FillSolidRect({left, top, right, bottom}, HybridElement::BackColor(m_pItem));
    int style = OwnerStyle();
    int y = top + m_top;
    // Tested first, so StyleAlternate wins when both bits are set.
    if (style & StyleAlternate) {
        DrawLine(*pDC, left + m_left, y, right - m_right, y, HybridGrey);
    } else if (style & StyleSecondVariant) {
        DrawLine(*pDC, left + m_left, y, right - m_right, y, HybridGrey);
        // With the default margins the height is 8 and the lines lie at offsets 3 and 4.
        DrawLine(*pDC, left + m_left, y + 1, right - m_right, y + 1, HybridWhite);
    }
}

void STDMETHODCALLTYPE CSeparatorElement::SetMargins(int left, int top, int right, int bottom)
{
    m_left = left;
    m_top = top;
    m_right = right;
    m_bottom = bottom;
}
