// What the list pages of the options dialog share: the layout of a list above one row of buttons, and the
// heap copies of records that a report list holds as item data (the page owns them: they go with their
// item, with a refill and at the page's WM_DESTROY).
#pragma once

#include <windows.h>

#include "classlib/ListCtrl.h"

// The list fills the page above a row of buttons along the bottom edge, in equal widths, the last taking
// the remainder. A report list gets its two columns at half its client width each.
void LayoutOptionsListPage(HWND hPage, int nListId, const int* pButtonIds, int nButtons);

// Full-row selection and the two columns of a record list, titled by the strings.
void InsertListColumns(CListCtrl& list, UINT nIDFirstTitle, UINT nIDSecondTitle);
// Gives the item the selected and focused states (nothing for -1).
void SelectListItem(CListCtrl& list, int nIndex);

template <class T>
T* GetListRecord(const CListCtrl& list, int nIndex)
{
    return nIndex < 0 ? nullptr : reinterpret_cast<T*>(list.GetItemData(nIndex));
}

// Appends an item for the record (the list takes it over); its index, or -1 (the record is then deleted).
template <class T>
int AppendListRecord(CListCtrl& list, T* pRecord, const char* lpszFirst, const char* lpszSecond)
{
    const int index = list.InsertItem(list.GetItemCount(), lpszFirst, -1, reinterpret_cast<LPARAM>(pRecord));
    if (index < 0) {
        delete pRecord;
        return -1;
    }
    list.SetItemText(index, 1, lpszSecond);
    return index;
}

template <class T>
void DeleteListRecord(CListCtrl& list, int nIndex)
{
    T* pRecord = GetListRecord<T>(list, nIndex);
    list.DeleteItem(nIndex);
    delete pRecord;
}

template <class T>
void DeleteAllListRecords(CListCtrl& list)
{
    for (int i = list.GetItemCount() - 1; i >= 0; --i)
        DeleteListRecord<T>(list, i);
}
