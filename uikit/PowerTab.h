// One tab of a CPowerTabCtrl: its caption ("^" marks a separator), tooltip, state, place, icon with its
// greyed copy (both owned and destroyed with the record) and the owner's data pointer (not owned).
#pragma once

#include <windows.h>

#include "classlib/String.h"

class CPowerTab
{
public:
    // hIcon is taken over; the greyed copy is made with the help of hWnd's device context.
    CPowerTab(const char* lpszText, HICON hIcon, const char* lpszToolTip, HWND hWnd);
    ~CPowerTab();

    bool IsSeparator() const { return m_strText.CompareNoCase("^") == 0; }

    CString m_strText;
    CString m_strToolTip;
    BYTE m_bSelected;
    BYTE m_bHot;
    RECT m_rect;
    HICON m_hIcon;
    HICON m_hGreyIcon;
    void* m_pData;
    int m_nIconWidth;
    int m_nIconHeight;

private:
    CPowerTab(const CPowerTab&) = delete;
    CPowerTab& operator=(const CPowerTab&) = delete;
};
