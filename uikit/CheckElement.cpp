/*
 * Draws a check box with its caption and toggles it on Space. Key presses and OnClick both go
 * through SetCheck, which stores the value, notifies the owner and asks for a repaint. m_notifying
 * marks a notification in progress.
 */
#include "uikit/CheckElement.h"

#include <algorithm>

#include "classlib/Gdi.h"
#include "uikit/ITextStyle.h"

CCheckElement::~CCheckElement()
{
    SetCounted<ITextStyle>(m_pStyle, nullptr);
}

void STDMETHODCALLTYPE CCheckElement::Paint(CDC* pDC, int left, int top, int right, int bottom)
{
    if (!pDC)
        return;
    HDC hDC = *pDC;
    pDC->FillSolidRect({left, top, right, bottom}, m_pItem ? m_pItem->GetColor() : ::GetSysColor(COLOR_WINDOW));
    // Centres the 13-pixel box: a row 21 high leaves (21 - 13) / 2 = 4 pixels above it.
    int y = top + (bottom - top - 13) / 2;
    RECT box = {left + 3, y, left + 16, y + 13};
    UINT state = DFCS_BUTTONCHECK | (m_checked ? DFCS_CHECKED : 0);
    if (m_pressed || !IsEnabled())
        state |= DFCS_INACTIVE;
    ::DrawFrameControl(hDC, &box, DFC_BUTTON, state);
    RECT text = {left + 19, top, right, bottom};
    // Stays selected until Paint returns, so the caption is measured for the focus rectangle in
    // the font it was drawn with.
    CSelectObject font(hDC, HybridElement::FontOf(m_pStyle));
    HybridElement::DrawTextLine(hDC, m_text, text, DT_LEFT | DT_VCENTER | DT_END_ELLIPSIS,
                                m_pStyle ? m_pStyle->GetTextColor() : 0, !IsEnabled());
    if (HasFocus()) {
        SIZE size = {};
        ::GetTextExtentPoint32A(hDC, m_text, m_text.GetLength(), &size);
        RECT focus = {text.left - 2, top, std::min(static_cast<LONG>(text.left + size.cx + 2), static_cast<LONG>(right)),
                      bottom};
        ::SetTextColor(hDC, 0);
        ::SetBkColor(hDC, HybridWhite);
        ::DrawFocusRect(hDC, &focus);
    }
}

int STDMETHODCALLTYPE CCheckElement::GetHeight(int width)
{
    return HybridElement::LineHeight(GetCtrl(), HybridElement::FontOf(m_pStyle));
}

bool STDMETHODCALLTYPE CCheckElement::OnKeyDown(UINT key, UINT flags)
{
    if (key != VK_SPACE)
        return false;
    SetCheck(!m_checked);
    return true;
}

void STDMETHODCALLTYPE CCheckElement::SetText(const char* text)
{
    m_text = text ? text : "";
    Invalidate();
}

void STDMETHODCALLTYPE CCheckElement::SetCheck(bool check)
{
    m_checked = check;
    // The value is stored before notifying. If the owner answers SetCheck(true) with
    // SetCheck(false), the inner call stores false and skips this block, and false remains.
    if (!m_notifying) {
        m_notifying = true;
        NotifyOwner(NotifyCheckToggled);
        m_notifying = false;
    }
    Invalidate();
}

void STDMETHODCALLTYPE CCheckElement::SetStyle(ITextStyle* pStyle)
{
    SetCounted(m_pStyle, pStyle);
}
