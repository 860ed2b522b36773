/*
 * Draws a push button and turns the Space key into a click. The owner's style bits choose the
 * look, while m_pressed and m_hot choose the state drawn. A bitmap takes precedence over the
 * caption in both Paint and GetHeight. Clicks end in OnClick, which notifies the owner.
 */
#include "uikit/ButtonElement.h"

#include "classlib/Gdi.h"
#include "uikit/DrawingUtils.h"
#include "uikit/ITextStyle.h"

CButtonElement::~CButtonElement()
{
    SetCounted<ITextStyle>(m_pStyle, nullptr);
}

void STDMETHODCALLTYPE CButtonElement::Paint(CDC* pDC, int left, int top, int right, int bottom)
{
    if (!pDC)
        return;
    HDC hDC = *pDC;
    RECT rc = {left, top, right, bottom};
    int style = OwnerStyle();
    bool transparent = (style & StyleTransparent) != 0;
    // Flat look: an edge appears only while the button is pressed, hot or focused.
    if (style & StyleAlternate) {
        if (!transparent)
            pDC->FillSolidRect(rc, m_pItem ? m_pItem->GetColor() : ::GetSysColor(COLOR_BTNFACE));
        if (m_pressed)
            HybridElement::DrawEdge(hDC, rc, false);
        else if (m_hot || HasFocus())
            HybridElement::DrawEdge(hDC, rc, true);
    } else if (!transparent) {
        RECT frame = rc;
        ::DrawFrameControl(hDC, &frame, DFC_BUTTON, DFCS_BUTTONPUSH | (m_pressed ? DFCS_PUSHED : 0));
    } else if (!(style & 0x8)) {
        HybridElement::DrawEdge(hDC, rc, !m_pressed);
    }
    RECT content = rc;
    if (m_pressed)
        ::OffsetRect(&content, 1, 1);
    // -1 means no bitmap; any id from 0 up hides the caption.
    if (m_bitmap >= 0) {
        DrawTransparentBitmap(static_cast<UINT>(m_bitmap), hDC, content, m_transparent);
    } else if (!m_text.IsEmpty()) {
        CSelectObject font(hDC, HybridElement::FontOf(m_pStyle));
        HybridElement::DrawTextLine(hDC, m_text, content, DT_CENTER | DT_VCENTER, 0, !IsEnabled());
    }
}

int STDMETHODCALLTYPE CButtonElement::GetHeight(int width)
{
    // Four pixels are added to the content: a 16-pixel bitmap gives 20.
    if (m_bitmap >= 0)
        return GetBitmapSize(static_cast<UINT>(m_bitmap)).cy + 4;
    if (!m_text.IsEmpty())
        return HybridElement::LineHeight(GetCtrl(), HybridElement::FontOf(m_pStyle)) + 4;
    return 4;
}

const char* STDMETHODCALLTYPE CButtonElement::GetToolTipText()
{
    // The pointer leads into m_text, so it is good only until the next change of the caption.
    return (m_bitmap >= 0 && !m_text.IsEmpty()) ? m_text.GetString() : nullptr;
}

void CButtonElement::SetHot(bool hot)
{
    // While the mouse is captured the hot state stays frozen, whatever the pointer enters or
    // leaves.
    if (HasMouseCapture() || hot == m_hot)
        return;
    m_hot = hot;
    // The other looks do not draw m_hot and need no repaint.
    if (OwnerStyle() & StyleAlternate)
        Invalidate();
}

void STDMETHODCALLTYPE CButtonElement::OnMouseEnter() { SetHot(true); }
void STDMETHODCALLTYPE CButtonElement::OnMouseLeave() { SetHot(false); }

bool STDMETHODCALLTYPE CButtonElement::OnKeyDown(UINT key, UINT flags)
{
    if (key != VK_SPACE)
        return false;
    m_pressed = true;
    Invalidate();
    return true;
}

void STDMETHODCALLTYPE CButtonElement::OnKeyUp(UINT key, UINT flags)
{
    // Only a Space pressed here clicks. m_pressed is cleared first, so the button is already
    // released when the owner is notified.
    if (key == VK_SPACE && m_pressed) {
        m_pressed = false;
        Invalidate();
        OnClick();
    }
}

void CButtonElement::OnClick() { NotifyOwner(NotifyButtonClicked); }

void STDMETHODCALLTYPE CButtonElement::SetText(const char* text)
{
    if (!text)
        text = "";
    if (m_text == text)
        return;
    m_text = text;
    Invalidate();
}

void STDMETHODCALLTYPE CButtonElement::SetBitmap(UINT resourceId, COLORREF transparent)
{
    if (m_bitmap == static_cast<int>(resourceId))
        return;
    m_bitmap = static_cast<int>(resourceId);
    m_transparent = transparent;
    Invalidate();
}

void STDMETHODCALLTYPE CButtonElement::SetStyle(ITextStyle* pStyle)
{
    SetCounted(m_pStyle, pStyle);
}
