// CComboElement ('c'): a drop-down list of strings. The list opens in a CComboDropDown popup below the item
// (above it near the bottom of the work area). A press within 333 ms of a close caused by clicking the
// combo itself does not reopen it. UI thread only.
#pragma once

#include <vector>

#include "classlib/String.h"
#include "uikit/HybridElementBase.h"
#include "uikit/HybridElements.h"

class CComboDropDown;

class CComboElement : public CHybridElementBase<IComboElement>
{
public:
    static constexpr DWORD ReopenGuardMs = 333;
    static constexpr int MaxRows = 15;

    ~CComboElement() override;

    char STDMETHODCALLTYPE GetType() override { return 'c'; }
    bool STDMETHODCALLTYPE CanFocus() override { return true; }
    void STDMETHODCALLTYPE Paint(CDC* pDC, int left, int top, int right, int bottom) override;
    int STDMETHODCALLTYPE GetHeight(int width) override;
    bool STDMETHODCALLTYPE OnLButtonDown(POINT pt) override;
    bool STDMETHODCALLTYPE OnKeyDown(UINT key, UINT flags) override;
    void STDMETHODCALLTYPE OnRemove() override;

    int STDMETHODCALLTYPE AddString(const char* text) override;
    const char* STDMETHODCALLTYPE GetString(int index) override;
    int STDMETHODCALLTYPE GetCurSel() override { return m_sel; }
    void STDMETHODCALLTYPE SetCurSel(int index) override;
    void STDMETHODCALLTYPE ResetContent() override;
    int STDMETHODCALLTYPE GetCount() override { return static_cast<int>(m_strings.size()); }
    void STDMETHODCALLTYPE ShowDropDown(bool show, bool closedByClick) override;
    void STDMETHODCALLTYPE SetStyle(ITextStyle* pStyle) override;

    bool IsDroppedDown() const { return m_pDropDown != nullptr; }
    CComboDropDown* GetDropDown() const { return m_pDropDown; }
    // The clock of the reopen guard (GetTickCount unless a test gives another).
    static void SetTickSource(DWORD (*pfnTick)());
    // Called by the drop-down when its window goes away.
    void OnDropDownGone(CComboDropDown* pDropDown);

protected:
    bool IsTypedIid(REFIID riid) override { return IsEqualIID(riid, IID_IComboElement) != 0; }

private:
    std::vector<CString> m_strings;
    int m_sel = -1;
    ITextStyle* m_pStyle = nullptr;
    CComboDropDown* m_pDropDown = nullptr;
    DWORD m_lastClickClose = 0;
};
