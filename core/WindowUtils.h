// Window placement records and layout helpers. User-interface thread.
#pragma once

#include <windows.h>

#include "classlib/String.h"

// An icon file and the icon's index in it; the default is an empty path and index -1.
struct CIconLocation
{
    CString m_csFile;
    int m_nIndex = -1;
};

// A saved window position (the binary settings value "rMainWndPos"). All zero means nothing saved.
struct CWndPos
{
    BOOL m_bZoomed;
    BOOL m_bIconic;
    RECT m_rcNormal;

    bool IsEmpty() const;
    // Stores whether the window is maximised or minimised; the normal rectangle is the window rectangle
    // when it is neither, else the restored position from the window placement.
    void Capture(HWND hWnd);
    // Restore(pPos, hWnd) may be given a null record. Nothing for a null window. With a record (that is not
    // all zero): moves the window to the normal rectangle (repainting), then posts SC_MAXIMIZE when it was
    // maximised, else SC_MINIMIZE when it was minimised. Without one: places the window in the desktop
    // work area made smaller by 50 pixels on every side, without changing the Z order.
    static void Restore(const CWndPos* pPos, HWND hWnd);
};

// Posts WM_SIZE (SIZE_RESTORED) with the window's current client width and height, so that it lays itself
// out again; nothing when hWnd is not a window.
void ForceRelayout(HWND hWnd);

// The detached main window (user-interface thread only). Top-level modeless windows that must not be owned by
// the main window are created between DetachMainWnd and ReattachMainWnd; meanwhile the application reports
// no main window. Detaching twice keeps the first pointer; reattaching without a detach does nothing.
void DetachMainWnd();
void ReattachMainWnd();
bool IsMainWndDetached();
