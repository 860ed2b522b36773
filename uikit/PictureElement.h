// CPictureElement ('P'): a bitmap resource drawn centred with a transparent colour, or an icon (not owned).
#pragma once

#include "uikit/HybridElementBase.h"
#include "uikit/HybridElements.h"

class CPictureElement : public CHybridElementBase<IPictureElement>
{
public:
    char STDMETHODCALLTYPE GetType() override { return 'P'; }
    void STDMETHODCALLTYPE Paint(CDC* pDC, int left, int top, int right, int bottom) override;
    int STDMETHODCALLTYPE GetHeight(int width) override;
    // The picture's own width, so that a picture in a flow shows.
    int STDMETHODCALLTYPE GetPreferredWidth() override;
    void STDMETHODCALLTYPE SetBitmap(UINT resourceId, COLORREF transparent) override;
    void STDMETHODCALLTYPE SetIcon(HICON hIcon) override;

protected:
    bool IsTypedIid(REFIID riid) override { return IsEqualIID(riid, IID_IPictureElement) != 0; }

private:
    int m_bitmap = -1;
    COLORREF m_transparent = 0;
    HICON m_hIcon = nullptr;
    int m_iconWidth = 0;
    int m_iconHeight = 0;
    int m_height = -1;
};
