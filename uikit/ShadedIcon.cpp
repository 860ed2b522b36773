/*
 * Measures icons and makes shaded copies of them. The copy is made by blitting the icon's colour
 * bitmap into a new one, reading that as 32-bit pixels, passing the non-black ones through
 * ShadeColor and building an icon from the result and the original mask. Every failure on the way
 * returns null, and the source icon is not changed.
 */
#include "uikit/DrawingUtils.h"

#include <vector>

#include "classlib/Gdi.h"

SIZE GetIconSize(HICON hIcon)
{
    SIZE size = {0, 0};
    ICONINFO ii = {};
    if (!hIcon || !::GetIconInfo(hIcon, &ii))
        return size;
    // Windows reports the centre of an icon as its hotspot, so doubling gives the size: a hotspot
    // of 16 means 32 pixels.
    size.cx = static_cast<LONG>(ii.xHotspot * 2);
    size.cy = static_cast<LONG>(ii.yHotspot * 2);
    // GetIconInfo creates both bitmaps for the caller, who must delete them or leak GDI objects on
    // each call.
    if (ii.hbmMask)
        ::DeleteObject(ii.hbmMask);
    if (ii.hbmColor)
        ::DeleteObject(ii.hbmColor);
    return size;
}

// The caller owns the returned icon and frees it with DestroyIcon. The window only supplies a
// device context for the bitmap work.
HICON CreateShadedIcon(HICON hIcon, HWND hWnd, int nAmount)
{
    if (!hIcon || !hWnd)
        return nullptr;
    ICONINFO ii = {};
    if (!::GetIconInfo(hIcon, &ii))
        return nullptr;
    CBitmap mask, color;
    mask.Attach(ii.hbmMask);
    color.Attach(ii.hbmColor);
    BITMAP bm = {};
    // A black-and-white icon has no colour bitmap, so it ends here with null.
    if (!color.GetSafeHandle() || !::GetObjectA(color, sizeof(bm), &bm))
        return nullptr;
    const int cx = static_cast<int>(ii.xHotspot * 2);
    const int cy = static_cast<int>(ii.yHotspot * 2);
    if (cx <= 0 || cy <= 0)
        return nullptr;

    CBitmap shaded;
    shaded.Attach(::CreateBitmap(cx, cy, bm.bmPlanes, bm.bmBitsPixel, nullptr));
    if (!shaded.GetSafeHandle())
        return nullptr;
    CClientDC window(hWnd);
    HDC hSrc = ::CreateCompatibleDC(window);
    HDC hDst = ::CreateCompatibleDC(window);
    bool copied = false;
    // The inner scope ends both selections before the contexts are deleted, and before GetDIBits,
    // which needs a bitmap that is not selected into a context.
    if (hSrc && hDst) {
        CSelectObject useSrc(hSrc, color);
        CSelectObject useDst(hDst, shaded);
        copied = ::BitBlt(hDst, 0, 0, cx, cy, hSrc, 0, 0, SRCCOPY) != FALSE;
    }
    if (hSrc)
        ::DeleteDC(hSrc);
    if (hDst)
        ::DeleteDC(hDst);
    if (!copied)
        return nullptr;

    // Every pixel visited once, as 32-bit values; the top byte (an icon's alpha, if it has one) is kept so
    // icons with soft edges keep their shape.
    BITMAPINFO bi = {};
    bi.bmiHeader.biSize = sizeof(bi.bmiHeader);
    bi.bmiHeader.biWidth = cx;
    // A negative height asks for rows from the top down. At 32 bits a row needs no padding, so cx
    // * cy values hold the picture.
    bi.bmiHeader.biHeight = -cy;
    bi.bmiHeader.biPlanes = 1;
    bi.bmiHeader.biBitCount = 32;
    bi.bmiHeader.biCompression = BI_RGB;
    std::vector<DWORD> pixels(static_cast<size_t>(cx) * cy);
    if (::GetDIBits(window, shaded, 0, cy, pixels.data(), &bi, DIB_RGB_COLORS) != cy)
        return nullptr;
    for (DWORD& pixel : pixels) {
        // Black is left alone: masked-out areas are normally black, and another colour there would
        // be combined with the screen and show up.
        const DWORD rgb = pixel & 0x00FFFFFF;
        if (rgb == 0)
            continue;
        // The buffer holds blue in the low byte: swap into a COLORREF and back.
        COLORREF shadedColor = ShadeColor(RGB((rgb >> 16) & 0xFF, (rgb >> 8) & 0xFF, rgb & 0xFF), nAmount);
        pixel = (pixel & 0xFF000000) | (GetRValue(shadedColor) << 16) | (GetGValue(shadedColor) << 8) |
                GetBValue(shadedColor);
    }
    if (::SetDIBits(window, shaded, 0, cy, pixels.data(), &bi, DIB_RGB_COLORS) != cy)
        return nullptr;

    ICONINFO shadedInfo = {};
    shadedInfo.fIcon = TRUE;
    shadedInfo.xHotspot = ii.xHotspot;
    shadedInfo.yHotspot = ii.yHotspot;
    shadedInfo.hbmMask = mask;
    shadedInfo.hbmColor = shaded;
    // The icon gets copies of both bitmaps; ours are freed here.
    return ::CreateIconIndirect(&shadedInfo);
}
