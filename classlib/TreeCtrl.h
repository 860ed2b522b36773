// CTreeCtrl: a tree view control of the system's class, bound to a dialog item. Thin calls only.
// User-interface thread only.
#pragma once

#include <windows.h>
#include <commctrl.h>

#include "classlib/Wnd.h"

// Each method packs its arguments into a message and sends it synchronously, so structures and
// buffers on the stack live long enough for the control to use them. An item handle is valid only
// until that item is deleted.
class CTreeCtrl : public CWnd
{
public:
    HTREEITEM InsertItem(const char* lpszText, LPARAM lParam, int nImage, int nSelectedImage, HTREEITEM hParent,
                         HTREEITEM hAfter = TVI_LAST)
    {
        TVINSERTSTRUCTA tvis = {};
        tvis.hParent = hParent;
        tvis.hInsertAfter = hAfter;
        // The mask tells the control which fields to read; a field filled in without its flag is
        // ignored.
        tvis.item.mask = TVIF_TEXT | TVIF_PARAM | TVIF_IMAGE | TVIF_SELECTEDIMAGE;
        tvis.item.pszText = const_cast<char*>(lpszText);
        tvis.item.lParam = lParam;
        tvis.item.iImage = nImage;
        tvis.item.iSelectedImage = nSelectedImage;
        return reinterpret_cast<HTREEITEM>(SendMessage(TVM_INSERTITEMA, 0, reinterpret_cast<LPARAM>(&tvis)));
    }
    // Deleting an item also deletes everything below it, which is why passing TVI_ROOT empties the
    // tree.
    BOOL DeleteItem(HTREEITEM hItem) { return (BOOL)SendMessage(TVM_DELETEITEM, 0, (LPARAM)hItem); }
    BOOL DeleteAllItems() { return DeleteItem(TVI_ROOT); }
    // Gives 0 when the item cannot be read, which looks the same as a stored value of 0.
    LPARAM GetItemData(HTREEITEM hItem) const
    {
        TVITEMA item = {};
        item.mask = TVIF_PARAM | TVIF_HANDLE;
        item.hItem = hItem;
        return SendMessage(TVM_GETITEMA, 0, reinterpret_cast<LPARAM>(&item)) ? item.lParam : 0;
    }
    CString GetItemText(HTREEITEM hItem) const
    {
        // Holds 259 characters and the NUL; longer text is cut. It starts empty so that a failed
        // call yields an empty string.
        char buffer[MAX_PATH] = "";
        TVITEMA item = {};
        item.mask = TVIF_TEXT | TVIF_HANDLE;
        item.hItem = hItem;
        item.pszText = buffer;
        item.cchTextMax = sizeof(buffer);
        SendMessage(TVM_GETITEMA, 0, reinterpret_cast<LPARAM>(&item));
        return CString(buffer);
    }
    BOOL SetItemImage(HTREEITEM hItem, int nImage, int nSelectedImage)
    {
        TVITEMA item = {};
        // Text and item data are not in the mask, so they keep their values.
        item.mask = TVIF_IMAGE | TVIF_SELECTEDIMAGE | TVIF_HANDLE;
        item.hItem = hItem;
        item.iImage = nImage;
        item.iSelectedImage = nSelectedImage;
        return (BOOL)SendMessage(TVM_SETITEMA, 0, reinterpret_cast<LPARAM>(&item));
    }
    HTREEITEM GetNextItem(HTREEITEM hItem, UINT nCode) const
    {
        return reinterpret_cast<HTREEITEM>(SendMessage(TVM_GETNEXTITEM, nCode, (LPARAM)hItem));
    }
    // Gives the first top-level item; the others follow through GetNextSiblingItem until it
    // returns null.
    HTREEITEM GetRootItem() const { return GetNextItem(nullptr, TVGN_ROOT); }
    HTREEITEM GetChildItem(HTREEITEM hItem) const { return GetNextItem(hItem, TVGN_CHILD); }
    HTREEITEM GetNextSiblingItem(HTREEITEM hItem) const { return GetNextItem(hItem, TVGN_NEXT); }
    HTREEITEM GetParentItem(HTREEITEM hItem) const { return GetNextItem(hItem, TVGN_PARENT); }
    HTREEITEM GetSelectedItem() const { return GetNextItem(nullptr, TVGN_CARET); }
    // A null item clears the selection. The parent window is notified of a change made here just
    // as of one made by the user.
    BOOL SelectItem(HTREEITEM hItem) { return (BOOL)SendMessage(TVM_SELECTITEM, TVGN_CARET, (LPARAM)hItem); }
    BOOL Expand(HTREEITEM hItem, UINT nCode) { return (BOOL)SendMessage(TVM_EXPAND, nCode, (LPARAM)hItem); }
    BOOL EnsureVisible(HTREEITEM hItem) { return (BOOL)SendMessage(TVM_ENSUREVISIBLE, 0, (LPARAM)hItem); }
    // Returns the previous list, or null. The control does not destroy its image lists, so the
    // caller still has to free them.
    HIMAGELIST SetImageList(HIMAGELIST hImages, int nType = TVSIL_NORMAL)
    {
        return reinterpret_cast<HIMAGELIST>(SendMessage(TVM_SETIMAGELIST, nType, (LPARAM)hImages));
    }
    // The item at a point of the tree's client area, or null.
    HTREEITEM HitTest(POINT pt) const
    {
        // The hit flags are dropped, so a point beside the label, in the item's indent or to its
        // right, also gives that item.
        TVHITTESTINFO info = {};
        info.pt = pt;
        return reinterpret_cast<HTREEITEM>(SendMessage(TVM_HITTEST, 0, reinterpret_cast<LPARAM>(&info)));
    }
    UINT GetCount() const { return (UINT)SendMessage(TVM_GETCOUNT); }
};
