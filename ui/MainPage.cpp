/*
 * Passes the tool tip text requests that reach a page, ANSI and Unicode alike, on to the main
 * window and returns its answer; without a main window, and for other notifications, the base
 * class decides.
 */
#include <windows.h>
#include <commctrl.h>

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
