// CImageList: owns a common-controls image list and destroys it with the object (or when it is created
// again). User-interface thread only.
#pragma once

#include <windows.h>
#include <commctrl.h>

class CImageList
{
public:
    CImageList() : m_hImageList(nullptr) {}
    ~CImageList() { DeleteImageList(); }
    operator HIMAGELIST() const { return m_hImageList; }
    HIMAGELIST GetSafeHandle() const { return m_hImageList; }

    BOOL Create(int cx, int cy, UINT nFlags, int nInitial, int nGrow);
    // Adds the images of a bitmap; pixels of crMask become transparent.
    int Add(HBITMAP hBitmap, COLORREF crMask);
    BOOL DeleteImageList();
    int GetImageCount() const { return m_hImageList ? ImageList_GetImageCount(m_hImageList) : 0; }
    // Image size; (0, 0) without a list.
    SIZE GetImageSize() const;
    BOOL Draw(HDC hDC, int nImage, POINT pt, UINT nStyle = ILD_NORMAL) const
    {
        return m_hImageList && ImageList_Draw(m_hImageList, nImage, hDC, pt.x, pt.y, nStyle);
    }

private:
    CImageList(const CImageList&) = delete;
    CImageList& operator=(const CImageList&) = delete;
    HIMAGELIST m_hImageList;
};
