// CTabCtrl: a tab control of the common controls. User-interface thread only.
#pragma once

#include <windows.h>
#include <commctrl.h>

#include "classlib/Wnd.h"

class CTabCtrl : public CWnd
{
public:
    // Inserts a tab with a text; its index, or -1.
    int InsertItem(int nItem, const char* lpszItem)
    {
        TCITEMA item = {};
        item.mask = TCIF_TEXT;
        item.pszText = const_cast<char*>(lpszItem);
        return static_cast<int>(SendMessage(TCM_INSERTITEMA, nItem, reinterpret_cast<LPARAM>(&item)));
    }
    int GetItemCount() const { return static_cast<int>(SendMessage(TCM_GETITEMCOUNT)); }
    int GetCurSel() const { return static_cast<int>(SendMessage(TCM_GETCURSEL)); }
    // Selects a tab without sending TCN_SELCHANGE; the previous selection, or -1.
    int SetCurSel(int nItem) { return static_cast<int>(SendMessage(TCM_SETCURSEL, nItem)); }
    CString GetItemText(int nItem) const
    {
        char buf[256] = "";
        TCITEMA item = {};
        item.mask = TCIF_TEXT;
        item.pszText = buf;
        item.cchTextMax = sizeof(buf);
        SendMessage(TCM_GETITEMA, nItem, reinterpret_cast<LPARAM>(&item));
        return CString(buf);
    }
    BOOL GetItemRect(int nItem, RECT* pRect) const
    {
        return static_cast<BOOL>(SendMessage(TCM_GETITEMRECT, nItem, reinterpret_cast<LPARAM>(pRect)));
    }
    // bLarger FALSE: the display area of a window rectangle; TRUE: the window rectangle of a display area.
    void AdjustRect(BOOL bLarger, RECT* pRect) const
    {
        SendMessage(TCM_ADJUSTRECT, bLarger, reinterpret_cast<LPARAM>(pRect));
    }
};
