// ITextStyle: a font with its text and background colours and the left and right text margins, shared by
// the text-drawing elements. UI thread only.
#pragma once

#include <windows.h>
#include <unknwn.h>

extern const IID IID_ITextStyle;

struct ITextStyle : public IUnknown
{
    // The old font is deleted and a new one made from the LOGFONT.
    virtual void STDMETHODCALLTYPE CreateFont(const LOGFONTA& lf) = 0;
    virtual HFONT STDMETHODCALLTYPE GetFont() = 0;
    virtual void STDMETHODCALLTYPE SetBackColor(COLORREF color) = 0;
    virtual COLORREF STDMETHODCALLTYPE GetBackColor() = 0;
    virtual void STDMETHODCALLTYPE SetTextColor(COLORREF color) = 0;
    virtual COLORREF STDMETHODCALLTYPE GetTextColor() = 0;
    virtual int STDMETHODCALLTYPE GetLeftMargin() = 0;
    virtual void STDMETHODCALLTYPE SetLeftMargin(int margin) = 0;
    virtual int STDMETHODCALLTYPE GetRightMargin() = 0;
    virtual void STDMETHODCALLTYPE SetRightMargin(int margin) = 0;
    // Height of "|" in the font (0 without a font).
    virtual int STDMETHODCALLTYPE GetLineHeight() = 0;
};
