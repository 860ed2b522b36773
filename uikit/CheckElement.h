// CCheckElement ('x'): a check box with its caption. SetCheck always notifies (NotifyCheckToggled), but a
// SetCheck made while that notification is being handled only stores the value, so an owner that answers
// the notification by setting the check again does not recurse.
#pragma once

#include "classlib/String.h"
#include "uikit/PressableElement.h"
#include "uikit/HybridElements.h"

class CCheckElement : public CPressableElement<ICheckElement>
{
public:
    ~CCheckElement() override;

    char STDMETHODCALLTYPE GetType() override { return 'x'; }
    bool STDMETHODCALLTYPE CanFocus() override { return true; }
    void STDMETHODCALLTYPE Paint(CDC* pDC, int left, int top, int right, int bottom) override;
    int STDMETHODCALLTYPE GetHeight(int width) override;
    bool STDMETHODCALLTYPE OnKeyDown(UINT key, UINT flags) override;

    void STDMETHODCALLTYPE SetText(const char* text) override;
    void STDMETHODCALLTYPE SetCheck(bool check) override;
    bool STDMETHODCALLTYPE GetCheck() override { return m_checked; }
    void STDMETHODCALLTYPE SetStyle(ITextStyle* pStyle) override;

protected:
    bool IsTypedIid(REFIID riid) override { return IsEqualIID(riid, IID_ICheckElement) != 0; }

protected:
    void OnClick() override { SetCheck(!m_checked); }

private:
    CString m_text;
    bool m_checked = false;
    bool m_notifying = false;
    ITextStyle* m_pStyle = nullptr;
};
