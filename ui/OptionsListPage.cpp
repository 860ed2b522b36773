/*
 * Places the controls of a list page and sets up its two columns and its selection. The layout
 * works from the page's current client size and keeps no state, so it can be repeated after each
 * resize.
 */
#include "ui/OptionsListPage.h"

#include "classlib/String.h"

void LayoutOptionsListPage(HWND hPage, int nListId, const int* pButtonIds, int nButtons)
{
    RECT client;
    ::GetClientRect(hPage, &client);
    const int width = client.right - client.left;
    // MapDialogRect turns these dialog units into pixels, so the gap and the button height follow
    // the page's font.
    RECT units = {0, 0, 2, 14};
    ::MapDialogRect(hPage, &units);
    const int gap = units.right;
    const int buttonHeight = units.bottom;
    const int buttonTop = client.bottom - buttonHeight;
    if (nButtons > 0) {
        // With a width of 300, a gap of 4 and three buttons, each is (300 - 8) / 3 = 97. They
        // start at 0, 101 and 202, and the last one gets 300 - 202 = 98.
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
    // The column messages are meant for a list view only, so a list control of another window
    // class is left alone.
    if (lstrcmpiA(className, WC_LISTVIEWA) == 0) {
        RECT listClient;
        ::GetClientRect(hList, &listClient);
        const int half = (listClient.right - listClient.left) / 2;
        ::SendMessageA(hList, LVM_SETCOLUMNWIDTH, 0, half);
        ::SendMessageA(hList, LVM_SETCOLUMNWIDTH, 1, half);
    }
}

void InsertListColumns(CListCtrl& list, UINT nIDFirstTitle, UINT nIDSecondTitle)
{
    list.SetExtendedStyle(list.GetExtendedStyle() | LVS_EX_FULLROWSELECT);
    RECT client;
    list.GetClientRect(&client);
    const UINT ids[2] = {nIDFirstTitle, nIDSecondTitle};
    for (int i = 0; i < 2; ++i) {
        CString title;
        title.LoadString(ids[i]);
        list.InsertColumn(i, title, LVCFMT_LEFT, (client.right - client.left) / 2);
    }
}

void SelectListItem(CListCtrl& list, int nIndex)
{
    if (nIndex < 0)
        return;
    list.SetItemState(nIndex, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
    list.EnsureVisible(nIndex, FALSE);
}
