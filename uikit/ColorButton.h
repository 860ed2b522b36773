// CColorButton: an owner-drawn push button showing its caption and a swatch of its colour. A press of the
// left mouse button opens a CColorPopup under it; the colour picked there becomes the button's. The owner
// sets the colour with SetColor and reads it with GetColor when it applies its settings. UI thread only.
#pragma once

#include "classlib/Button.h"
#include "classlib/OwnerDraw.h"

class CColorPopup;

// Posted by the popup to its button when it closes; WPARAM 0.
const UINT MsgColorPopupClosed = 0x8070;

class CColorButton : public CButton, public COwnerDraw
{
public:
    CColorButton() : m_color(0x00FF00), m_pPopup(nullptr) {}

    void SetColor(COLORREF color);
    COLORREF GetColor() const { return m_color; }
    // The popup shown now, or null.
    CColorPopup* GetPopup() const { return m_pPopup; }

    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
    void DrawItem(LPDRAWITEMSTRUCT lpDrawItemStruct) override;

private:
    COLORREF m_color;
    CColorPopup* m_pPopup;
};
