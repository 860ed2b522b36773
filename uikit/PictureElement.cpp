/*
 * Draws an icon or a bitmap over the item's background colour and tells the layout how much room
 * it needs. An icon takes precedence in painting and measuring, and changing the bitmap drops it.
 */
#include "uikit/PictureElement.h"

#include "classlib/Gdi.h"
#include "uikit/DrawingUtils.h"

void STDMETHODCALLTYPE CPictureElement::Paint(CDC* pDC, int left, int top, int right, int bottom)
{
    if (!pDC)
        return;
    RECT rc = {left, top, right, bottom};
    pDC->FillSolidRect(rc, HybridElement::BackColor(m_pItem));
    if (m_hIcon) {
        // An icon 16 wide in an area from 10 to 50 starts at 10 + (40 - 16) / 2 = 22.
        int x = left + (right - left - m_iconWidth) / 2;
        int y = (OwnerStyle() & StyleTextTop) ? top : top + (bottom - top - m_iconHeight) / 2;
        ::DrawIconEx(*pDC, x, y, m_hIcon, m_iconWidth, m_iconHeight, 0, nullptr, DI_NORMAL);
    } else if (m_bitmap >= 0) {
        DrawTransparentBitmap(static_cast<UINT>(m_bitmap), *pDC, rc, m_transparent);
    }
}

int STDMETHODCALLTYPE CPictureElement::GetHeight(int width)
{
    // -1 means not measured yet. The result is at least 1, so even an empty picture is measured
    // just once.
    if (m_height < 0) {
        if (m_hIcon)
            m_height = m_iconHeight;
        else if (m_bitmap >= 0)
            m_height = GetBitmapSize(static_cast<UINT>(m_bitmap)).cy;
        if (m_height <= 0)
            m_height = 1;
    }
    return m_height;
}

int STDMETHODCALLTYPE CPictureElement::GetPreferredWidth()
{
    if (m_hIcon)
        return m_iconWidth;
    return m_bitmap >= 0 ? GetBitmapSize(static_cast<UINT>(m_bitmap)).cx : 0;
}

void STDMETHODCALLTYPE CPictureElement::SetBitmap(UINT resourceId, COLORREF transparent)
{
    if (m_bitmap == static_cast<int>(resourceId))
        return;
    m_bitmap = static_cast<int>(resourceId);
    m_transparent = transparent;
    m_hIcon = nullptr;
    Invalidate();
}

void STDMETHODCALLTYPE CPictureElement::SetIcon(HICON hIcon)
{
    if (hIcon == m_hIcon)
        return;
    bool first = m_hIcon == nullptr;
    m_hIcon = hIcon;
    m_iconWidth = m_iconHeight = 0;
    ICONINFO info = {};
    if (hIcon && ::GetIconInfo(hIcon, &info)) {
        BITMAP bm = {};
        if (info.hbmColor && ::GetObjectA(info.hbmColor, sizeof(bm), &bm)) {
            m_iconWidth = bm.bmWidth;
            m_iconHeight = bm.bmHeight;
        } else if (info.hbmMask && ::GetObjectA(info.hbmMask, sizeof(bm), &bm)) {
            m_iconWidth = bm.bmWidth;
            // An icon without a colour bitmap keeps its two masks stacked in one bitmap: a mask of
            // 32 by 64 means an icon of 32 by 32.
            m_iconHeight = bm.bmHeight / 2;
        }
        // GetIconInfo creates both bitmaps for the caller, so they must be deleted here or each
        // call leaks them.
        if (info.hbmColor)
            ::DeleteObject(info.hbmColor);
        if (info.hbmMask)
            ::DeleteObject(info.hbmMask);
    }
    // The first icon may need a different height, so the cached one is discarded and a layout
    // requested.
    if (first) {
        m_height = -1;
        RequestLayout();
    } else {
        Invalidate();
    }
}
