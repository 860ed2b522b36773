/*
 * Saves a window's placement and puts it back, and makes a window lay itself out again. Capture
 * fills a record that Restore later applies; a null or all-zero record makes Restore fall back to
 * the desktop work area.
 */
#include "core/WindowUtils.h"

#include <cstring>

bool CWndPos::IsEmpty() const
{
    return !m_bZoomed && !m_bIconic && m_rcNormal.left == 0 && m_rcNormal.top == 0 && m_rcNormal.right == 0 &&
           m_rcNormal.bottom == 0;
}

void CWndPos::Capture(HWND hWnd)
{
    m_bZoomed = ::IsZoomed(hWnd);
    m_bIconic = ::IsIconic(hWnd);
    if (!m_bZoomed && !m_bIconic)
    {
        ::GetWindowRect(hWnd, &m_rcNormal);
        return;
    }
    // The window rectangle of a maximised or minimised window is not its normal one, so the
    // placement is asked instead. If that fails, m_rcNormal keeps its old value.
    WINDOWPLACEMENT wp;
    std::memset(&wp, 0, sizeof(wp));
    wp.length = sizeof(wp);
    if (::GetWindowPlacement(hWnd, &wp))
        m_rcNormal = wp.rcNormalPosition;
}

void CWndPos::Restore(const CWndPos* pPos, HWND hWnd)
{
    if (hWnd == nullptr || !::IsWindow(hWnd))
        return;
    if (pPos != nullptr && !pPos->IsEmpty())
    {
        const RECT& r = pPos->m_rcNormal;
        ::MoveWindow(hWnd, r.left, r.top, r.right - r.left, r.bottom - r.top, TRUE);
        // Maximising or minimising comes after the move, so the normal rectangle is already in
        // place.
        if (pPos->m_bZoomed)
            ::PostMessageA(hWnd, WM_SYSCOMMAND, SC_MAXIMIZE, 0);
        else if (pPos->m_bIconic)
            ::PostMessageA(hWnd, WM_SYSCOMMAND, SC_MINIMIZE, 0);
        return;
    }
    RECT rcWork;
    if (!::SystemParametersInfoA(SPI_GETWORKAREA, 0, &rcWork, 0))
        return;
    ::InflateRect(&rcWork, -50, -50);
    ::SetWindowPos(hWnd, nullptr, rcWork.left, rcWork.top, rcWork.right - rcWork.left, rcWork.bottom - rcWork.top,
                   SWP_NOZORDER);
}

void ForceRelayout(HWND hWnd)
{
    if (hWnd == nullptr || !::IsWindow(hWnd))
        return;
    RECT rc;
    ::GetClientRect(hWnd, &rc);
    ::PostMessageA(hWnd, WM_SIZE, SIZE_RESTORED, MAKELPARAM(rc.right - rc.left, rc.bottom - rc.top));
}
