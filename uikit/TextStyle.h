// CTextStyle: the text style of the markup's S construct (see ITextStyle). Reference count starts at 1: the
// creating call hands over one reference.
#pragma once

#include "classlib/Gdi.h"
#include "uikit/ITextStyle.h"

// Holds one font, two colours and two margins as plain state behind a reference-counted interface.
// The colour and margin setters only store their value, so nothing is redrawn or measured when
// they run.
class CTextStyle : public ITextStyle
{
public:
    CTextStyle();

    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID riid, void** ppv) override;
    ULONG STDMETHODCALLTYPE AddRef() override;
    ULONG STDMETHODCALLTYPE Release() override;

    void STDMETHODCALLTYPE CreateFont(const LOGFONTA& lf) override;
    // Returns the handle m_font holds, not a copy, so the caller must not delete it.
    HFONT STDMETHODCALLTYPE GetFont() override { return m_font; }
    void STDMETHODCALLTYPE SetBackColor(COLORREF color) override { m_back = color; }
    COLORREF STDMETHODCALLTYPE GetBackColor() override { return m_back; }
    void STDMETHODCALLTYPE SetTextColor(COLORREF color) override { m_text = color; }
    COLORREF STDMETHODCALLTYPE GetTextColor() override { return m_text; }
    int STDMETHODCALLTYPE GetLeftMargin() override { return m_leftMargin; }
    void STDMETHODCALLTYPE SetLeftMargin(int margin) override { m_leftMargin = margin; }
    int STDMETHODCALLTYPE GetRightMargin() override { return m_rightMargin; }
    void STDMETHODCALLTYPE SetRightMargin(int margin) override { m_rightMargin = margin; }
    int STDMETHODCALLTYPE GetLineHeight() override;

protected:
    // Protected, so outside code can neither delete a style nor put one on the stack; its lifetime
    // runs through AddRef and Release.
    virtual ~CTextStyle() {}

private:
    CFont m_font;
    COLORREF m_back;
    COLORREF m_text;
    int m_leftMargin;
    int m_rightMargin;
    // A height is valid only for the font it was measured with.
    int m_lineHeight;   // cached; -1 until measured
    LONG m_refs;
};
