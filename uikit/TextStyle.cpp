/*
 * Holds the font, colours and margins of a text as a reference-counted COM object, and measures
 * the font's line height on first request.
 */
#include "uikit/TextStyle.h"

// The count starts at 1 for the creator, whose Release can delete the object, so it has to be
// allocated with new.
CTextStyle::CTextStyle()
    : m_back(::GetSysColor(COLOR_WINDOW)), m_text(0), m_leftMargin(4), m_rightMargin(4), m_lineHeight(-1), m_refs(1)
{
}

HRESULT STDMETHODCALLTYPE CTextStyle::QueryInterface(REFIID riid, void** ppv)
{
    if (!ppv)
        return E_INVALIDARG;
    *ppv = nullptr;
    if (!IsEqualIID(riid, IID_IUnknown) && !IsEqualIID(riid, IID_ITextStyle))
        return E_NOINTERFACE;
    *ppv = static_cast<ITextStyle*>(this);
    AddRef();
    return S_OK;
}

ULONG STDMETHODCALLTYPE CTextStyle::AddRef() { return ::InterlockedIncrement(&m_refs); }

ULONG STDMETHODCALLTYPE CTextStyle::Release()
{
    LONG n = ::InterlockedDecrement(&m_refs);
    if (n == 0)
        delete this;
    // Returns the local copy, because the object may already be deleted.
    return n;
}

void STDMETHODCALLTYPE CTextStyle::CreateFont(const LOGFONTA& lf)
{
    m_font.CreateFontIndirect(&lf);
    // Marks the cached height as stale, so the next GetLineHeight measures the new font.
    m_lineHeight = -1;
}

int STDMETHODCALLTYPE CTextStyle::GetLineHeight()
{
    if (!m_font)
        return 0;
    if (m_lineHeight < 0) {
        HDC screen = ::GetDC(nullptr);
        HDC dc = ::CreateCompatibleDC(screen);
        ::ReleaseDC(nullptr, screen);
        HGDIOBJ old = ::SelectObject(dc, m_font);
        SIZE size = {};
        ::GetTextExtentPoint32A(dc, "|", 1, &size);
        ::SelectObject(dc, old);
        ::DeleteDC(dc);
        m_lineHeight = size.cy;
    }
    return m_lineHeight;
}
