// CButtonElement ('B'): a push button showing a bitmap or a caption; flat look with StyleAlternate. A
// click (press and release inside, or Space) sends NotifyButtonClicked; a bitmap button's caption is its
// tool tip.
#pragma once

#include "classlib/String.h"
#include "uikit/PressableElement.h"
#include "uikit/HybridElements.h"

class CButtonElement : public CPressableElement<IButtonElement>
{
public:
    ~CButtonElement() override;

    char STDMETHODCALLTYPE GetType() override { return 'B'; }
    bool STDMETHODCALLTYPE CanFocus() override { return true; }
    void STDMETHODCALLTYPE Paint(CDC* pDC, int left, int top, int right, int bottom) override;
    int STDMETHODCALLTYPE GetHeight(int width) override;
    const char* STDMETHODCALLTYPE GetToolTipText() override;
    void STDMETHODCALLTYPE OnMouseEnter() override;
    void STDMETHODCALLTYPE OnMouseLeave() override;
    bool STDMETHODCALLTYPE OnKeyDown(UINT key, UINT flags) override;
    void STDMETHODCALLTYPE OnKeyUp(UINT key, UINT flags) override;

    void STDMETHODCALLTYPE SetText(const char* text) override;
    void STDMETHODCALLTYPE SetBitmap(UINT resourceId, COLORREF transparent) override;
    void STDMETHODCALLTYPE SetStyle(ITextStyle* pStyle) override;

protected:
    bool IsTypedIid(REFIID riid) override { return IsEqualIID(riid, IID_IButtonElement) != 0; }

private:
    void OnClick() override;
    void SetHot(bool hot);

    CString m_text;
    int m_bitmap = -1;
    COLORREF m_transparent = 0;
    bool m_hot = false;
    ITextStyle* m_pStyle = nullptr;
};
