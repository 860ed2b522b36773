#include "ui/OptionsListPage.h"

#include "classlib/String.h"

void LayoutOptionsListPage(HWND hPage, int nListId, const int* pButtonIds, int nButtons)
{
    RECT client;
    ::GetClientRect(hPage, &client);
    const int width = client.right - client.left;
    RECT units = {0, 0, 2, 14};
    ::MapDialogRect(hPage, &units);
    const int gap = units.right;
    const int buttonHeight = units.bottom;
    const int buttonTop = client.bottom - buttonHeight;
    if (nButtons > 0) {
        const int each = (width - gap * (nButtons - 1)) / nButtons;
        int x = client.left;
        for (int i = 0; i < nButtons; ++i) {
            const int w = i == nButtons - 1 ? client.right - x : each;
            ::MoveWindow(::GetDlgItem(hPage, pButtonIds[i]), x, buttonTop, w, buttonHeight, TRUE);
            x += w + gap;
        }
    }
    HWND hList = ::GetDlgItem(hPage, nListId);
    ::MoveWindow(hList, client.left, client.top, width, buttonTop - gap - client.top, TRUE);
    char className[32] = "";
    ::GetClassNameA(hList, className, sizeof(className));
    if (lstrcmpiA(className, WC_LISTVIEWA) == 0) {
        RECT listClient;
        ::GetClientRect(hList, &listClient);
        const int half = (listClient.right - listClient.left) / 2;
        ::SendMessageA(hList, LVM_SETCOLUMNWIDTH, 0, half);
        ::SendMessageA(hList, LVM_SETCOLUMNWIDTH, 1, half);
    }
}

void InsertListColumns(HWND hList, UINT nIDFirstTitle, UINT nIDSecondTitle)
{
    ::SendMessageA(hList, LVM_SETEXTENDEDLISTVIEWSTYLE, LVS_EX_FULLROWSELECT, LVS_EX_FULLROWSELECT);
    const UINT ids[2] = {nIDFirstTitle, nIDSecondTitle};
    RECT client;
    ::GetClientRect(hList, &client);
    for (int i = 0; i < 2; ++i) {
        CString title;
        title.LoadString(ids[i]);
        LVCOLUMNA column = {};
        column.mask = LVCF_TEXT | LVCF_WIDTH | LVCF_SUBITEM;
        column.cx = (client.right - client.left) / 2;
        column.pszText = const_cast<char*>(title.GetString());
        column.iSubItem = i;
        ::SendMessageA(hList, LVM_INSERTCOLUMNA, i, reinterpret_cast<LPARAM>(&column));
    }
}

int GetFocusedListItem(HWND hList)
{
    return static_cast<int>(::SendMessageA(hList, LVM_GETNEXTITEM, static_cast<WPARAM>(-1), LVNI_FOCUSED));
}

int GetSelectedListItem(HWND hList)
{
    return static_cast<int>(::SendMessageA(hList, LVM_GETNEXTITEM, static_cast<WPARAM>(-1), LVNI_SELECTED));
}

void SelectListItem(HWND hList, int nIndex)
{
    if (nIndex < 0)
        return;
    LVITEMA item = {};
    item.stateMask = LVIS_SELECTED | LVIS_FOCUSED;
    item.state = LVIS_SELECTED | LVIS_FOCUSED;
    ::SendMessageA(hList, LVM_SETITEMSTATE, nIndex, reinterpret_cast<LPARAM>(&item));
    ::SendMessageA(hList, LVM_ENSUREVISIBLE, nIndex, FALSE);
}

void SetListItemTexts(HWND hList, int nIndex, const char* lpszFirst, const char* lpszSecond)
{
    const char* texts[2] = {lpszFirst, lpszSecond};
    for (int i = 0; i < 2; ++i) {
        LVITEMA item = {};
        item.iSubItem = i;
        item.pszText = const_cast<char*>(texts[i] ? texts[i] : "");
        ::SendMessageA(hList, LVM_SETITEMTEXTA, nIndex, reinterpret_cast<LPARAM>(&item));
    }
}
