// CPressableElement<I>: what the button and the check box share: a left press captures the mouse and
// marks the element pressed, moving while captured keeps it pressed exactly while the cursor is over the
// item, and a release while still pressed counts as a click (OnClick).
#pragma once

#include "uikit/HybridElementBase.h"

template <class I>
class CPressableElement : public CHybridElementBase<I>
{
public:
    bool STDMETHODCALLTYPE OnLButtonDown(POINT pt) override
    {
        this->CaptureMouse();
        m_pressed = true;
        this->Invalidate();
        return true;
    }
    void STDMETHODCALLTYPE OnMouseMove(POINT pt) override
    {
        if (!this->HasMouseCapture())
            return;
        RECT rc = this->OwnerRect();
        bool inside = ::PtInRect(&rc, pt) != FALSE;
        if (inside != m_pressed) {
            m_pressed = inside;
            this->Invalidate();
        }
    }
    void STDMETHODCALLTYPE OnLButtonUp(POINT pt) override
    {
        if (!this->HasMouseCapture())
            return;
        this->ReleaseMouse();
        bool click = m_pressed;
        m_pressed = false;
        this->Invalidate();
        if (click)
            OnClick();
    }

protected:
    // A press released over the item, or the key that stands for it.
    virtual void OnClick() = 0;

    bool m_pressed = false;
};
