// GDI wrappers. Device contexts: CDC wraps a DC it does not own; CPaintDC, CClientDC and CWindowDC get one in
// their constructor and give it back in their destructor. GDI objects (CPen, CBrush, CFont, CBitmap) own
// their handle and delete it in their destructor; CSelectObject selects an object into a DC for the length of
// a scope. Keep objects alive while they are selected.
#pragma once

#include <windows.h>
#include <commctrl.h>

#include "classlib/ImageList.h"
#include "classlib/String.h"

class CDC
{
public:
    explicit CDC(HDC hDC = nullptr) : m_hDC(hDC) {}
    virtual ~CDC() {}
    operator HDC() const { return m_hDC; }
    HDC GetSafeHdc() const { return m_hDC; }

    HGDIOBJ SelectObject(HGDIOBJ hObject) { return ::SelectObject(m_hDC, hObject); }
    COLORREF SetTextColor(COLORREF color) { return ::SetTextColor(m_hDC, color); }
    COLORREF SetBkColor(COLORREF color) { return ::SetBkColor(m_hDC, color); }
    int SetBkMode(int nMode) { return ::SetBkMode(m_hDC, nMode); }
    void FillSolidRect(const RECT& rc, COLORREF color);
    void FillRect(const RECT& rc, HBRUSH hBrush) { ::FillRect(m_hDC, &rc, hBrush); }
    int DrawText(const char* lpszText, RECT* pRect, UINT nFormat)
    {
        return ::DrawTextA(m_hDC, lpszText, -1, pRect, nFormat);
    }
    SIZE GetTextExtent(const char* lpszText) const;
    BOOL TextOut(int x, int y, const char* lpszText);
    BOOL MoveTo(int x, int y) { return ::MoveToEx(m_hDC, x, y, nullptr); }
    BOOL LineTo(int x, int y) { return ::LineTo(m_hDC, x, y); }
    BOOL GetTextMetrics(TEXTMETRICA* ptm) const { return ::GetTextMetricsA(m_hDC, ptm); }

protected:
    HDC m_hDC;

private:
    CDC(const CDC&) = delete;
    CDC& operator=(const CDC&) = delete;
};

class CPaintDC : public CDC
{
public:
    explicit CPaintDC(HWND hWnd);
    ~CPaintDC() override;
    PAINTSTRUCT m_ps;

private:
    HWND m_hWnd;
};

class CClientDC : public CDC
{
public:
    explicit CClientDC(HWND hWnd) : CDC(::GetDC(hWnd)), m_hWnd(hWnd) {}
    ~CClientDC() override { if (m_hDC) ::ReleaseDC(m_hWnd, m_hDC); }

private:
    HWND m_hWnd;
};

class CWindowDC : public CDC
{
public:
    explicit CWindowDC(HWND hWnd) : CDC(::GetWindowDC(hWnd)), m_hWnd(hWnd) {}
    ~CWindowDC() override { if (m_hDC) ::ReleaseDC(m_hWnd, m_hDC); }

private:
    HWND m_hWnd;
};

// Selects an object into a DC and selects the previous one back at the end of the scope.
class CSelectObject
{
public:
    CSelectObject(HDC hDC, HGDIOBJ hObject) : m_hDC(hDC), m_hOld(hObject ? ::SelectObject(hDC, hObject) : nullptr) {}
    ~CSelectObject() { if (m_hOld) ::SelectObject(m_hDC, m_hOld); }

private:
    CSelectObject(const CSelectObject&) = delete;
    CSelectObject& operator=(const CSelectObject&) = delete;
    HDC m_hDC;
    HGDIOBJ m_hOld;
};

template <class H>
class CGdiHandle
{
public:
    CGdiHandle() : m_hObject(nullptr) {}
    ~CGdiHandle() { DeleteObject(); }
    operator H() const { return m_hObject; }
    H GetSafeHandle() const { return m_hObject; }
    void Attach(H h) { DeleteObject(); m_hObject = h; }
    H Detach() { H h = m_hObject; m_hObject = nullptr; return h; }
    BOOL DeleteObject()
    {
        if (!m_hObject)
            return FALSE;
        BOOL ok = ::DeleteObject(m_hObject);
        m_hObject = nullptr;
        return ok;
    }

protected:
    H m_hObject;

private:
    CGdiHandle(const CGdiHandle&) = delete;
    CGdiHandle& operator=(const CGdiHandle&) = delete;
};

class CPen : public CGdiHandle<HPEN>
{
public:
    BOOL CreatePen(int nPenStyle, int nWidth, COLORREF color) { Attach(::CreatePen(nPenStyle, nWidth, color)); return m_hObject != nullptr; }
};

class CBrush : public CGdiHandle<HBRUSH>
{
public:
    BOOL CreateSolidBrush(COLORREF color) { Attach(::CreateSolidBrush(color)); return m_hObject != nullptr; }
};

class CFont : public CGdiHandle<HFONT>
{
public:
    BOOL CreateFontIndirect(const LOGFONTA* plf) { Attach(::CreateFontIndirectA(plf)); return m_hObject != nullptr; }
};

class CBitmap : public CGdiHandle<HBITMAP>
{
public:
    // A bitmap resource of the program; 3D colours are not mapped.
    BOOL LoadBitmap(UINT nIDResource);
};
