// What the list pages of the options dialog share: the layout of a list above one row of buttons, and the
// heap copies of records that a report list holds as item data (the page owns them: they go with their
// item, with a refill and at the page's WM_DESTROY).
#pragma once

#include <windows.h>
#include <commctrl.h>

// The list fills the page above a row of buttons along the bottom edge, in equal widths, the last taking
// the remainder. A report list gets its two columns at half its client width each.
void LayoutOptionsListPage(HWND hPage, int nListId, const int* pButtonIds, int nButtons);

// Report list helpers.
void InsertListColumns(HWND hList, UINT nIDFirstTitle, UINT nIDSecondTitle);
int GetFocusedListItem(HWND hList);
int GetSelectedListItem(HWND hList);
// Gives the item the selected and focused states (nothing for -1).
void SelectListItem(HWND hList, int nIndex);
void SetListItemTexts(HWND hList, int nIndex, const char* lpszFirst, const char* lpszSecond);

template <class T>
T* GetListRecord(HWND hList, int nIndex)
{
    LVITEMA item = {};
    item.mask = LVIF_PARAM;
    item.iItem = nIndex;
    if (nIndex < 0 || !::SendMessageA(hList, LVM_GETITEMA, 0, reinterpret_cast<LPARAM>(&item)))
        return nullptr;
    return reinterpret_cast<T*>(item.lParam);
}

// Appends an item for the record (the list takes it over); its index, or -1 (the record is then deleted).
template <class T>
int AppendListRecord(HWND hList, T* pRecord, const char* lpszFirst, const char* lpszSecond)
{
    LVITEMA item = {};
    item.mask = LVIF_TEXT | LVIF_PARAM;
    item.iItem = static_cast<int>(::SendMessageA(hList, LVM_GETITEMCOUNT, 0, 0));
    item.pszText = const_cast<char*>(lpszFirst);
    item.lParam = reinterpret_cast<LPARAM>(pRecord);
    const int index = static_cast<int>(::SendMessageA(hList, LVM_INSERTITEMA, 0, reinterpret_cast<LPARAM>(&item)));
    if (index < 0) {
        delete pRecord;
        return -1;
    }
    SetListItemTexts(hList, index, lpszFirst, lpszSecond);
    return index;
}

template <class T>
void DeleteListRecord(HWND hList, int nIndex)
{
    T* pRecord = GetListRecord<T>(hList, nIndex);
    ::SendMessageA(hList, LVM_DELETEITEM, nIndex, 0);
    delete pRecord;
}

template <class T>
void DeleteAllListRecords(HWND hList)
{
    for (int i = static_cast<int>(::SendMessageA(hList, LVM_GETITEMCOUNT, 0, 0)) - 1; i >= 0; --i)
        DeleteListRecord<T>(hList, i);
}
