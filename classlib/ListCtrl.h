// CListCtrl: a list view control of the common controls (report, icon or list view). Thin calls of the
// control's messages; the object owns no data of its own and does not own the image lists it is given.
// Used on dialog controls through SubclassDlgItem or Attach. User-interface thread only.
#pragma once

#include <windows.h>
#include <commctrl.h>

#include "classlib/Wnd.h"

class CListCtrl : public CWnd
{
public:
    DWORD GetExtendedStyle() const { return static_cast<DWORD>(SendMessage(LVM_GETEXTENDEDLISTVIEWSTYLE)); }
    void SetExtendedStyle(DWORD dwExStyle) { SendMessage(LVM_SETEXTENDEDLISTVIEWSTYLE, 0, dwExStyle); }
    // nImageList: LVSIL_NORMAL, LVSIL_SMALL or LVSIL_STATE. The previous list, or null.
    HIMAGELIST SetImageList(HIMAGELIST hImageList, int nImageList)
    {
        return reinterpret_cast<HIMAGELIST>(SendMessage(LVM_SETIMAGELIST, nImageList, (LPARAM)hImageList));
    }

    int InsertColumn(int nCol, const char* lpszHeading, int nFormat = LVCFMT_LEFT, int nWidth = -1)
    {
        LVCOLUMNA col = {};
        col.mask = LVCF_TEXT | LVCF_FMT | (nWidth >= 0 ? LVCF_WIDTH : 0);
        col.fmt = nFormat;
        col.cx = nWidth;
        col.pszText = const_cast<char*>(lpszHeading);
        return static_cast<int>(SendMessage(LVM_INSERTCOLUMNA, nCol, reinterpret_cast<LPARAM>(&col)));
    }
    BOOL SetColumnWidth(int nCol, int cx) { return static_cast<BOOL>(SendMessage(LVM_SETCOLUMNWIDTH, nCol, cx)); }
    int GetColumnWidth(int nCol) const { return static_cast<int>(SendMessage(LVM_GETCOLUMNWIDTH, nCol)); }

    int GetItemCount() const { return static_cast<int>(SendMessage(LVM_GETITEMCOUNT)); }
    // Inserts an item with text, image (-1: none) and item data; its index, or -1.
    int InsertItem(int nItem, const char* lpszItem, int nImage = -1, LPARAM lParam = 0)
    {
        LVITEMA item = {};
        item.mask = LVIF_TEXT | LVIF_PARAM | (nImage >= 0 ? LVIF_IMAGE : 0);
        item.iItem = nItem;
        item.pszText = const_cast<char*>(lpszItem);
        item.iImage = nImage;
        item.lParam = lParam;
        return static_cast<int>(SendMessage(LVM_INSERTITEMA, 0, reinterpret_cast<LPARAM>(&item)));
    }
    BOOL DeleteItem(int nItem) { return static_cast<BOOL>(SendMessage(LVM_DELETEITEM, nItem)); }
    BOOL DeleteAllItems() { return static_cast<BOOL>(SendMessage(LVM_DELETEALLITEMS)); }

    CString GetItemText(int nItem, int nSubItem) const
    {
        char buf[1024] = "";
        LVITEMA item = {};
        item.iSubItem = nSubItem;
        item.pszText = buf;
        item.cchTextMax = sizeof(buf);
        SendMessage(LVM_GETITEMTEXTA, nItem, reinterpret_cast<LPARAM>(&item));
        return CString(buf);
    }
    BOOL SetItemText(int nItem, int nSubItem, const char* lpszText)
    {
        LVITEMA item = {};
        item.iSubItem = nSubItem;
        item.pszText = const_cast<char*>(lpszText);
        return static_cast<BOOL>(SendMessage(LVM_SETITEMTEXTA, nItem, reinterpret_cast<LPARAM>(&item)));
    }
    LPARAM GetItemData(int nItem) const
    {
        LVITEMA item = {};
        item.mask = LVIF_PARAM;
        item.iItem = nItem;
        return SendMessage(LVM_GETITEMA, 0, reinterpret_cast<LPARAM>(&item)) ? item.lParam : 0;
    }
    BOOL SetItemData(int nItem, LPARAM lParam)
    {
        LVITEMA item = {};
        item.mask = LVIF_PARAM;
        item.iItem = nItem;
        item.lParam = lParam;
        return static_cast<BOOL>(SendMessage(LVM_SETITEMA, 0, reinterpret_cast<LPARAM>(&item)));
    }
    int GetItemImage(int nItem) const
    {
        LVITEMA item = {};
        item.mask = LVIF_IMAGE;
        item.iItem = nItem;
        return SendMessage(LVM_GETITEMA, 0, reinterpret_cast<LPARAM>(&item)) ? item.iImage : -1;
    }
    BOOL SetItemImage(int nItem, int nImage)
    {
        LVITEMA item = {};
        item.mask = LVIF_IMAGE;
        item.iItem = nItem;
        item.iImage = nImage;
        return static_cast<BOOL>(SendMessage(LVM_SETITEMA, 0, reinterpret_cast<LPARAM>(&item)));
    }
    UINT GetItemState(int nItem, UINT nMask) const
    {
        return static_cast<UINT>(SendMessage(LVM_GETITEMSTATE, nItem, nMask));
    }
    // nItem -1: every item.
    BOOL SetItemState(int nItem, UINT nState, UINT nMask)
    {
        LVITEMA item = {};
        item.stateMask = nMask;
        item.state = nState;
        return static_cast<BOOL>(SendMessage(LVM_SETITEMSTATE, nItem, reinterpret_cast<LPARAM>(&item)));
    }
    // The next item after nItem (-1: from the start) with the LVNI_ flags, or -1.
    int GetNextItem(int nItem, int nFlags) const
    {
        return static_cast<int>(SendMessage(LVM_GETNEXTITEM, nItem, MAKELPARAM(nFlags, 0)));
    }
    int GetSelectedCount() const { return static_cast<int>(SendMessage(LVM_GETSELECTEDCOUNT)); }
    BOOL EnsureVisible(int nItem, BOOL bPartialOK) { return static_cast<BOOL>(SendMessage(LVM_ENSUREVISIBLE, nItem, bPartialOK)); }
    BOOL GetItemRect(int nItem, RECT* pRect, int nCode) const
    {
        pRect->left = nCode;
        return static_cast<BOOL>(SendMessage(LVM_GETITEMRECT, nItem, reinterpret_cast<LPARAM>(pRect)));
    }
    // Index of the item at pt (client coordinates), or -1.
    int HitTest(POINT pt, UINT* pFlags = nullptr) const
    {
        LVHITTESTINFO hit = {};
        hit.pt = pt;
        int n = static_cast<int>(SendMessage(LVM_HITTEST, 0, reinterpret_cast<LPARAM>(&hit)));
        if (pFlags)
            *pFlags = hit.flags;
        return n;
    }
};
