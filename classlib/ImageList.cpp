#include "classlib/ImageList.h"

BOOL CImageList::Create(int cx, int cy, UINT nFlags, int nInitial, int nGrow)
{
    DeleteImageList();
    m_hImageList = ImageList_Create(cx, cy, nFlags, nInitial, nGrow);
    return m_hImageList != nullptr;
}

int CImageList::Add(HBITMAP hBitmap, COLORREF crMask)
{
    if (!m_hImageList || !hBitmap)
        return -1;
    return ImageList_AddMasked(m_hImageList, hBitmap, crMask);
}

BOOL CImageList::DeleteImageList()
{
    if (!m_hImageList)
        return FALSE;
    BOOL ok = ImageList_Destroy(m_hImageList);
    m_hImageList = nullptr;
    return ok;
}

SIZE CImageList::GetImageSize() const
{
    int cx = 0, cy = 0;
    if (!m_hImageList || !ImageList_GetIconSize(m_hImageList, &cx, &cy))
        cx = cy = 0;
    return SIZE{cx, cy};
}
