/*
 * Measures text and paints frames for the elements. Measuring borrows a DC for the length of one
 * call, while painting works on the caller's DC. DrawTextLine selects no font, so the font used
 * for measuring, normally the one from FontOf, must already be selected in that DC or the text
 * will not match its measured size.
 */
#include "uikit/HybridElementBase.h"

#include "classlib/Gdi.h"
#include "uikit/ITextStyle.h"

namespace HybridElement
{
COLORREF BackColor(IHybridItem* pItem)
{
    if (!pItem)
        return ::GetSysColor(COLOR_WINDOW);
    return pItem->IsSelected() ? ::GetSysColor(COLOR_HIGHLIGHT) : pItem->GetColor();
}

bool HasFocus(IHybridItem* pItem)
{
    CHybridCtrl* pCtrl = pItem ? pItem->GetCtrl() : nullptr;
    return pCtrl && pCtrl->IsFocusItem(pItem);
}

// Falls back both for a null style and for a style without a font. The fallback is a stock object,
// which needs no deletion.
HFONT FontOf(ITextStyle* pStyle)
{
    HFONT hFont = pStyle ? pStyle->GetFont() : nullptr;
    return hFont ? hFont : static_cast<HFONT>(::GetStockObject(DEFAULT_GUI_FONT));
}

namespace
{
SIZE Extent(CHybridCtrl* pCtrl, HFONT hFont, const char* text, int length)
{
    // Without a control the screen DC is measured, as GetDC(NULL) returns that one.
    HWND hWnd = pCtrl ? pCtrl->m_hWnd : nullptr;
    HDC hDC = ::GetDC(hWnd);
    HGDIOBJ old = ::SelectObject(hDC, hFont);
    SIZE size = {};
    ::GetTextExtentPoint32A(hDC, text, length, &size);
    ::SelectObject(hDC, old);
    ::ReleaseDC(hWnd, hDC);
    return size;
}
}

int LineHeight(CHybridCtrl* pCtrl, HFONT hFont) { return Extent(pCtrl, hFont, "|", 1).cy; }

int TextWidth(CHybridCtrl* pCtrl, HFONT hFont, const char* text, int length)
{
    if (!text)
        return 0;
    // A negative length means null-terminated text: "Name" with -1 measures 4 characters.
    if (length < 0)
        length = static_cast<int>(strlen(text));
    return length ? Extent(pCtrl, hFont, text, length).cx : 0;
}

void DrawTextLine(HDC hDC, const char* text, RECT rc, UINT flags, COLORREF color, bool engraved)
{
    flags |= DT_SINGLELINE | DT_NOPREFIX;
    int mode = ::SetBkMode(hDC, TRANSPARENT);
    if (engraved) {
        RECT shifted = rc;
        ::OffsetRect(&shifted, 1, 1);
        ::SetTextColor(hDC, HybridWhite);
        ::DrawTextA(hDC, text, -1, &shifted, flags);
        // The caller's colour is not used for engraved text; grey is drawn second so that it
        // covers the white where they overlap.
        color = HybridGrey;
    }
    ::SetTextColor(hDC, color);
    ::DrawTextA(hDC, text, -1, &rc, flags);
    ::SetBkMode(hDC, mode);
}

void DrawEdge(HDC hDC, const RECT& rc, bool raised)
{
    COLORREF topLeft = raised ? HybridWhite : HybridGrey;
    COLORREF bottomRight = raised ? HybridGrey : HybridWhite;
    CDC dc(hDC);
    dc.FillSolidRect({rc.left, rc.top, rc.right, rc.top + 1}, topLeft);
    dc.FillSolidRect({rc.left, rc.top, rc.left + 1, rc.bottom}, topLeft);
    // Drawn after the top and left lines, so these take the shared corners: for (0,0,10,5) pixel
    // (9,0) gets bottomRight.
    dc.FillSolidRect({rc.left, rc.bottom - 1, rc.right, rc.bottom}, bottomRight);
    dc.FillSolidRect({rc.right - 1, rc.top, rc.right, rc.bottom}, bottomRight);
}

void DrawInputFrame(HDC hDC, const RECT& rc, bool fillWindow, COLORREF interior)
{
    CDC dc(hDC);
    if (fillWindow)
        dc.FillSolidRect(rc, ::GetSysColor(COLOR_WINDOW));
    DrawEdge(hDC, rc, false);
    RECT inner = rc;
    ::InflateRect(&inner, -1, -1);
    dc.FillSolidRect({inner.left, inner.top, inner.right, inner.top + 1}, 0);
    dc.FillSolidRect({inner.left, inner.top, inner.left + 1, inner.bottom}, 0);
    dc.FillSolidRect({inner.left, inner.bottom - 1, inner.right, inner.bottom}, HybridLightGrey);
    dc.FillSolidRect({inner.right - 1, inner.top, inner.right, inner.bottom}, HybridLightGrey);
    // For rc (0,0,100,20) the two edges take two pixels a side, the ring borders (2,2,98,18) and
    // the interior is (3,3,97,17).
    if (interior != CLR_INVALID) {
        ::InflateRect(&inner, -1, -1);
        CBrush ring;
        ring.CreateSolidBrush(::GetSysColor(COLOR_WINDOW));
        ::FrameRect(hDC, &inner, ring);
        ::InflateRect(&inner, -1, -1);
        dc.FillSolidRect(inner, interior);
    }
}
}
