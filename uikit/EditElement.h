// CEditElement ('E'): a single-line edit with its own caret (blinking on an element timer at the system's
// "CursorBlinkRate"), selection, clipboard commands and context menu (menu 2016). StyleAlternate shows one
// "*" per character. Positions are character indexes; widths are measured on the shown text. UI thread only.
#pragma once

#include "classlib/String.h"
#include "uikit/HybridElementBase.h"
#include "uikit/HybridElements.h"

class CEditElement : public CHybridElementBase<IEditElement>
{
public:
    ~CEditElement() override;

    char STDMETHODCALLTYPE GetType() override { return 'E'; }
    bool STDMETHODCALLTYPE CanFocus() override { return true; }
    void STDMETHODCALLTYPE Paint(CDC* pDC, int left, int top, int right, int bottom) override;
    int STDMETHODCALLTYPE GetHeight(int width) override;
    HCURSOR STDMETHODCALLTYPE GetCursor(POINT pt) override { return ::LoadCursorA(nullptr, IDC_IBEAM); }
    void STDMETHODCALLTYPE SetFocus(bool focus) override;
    bool STDMETHODCALLTYPE OnKeyDown(UINT key, UINT flags) override;
    bool STDMETHODCALLTYPE OnLButtonDown(POINT pt) override;
    void STDMETHODCALLTYPE OnMouseMove(POINT pt) override;
    void STDMETHODCALLTYPE OnLButtonUp(POINT pt) override;
    bool STDMETHODCALLTYPE OnLButtonDblClk(POINT pt) override;
    void STDMETHODCALLTYPE OnRButtonUp(POINT pt) override;
    void STDMETHODCALLTYPE OnRemove() override;
    void STDMETHODCALLTYPE OnTimer(UINT timerId) override;

    void STDMETHODCALLTYPE SetText(const char* text) override;
    const char* STDMETHODCALLTYPE GetText() override { return m_text; }
    void STDMETHODCALLTYPE SetStyle(ITextStyle* pStyle) override;
    void STDMETHODCALLTYPE DoCommand(int op) override;
    bool STDMETHODCALLTYPE CanDoCommand(int op) override;

    int GetCaret() const { return m_caret; }
    bool HasSelection() const { return m_anchor >= 0 && m_end >= 0 && m_anchor != m_end; }
    int GetScrollOffset() const { return m_offset; }
    bool IsCaretVisible() const { return m_caretVisible; }
    // The blink period: "CursorBlinkRate" of HKCU\Control Panel\Desktop, 500 ms when it cannot be read.
    static UINT ReadBlinkRate();

protected:
    bool IsTypedIid(REFIID riid) override { return IsEqualIID(riid, IID_IEditElement) != 0; }

private:
    CString DisplayText() const;
    int PrefixWidth(int count);
    int HitPosition(POINT pt);
    void DeleteSelection();
    void ClearSelection() { m_anchor = m_end = -1; }
    void StartSelection() { if (!HasSelection()) m_anchor = m_caret; }
    void ScrollToCaret();
    void InsertText(const CString& text);
    void AfterKey();

    CString m_text;
    int m_timer = -1;
    bool m_caretVisible = false;
    int m_caret = 0;
    int m_anchor = -1;
    int m_end = -1;
    int m_offset = 0;
    ITextStyle* m_pStyle = nullptr;
};
