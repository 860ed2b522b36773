#include <windows.h>
#include <commctrl.h>

#include "classlib/CmdUI.h"
#include "classlib/WinApp.h"
#include "ui/MainPage.h"

BOOL CMainPage::OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* pResult)
{
    const NMHDR* pHdr = reinterpret_cast<const NMHDR*>(lParam);
    if (pHdr && (pHdr->code == TTN_GETDISPINFOA || pHdr->code == TTN_GETDISPINFOW)) {
        CWnd* pMain = AfxGetMainWnd();
        if (pMain && pMain->m_hWnd) {
            *pResult = pMain->SendMessage(WM_NOTIFY, wParam, lParam);
            return TRUE;
        }
    }
    return CPropertyPage::OnNotify(wParam, lParam, pResult);
}

void CMainPage::UpdatePageToolBar(CToolBar& bar)
{
    if (!bar.m_hWnd)
        return;
    int count = bar.GetCount();
    for (int i = 0; i < count; ++i) {
        UINT id = bar.GetItemID(i);
        if (id == 0)
            continue;
        CToolCmdUI ui;
        ui.m_nID = id;
        ui.m_nIndex = static_cast<UINT>(i);
        ui.m_hOther = bar.m_hWnd;
        ui.DoUpdate(this);
    }
}
