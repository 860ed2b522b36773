// COffscreenDC: a memory DC with a bitmap compatible with another DC, selected for the object's life; a
// picture is drawn into it and copied to the screen in one operation. Valid() is false when either could
// not be made (then nothing should be drawn into it).
#pragma once

#include <windows.h>

class COffscreenDC
{
public:
    COffscreenDC(HDC hCompatible, int width, int height)
        : m_dc(::CreateCompatibleDC(hCompatible)),
          m_bmp(width > 0 && height > 0 ? ::CreateCompatibleBitmap(hCompatible, width, height) : nullptr),
          m_old(m_dc && m_bmp ? ::SelectObject(m_dc, m_bmp) : nullptr), m_width(width), m_height(height)
    {
    }
    ~COffscreenDC()
    {
        if (m_old)
            ::SelectObject(m_dc, m_old);
        if (m_bmp)
            ::DeleteObject(m_bmp);
        if (m_dc)
            ::DeleteDC(m_dc);
    }
    bool Valid() const { return m_dc && m_bmp && m_old; }
    operator HDC() const { return m_dc; }
    // Copies the part (sx, sy, w, h) of the picture to (x, y) of hDest.
    void CopyTo(HDC hDest, int x, int y, int w, int h, int sx = 0, int sy = 0) const
    {
        ::BitBlt(hDest, x, y, w, h, m_dc, sx, sy, SRCCOPY);
    }
    int Width() const { return m_width; }
    int Height() const { return m_height; }

private:
    COffscreenDC(const COffscreenDC&) = delete;
    COffscreenDC& operator=(const COffscreenDC&) = delete;
    HDC m_dc;
    HBITMAP m_bmp;
    HGDIOBJ m_old;
    int m_width, m_height;
};
