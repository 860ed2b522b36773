/*
 * Builds the main property sheet, makes its page windows at start-up and reports page changes to
 * the settings and the frame's menu bar. A change made by code goes through ActivatePage, which
 * calls OnPageChanged directly; a change by the tab is seen in OnNotify, which posts
 * MsgPageChanged, and WindowProc hands that to the same OnPageChanged. Start-up ends with a posted
 * MsgFirstLayout, handled once the message loop gets to it.
 */
#include <winsock2.h>
#include <windows.h>
#include <commctrl.h>

#include "classlib/WinApp.h"
#include "core/Settings.h"
#include "ftpbrowser/FTPBrowserPP.h"
#include "search/InternetSearchPP.h"
#include "resources/resource.h"
#include "ui/DownloadsPP.h"
#include "ui/LogPP.h"
#include "ui/MainPS.h"
#include "ui/OVFrameWnd.h"
#include "ui/SchedulerPP.h"

CMainPS::CMainPS() : CPropertySheet("MainPS", nullptr, 0)
{
    // A second pointer to the page in m_pages[PageLog]; the destructor deletes it through the
    // array alone.
    m_pLog = new CLogPP;
    m_pages[PageDownloads] = new CDownloadsPP;
    m_pages[PageFTPBrowser] = new CFTPBrowserPP;
    m_pages[PageSearch] = new CInternetSearchPP;
    m_pages[PageScheduler] = new CSchedulerPP;
    m_pages[PageLog] = m_pLog;
    // The order of the AddPage calls gives the sheet's page indices, so the array must be filled
    // by the Page constants.
    for (CMainPage* pPage : m_pages)
        AddPage(pPage);
}

CMainPS::~CMainPS()
{
    // The page windows are children of the sheet: they go first.
    if (m_hWnd)
        DestroyWindow();
    for (CMainPage*& pPage : m_pages) {
        delete pPage;
        pPage = nullptr;
    }
}

BOOL CMainPS::OnInitDialog()
{
    CPropertySheet::OnInitDialog();
    // Every page window is made now (pages register themselves as services when they are made).
    for (int i = GetPageCount() - 1; i >= 0; --i)
        SetActivePage(i);
    // The loop counts down and so ends on page 0, which stays active when the stored index is out
    // of range. It uses SetActivePage, not ActivatePage, so the stored index is not overwritten
    // before it is read here.
    int stored = GetActiveMainPage();
    if (stored >= 0 && stored < GetPageCount())
        ActivatePage(GetPage(stored));
    PostMessage(MsgFirstLayout);
    return TRUE;
}

BOOL CMainPS::ActivatePage(CPropertyPage* pPage)
{
    if (!SetActivePage(pPage))
        return FALSE;
    OnPageChanged();
    return TRUE;
}

void CMainPS::OnPageChanged()
{
    int index = GetActiveIndex();
    if (index < 0)
        return;
    SetActiveMainPage(index);
    COVFrameWnd* pFrame = dynamic_cast<COVFrameWnd*>(AfxGetMainWnd());
    if (pFrame && pFrame->m_hWnd)
        pFrame->SetMenuBar(GetMainPage(index)->GetMenuID());
}

BOOL CMainPS::OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* pResult)
{
    BOOL handled = CPropertySheet::OnNotify(wParam, lParam, pResult);
    const NMHDR* pHdr = reinterpret_cast<const NMHDR*>(lParam);
    // Posted, so OnPageChanged runs after the tab's notification has returned.
    if (pHdr && pHdr->hwndFrom == m_hTab && pHdr->code == TCN_SELCHANGE)
        PostMessage(MsgPageChanged);
    return handled;
}

BOOL CMainPS::PreTranslateMessage(MSG* pMsg)
{
    switch (pMsg->message) {
    case WM_KEYDOWN:
    case WM_KEYUP:
    case WM_SYSKEYDOWN:
    case WM_SYSKEYUP:
        // Only Tab moves the focus through the sheet; every other key goes on to its window.
        return pMsg->wParam == VK_TAB ? CPropertySheet::PreTranslateMessage(pMsg) : FALSE;
    default:
        return CPropertySheet::PreTranslateMessage(pMsg);
    }
}

LRESULT CMainPS::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case MsgFirstLayout: {
        if (m_hTab) {
            RECT rc;
            GetClientRect(&rc);
            // The client rectangle starts at 0,0, so right and bottom are the width and height
            // that WM_SIZE carries in its low and high words.
            PostMessage(WM_SIZE, SIZE_RESTORED, MAKELPARAM(rc.right, rc.bottom));
        }
        OnPageChanged();
        return 0;
    }
    case MsgPageChanged:
        OnPageChanged();
        return 0;
    default:
        return CPropertySheet::WindowProc(message, wParam, lParam);
    }
}
