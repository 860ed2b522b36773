#include <windows.h>
#include <commctrl.h>

#include "classlib/Gdi.h"
#include "classlib/WinApp.h"

void CDC::FillSolidRect(const RECT& rc, COLORREF color)
{
    COLORREF old = ::SetBkColor(m_hDC, color);
    ::ExtTextOutA(m_hDC, 0, 0, ETO_OPAQUE, &rc, nullptr, 0, nullptr);
    ::SetBkColor(m_hDC, old);
}

SIZE CDC::GetTextExtent(const char* lpszText) const
{
    SIZE size = {0, 0};
    if (lpszText)
        ::GetTextExtentPoint32A(m_hDC, lpszText, static_cast<int>(strlen(lpszText)), &size);
    return size;
}

BOOL CDC::TextOut(int x, int y, const char* lpszText)
{
    return ::TextOutA(m_hDC, x, y, lpszText, lpszText ? static_cast<int>(strlen(lpszText)) : 0);
}

CPaintDC::CPaintDC(HWND hWnd) : m_ps(), m_hWnd(hWnd) { m_hDC = ::BeginPaint(hWnd, &m_ps); }

CPaintDC::~CPaintDC() { ::EndPaint(m_hWnd, &m_ps); }

BOOL CBitmap::LoadBitmap(UINT nIDResource)
{
    Attach(static_cast<HBITMAP>(::LoadImageA(AfxGetInstanceHandle(), MAKEINTRESOURCEA(nIDResource), IMAGE_BITMAP,
                                             0, 0, LR_CREATEDIBSECTION)));
    return m_hObject != nullptr;
}
