#include "uikit/DrawingUtils.h"

#include "classlib/Gdi.h"

SIZE GetIconSize(HICON hIcon)
{
    SIZE size = {0, 0};
    ICONINFO ii = {};
    if (!hIcon || !::GetIconInfo(hIcon, &ii))
        return size;
    size.cx = static_cast<LONG>(ii.xHotspot * 2);
    size.cy = static_cast<LONG>(ii.yHotspot * 2);
    if (ii.hbmMask)
        ::DeleteObject(ii.hbmMask);
    if (ii.hbmColor)
        ::DeleteObject(ii.hbmColor);
    return size;
}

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
    if (hSrc && hDst) {
        CSelectObject useSrc(hSrc, color);
        CSelectObject useDst(hDst, shaded);
        ::BitBlt(hDst, 0, 0, cx, cy, hSrc, 0, 0, SRCCOPY);
        for (int y = 0; y < cy; ++y)
            for (int x = 0; x < cx; ++x) {
                COLORREF pixel = ::GetPixel(hDst, x, y);
                if (pixel != 0 && pixel != CLR_INVALID)
                    ::SetPixelV(hDst, x, y, ShadeColor(pixel, nAmount));
            }
    }
    if (hSrc)
        ::DeleteDC(hSrc);
    if (hDst)
        ::DeleteDC(hDst);

    ICONINFO shadedInfo = {};
    shadedInfo.fIcon = TRUE;
    shadedInfo.xHotspot = ii.xHotspot;
    shadedInfo.yHotspot = ii.yHotspot;
    shadedInfo.hbmMask = mask;
    shadedInfo.hbmColor = shaded;
    // The icon gets copies of both bitmaps; ours are freed here.
    return ::CreateIconIndirect(&shadedInfo);
}
