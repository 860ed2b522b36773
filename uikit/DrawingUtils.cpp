/*
 * GDI helpers for lines, bitmap sizes, gradients, image lists and colour shading. They keep no
 * state between calls: each works on the context, rectangle or resource it is given, and a missing
 * GDI object ends in nothing drawn, a zero size or FALSE. DrawGradient builds its picture band by
 * band in a memory bitmap, with FillBand and ToChannel doing the steps, and copies it to the
 * target in one go.
 */
#include "uikit/DrawingUtils.h"

#include "classlib/Gdi.h"
#include "classlib/WinApp.h"

void DrawLine(HDC hDC, int x1, int y1, int x2, int y2, COLORREF color)
{
    CPen pen;
    if (!pen.CreatePen(PS_SOLID, 1, color))
        return;
    // Declared after the pen, so it is destroyed first and the old pen is back in the DC before
    // this one is deleted.
    CSelectObject use(hDC, pen);
    ::MoveToEx(hDC, x1, y1, nullptr);
    ::LineTo(hDC, x2, y2);
}

SIZE GetBitmapSize(UINT nIDBitmap)
{
    SIZE size = {0, 0};
    CBitmap bitmap;
    BITMAP bm = {};
    if (bitmap.LoadBitmap(nIDBitmap) && ::GetObjectA(bitmap, sizeof(bm), &bm)) {
        size.cx = bm.bmWidth;
        size.cy = bm.bmHeight;
    }
    return size;
}

namespace {

struct GradientChannels
{
    // Fractions are needed because a step is often below one: 0 to 50 over 100 bands is 0.5 a
    // band.
    float r, g, b;
};

// One row or column of a gradient, filled without making a pen (the DC is the gradient's own memory DC).
void FillBand(HDC hDC, int left, int top, int right, int bottom, COLORREF color)
{
    RECT band = {left, top, right, bottom};
    ::SetBkColor(hDC, color);
    ::ExtTextOutA(hDC, 0, 0, ETO_OPAQUE, &band, nullptr, 0, nullptr);
}

int ToChannel(float v)
{
    int c = static_cast<int>(v);   // truncated toward zero
    // Repeated float additions can drift slightly past either end; unclamped, such a value would
    // spill into the next channel in RGB.
    return c < 0 ? 0 : (c > 255 ? 255 : c);
}

}  // namespace

void DrawGradient(HDC hDC, const RECT& rc, COLORREF crStart, COLORREF crEnd, int nKind)
{
    const int w = rc.right - rc.left;
    const int h = rc.bottom - rc.top;
    if (w <= 0 || h <= 0 || nKind < GRADIENT_SIDES_TO_MIDDLE || nKind > GRADIENT_TOP_TO_BOTTOM)
        return;
    const bool vertical = nKind == GRADIENT_SIDES_TO_MIDDLE || nKind == GRADIENT_LEFT_TO_RIGHT;
    int n = 0;
    switch (nKind) {
    case GRADIENT_SIDES_TO_MIDDLE: n = w / 2; break;
    case GRADIENT_TOP_BOTTOM_TO_MIDDLE: n = h / 2; break;
    case GRADIENT_LEFT_TO_RIGHT: n = w; break;
    default: n = h; break;
    }

    HDC hScreen = ::GetDC(nullptr);
    CBitmap bitmap;
    // Made from the screen DC because a new memory DC holds a monochrome bitmap, and a bitmap
    // compatible with that would lose the colours.
    bitmap.Attach(::CreateCompatibleBitmap(hScreen, w, h));
    ::ReleaseDC(nullptr, hScreen);
    HDC hMem = ::CreateCompatibleDC(hDC);
    if (!bitmap.GetSafeHandle() || !hMem) {
        if (hMem)
            ::DeleteDC(hMem);
        return;
    }
    {
        // The inner block ends this selection before the DC is deleted, so the bitmap is free when
        // its own destructor runs.
        CSelectObject use(hMem, bitmap);
        GradientChannels value = {float(GetRValue(crStart)), float(GetGValue(crStart)), float(GetBValue(crStart))};
        // A side too short for one step (n = 0) is all start colour.
        GradientChannels step = {0, 0, 0};
        if (n > 0) {
            // For example, a channel going from 0 to 255 with n = 51 changes by 5 a band.
            step.r = (float(GetRValue(crEnd)) - value.r) / float(n);
            step.g = (float(GetGValue(crEnd)) - value.g) / float(n);
            step.b = (float(GetBValue(crEnd)) - value.b) / float(n);
        }
        // The bound is inclusive so that mirrored kinds meet in the middle: w = 5 gives n = 2, the
        // left bands 0, 1, 2 and the right bands 5, 4, 3. A band at w or h lies outside the bitmap
        // and is clipped.
        for (int i = 0; i <= n; ++i) {
            COLORREF color = RGB(ToChannel(value.r), ToChannel(value.g), ToChannel(value.b));
            if (vertical) {
                FillBand(hMem, i, 0, i + 1, h, color);
                if (nKind == GRADIENT_SIDES_TO_MIDDLE)
                    FillBand(hMem, w - i, 0, w - i + 1, h, color);
            } else {
                FillBand(hMem, 0, i, w, i + 1, color);
                if (nKind == GRADIENT_TOP_BOTTOM_TO_MIDDLE)
                    FillBand(hMem, 0, h - i, w, h - i + 1, color);
            }
            value.r += step.r;
            value.g += step.g;
            value.b += step.b;
        }
        ::BitBlt(hDC, rc.left, rc.top, w, h, hMem, 0, 0, SRCCOPY);
    }
    ::DeleteDC(hMem);
}

BOOL CreateImageListFromBitmap(UINT nIDBitmap, CImageList& imageList, int cx, int cy, int nInitial,
                               COLORREF crMask)
{
    CBitmap bitmap;
    // LR_CREATEDIBSECTION keeps the bitmap's own colours instead of mapping them to the display,
    // so crMask can match exactly.
    bitmap.Attach(static_cast<HBITMAP>(::LoadImageA(AfxGetInstanceHandle(), MAKEINTRESOURCEA(nIDBitmap),
                                                    IMAGE_BITMAP, 0, 0, LR_CREATEDIBSECTION | LR_DEFAULTSIZE)));
    if (!bitmap.GetSafeHandle())
        return FALSE;
    if (!imageList.Create(cx, cy, ILC_COLORDDB | ILC_MASK, nInitial, 1))
        return FALSE;
    imageList.Add(bitmap, crMask);
    return TRUE;
}

COLORREF ShadeColor(COLORREF color, int nAmount)
{
    const int r = GetRValue(color), g = GetGValue(color), b = GetBValue(color);
    // 255 is a marker for grey here, not an amount to subtract.
    if (nAmount == 255) {
        // The grey level 0.299 R + 0.587 G + 0.114 B, truncated, in whole numbers so white stays 255.
        int grey = ((299 * r + 587 * g + 114 * b) / 1000) & 0xFF;
        return RGB(grey, grey, grey);
    }
    // RGB(200, 100, 30) darkened by 50 becomes (150, 50, 0).
    auto darken = [nAmount](int c) { return c > nAmount ? c - nAmount : 0; };
    return RGB(darken(r), darken(g), darken(b));
}
