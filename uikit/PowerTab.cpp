/*
 * Builds one tab's record, deriving a greyed copy and the size from the icon it is given, and
 * destroys both icons at the end. Without an icon, the size stays 0 by 0.
 */
#include "uikit/PowerTab.h"

#include "uikit/DrawingUtils.h"

CPowerTab::CPowerTab(const char* lpszText, HICON hIcon, const char* lpszToolTip, HWND hWnd)
    : m_strText(lpszText ? lpszText : ""), m_strToolTip(lpszToolTip ? lpszToolTip : ""), m_bSelected(0), m_bHot(0),
      m_rect{0, 0, 0, 0}, m_hIcon(hIcon), m_hGreyIcon(nullptr), m_pData(nullptr), m_nIconWidth(0), m_nIconHeight(0)
{
    if (m_hIcon) {
        m_hGreyIcon = CreateShadedIcon(m_hIcon, hWnd, 255);
        SIZE size = GetIconSize(m_hIcon);
        m_nIconWidth = size.cx;
        m_nIconHeight = size.cy;
    }
}

CPowerTab::~CPowerTab()
{
    if (m_hIcon)
        ::DestroyIcon(m_hIcon);
    if (m_hGreyIcon)
        ::DestroyIcon(m_hGreyIcon);
}
