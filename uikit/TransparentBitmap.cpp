#include "uikit/DrawingUtils.h"

#include "classlib/Gdi.h"

namespace {

// The colour and mask contexts and the monochrome mask, made on first use and kept until the program ends.
// The mask starts at 1000 x 1000 pixels and grows for larger bitmaps.
class CMaskContexts
{
public:
    ~CMaskContexts()
    {
        if (m_hOldMask)
            ::SelectObject(m_hMaskDC, m_hOldMask);
        if (m_hMask)
            ::DeleteObject(m_hMask);
        if (m_hColorDC)
            ::DeleteDC(m_hColorDC);
        if (m_hMaskDC)
            ::DeleteDC(m_hMaskDC);
    }

    // Ready for a bitmap of cx by cy pixels; false when the contexts or the mask cannot be made.
    bool Prepare(int cx, int cy)
    {
        if (!m_hColorDC)
            m_hColorDC = ::CreateCompatibleDC(nullptr);
        if (!m_hMaskDC)
            m_hMaskDC = ::CreateCompatibleDC(nullptr);
        if (!m_hColorDC || !m_hMaskDC)
            return false;
        if (m_hMask && cx <= m_size.cx && cy <= m_size.cy)
            return true;
        SIZE size = {cx > m_size.cx ? cx : m_size.cx, cy > m_size.cy ? cy : m_size.cy};
        if (size.cx < 1000)
            size.cx = 1000;
        if (size.cy < 1000)
            size.cy = 1000;
        HBITMAP hMask = ::CreateBitmap(size.cx, size.cy, 1, 1, nullptr);
        if (!hMask)
            return false;
        HGDIOBJ hPrev = ::SelectObject(m_hMaskDC, hMask);
        if (m_hMask)
            ::DeleteObject(m_hMask);
        else
            m_hOldMask = hPrev;
        m_hMask = hMask;
        m_size = size;
        return true;
    }

    HDC ColorDC() const { return m_hColorDC; }
    HDC MaskDC() const { return m_hMaskDC; }

private:
    HDC m_hColorDC = nullptr;
    HDC m_hMaskDC = nullptr;
    HBITMAP m_hMask = nullptr;
    HGDIOBJ m_hOldMask = nullptr;
    SIZE m_size = {0, 0};
};

CMaskContexts& MaskContexts()
{
    static CMaskContexts contexts;
    return contexts;
}

}  // namespace

void DrawTransparentBitmap(UINT nIDBitmap, HDC hDC, const RECT& rcDest, COLORREF crTransparent, const RECT* pSource)
{
    CBitmap bitmap;
    BITMAP bm = {};
    if (!bitmap.LoadBitmap(nIDBitmap) || !::GetObjectA(bitmap, sizeof(bm), &bm))
        return;
    RECT src = pSource ? *pSource : RECT{0, 0, bm.bmWidth, bm.bmHeight};
    const int w = src.right - src.left;
    const int h = src.bottom - src.top;
    if (w <= 0 || h <= 0)
        return;
    CMaskContexts& contexts = MaskContexts();
    if (!contexts.Prepare(w, h))
        return;
    const int x = rcDest.left + (rcDest.right - w - rcDest.left) / 2;
    const int y = rcDest.top + (rcDest.bottom - rcDest.top - h) / 2;

    HDC hColor = contexts.ColorDC();
    HDC hMask = contexts.MaskDC();
    CSelectObject use(hColor, bitmap);
    // Pixels of the transparent colour become white in the mask, all others black.
    COLORREF oldColorBk = ::SetBkColor(hColor, crTransparent);
    ::BitBlt(hMask, 0, 0, w, h, hColor, src.left, src.top, SRCCOPY);
    ::SetBkColor(hColor, oldColorBk);

    // Where the mask is white the two inversions cancel and the destination stays; elsewhere the AND
    // clears the destination and the second inversion leaves the bitmap's pixel.
    COLORREF oldBk = ::SetBkColor(hDC, RGB(255, 255, 255));
    COLORREF oldText = ::SetTextColor(hDC, RGB(0, 0, 0));
    ::BitBlt(hDC, x, y, w, h, hColor, src.left, src.top, SRCINVERT);
    ::BitBlt(hDC, x, y, w, h, hMask, 0, 0, SRCAND);
    ::BitBlt(hDC, x, y, w, h, hColor, src.left, src.top, SRCINVERT);
    ::SetBkColor(hDC, oldBk);
    ::SetTextColor(hDC, oldText);
}
