/*
 * Runs a tabbed set of page dialogs inside one child window. Create makes the window and calls
 * OnInitDialog, which adds the tab control, one tab per page and the first page. A tab click and
 * SetActivePage both end in ShowPage, which makes the page's window if needed and swaps it with
 * the active one. Tab index and page index are the same number throughout, so m_pages and the tabs
 * must stay in step.
 */
#include <windows.h>
#include <commctrl.h>

#include "classlib/PropertySheet.h"

CPropertyPage::CPropertyPage(UINT nIDTemplate) : CDialog(nIDTemplate), m_pSheet(nullptr) {}

CPropertyPage::~CPropertyPage() {}

CPropertySheet::CPropertySheet(const char* lpszCaption, CWnd* pParentWnd, UINT iSelectPage)
    : m_strCaption(lpszCaption ? lpszCaption : ""), m_pParentWnd(pParentWnd), m_hTab(nullptr), m_nActive(-1),
      m_nSelectPage(static_cast<int>(iSelectPage))
{
}

// The loop writes through each page pointer, so the pages must still exist when the sheet is
// destroyed.
CPropertySheet::~CPropertySheet()
{
    for (CPropertyPage* pPage : m_pages)
        pPage->m_pSheet = nullptr;
}

void CPropertySheet::AddPage(CPropertyPage* pPage)
{
    if (!pPage || GetPageIndex(pPage) >= 0)
        return;
    pPage->m_pSheet = this;
    m_pages.push_back(pPage);
    // A page added before the tab control exists gets its tab in OnInitDialog instead. The text
    // stays empty until MakePageWindow can read the caption.
    if (m_hTab) {
        TCITEMA item = {};
        item.mask = TCIF_TEXT;
        item.pszText = const_cast<char*>("");
        ::SendMessageA(m_hTab, TCM_INSERTITEMA, m_pages.size() - 1, reinterpret_cast<LPARAM>(&item));
    }
}

CPropertyPage* CPropertySheet::GetPage(int nPage) const
{
    return nPage >= 0 && nPage < GetPageCount() ? m_pages[static_cast<size_t>(nPage)] : nullptr;
}

int CPropertySheet::GetPageIndex(const CPropertyPage* pPage) const
{
    for (size_t i = 0; i < m_pages.size(); ++i)
        if (m_pages[i] == pPage)
            return static_cast<int>(i);
    return -1;
}

BOOL CPropertySheet::Create(CWnd* pParentWnd, DWORD dwStyle, DWORD dwExStyle)
{
    if (pParentWnd)
        m_pParentWnd = pParentWnd;
    const char* cls = RegisterWndClass(0, ::LoadCursor(nullptr, IDC_ARROW), reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1));
    RECT rc = {0, 0, 0, 0};
    // The window starts with an empty rectangle; OnSize lays out the tab and pages once it is
    // given a size. WS_EX_CONTROLPARENT lets keyboard navigation reach the controls inside the
    // page dialogs.
    if (!CreateEx(dwExStyle | WS_EX_CONTROLPARENT, cls, m_strCaption, dwStyle | WS_CLIPCHILDREN, rc, m_pParentWnd, 0))
        return FALSE;
    OnInitDialog();
    return TRUE;
}

BOOL CPropertySheet::OnInitDialog()
{
    RECT rc;
    GetClientRect(&rc);
    m_hTab = ::CreateWindowExA(0, WC_TABCONTROLA, "", WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS | WS_TABSTOP, 0, 0,
                               rc.right, rc.bottom, m_hWnd, reinterpret_cast<HMENU>(TabControlId), nullptr, nullptr);
    if (!m_hTab)
        return TRUE;
    ::SendMessageA(m_hTab, WM_SETFONT, reinterpret_cast<WPARAM>(::GetStockObject(DEFAULT_GUI_FONT)), FALSE);
    for (size_t i = 0; i < m_pages.size(); ++i) {
        TCITEMA item = {};
        item.mask = TCIF_TEXT;
        item.pszText = const_cast<char*>("");
        ::SendMessageA(m_hTab, TCM_INSERTITEMA, i, reinterpret_cast<LPARAM>(&item));
    }
    // An initial index outside the list falls back to the first page: 5 with three pages becomes
    // 0. With no pages at all, SetActivePage then simply answers FALSE.
    int nFirst = m_nSelectPage >= 0 && m_nSelectPage < GetPageCount() ? m_nSelectPage : 0;
    SetActivePage(nFirst);
    return TRUE;
}

BOOL CPropertySheet::MakePageWindow(CPropertyPage* pPage)
{
    if (pPage->m_hWnd)
        return TRUE;
    if (!pPage->Create(pPage->m_nIDTemplate, this))
        return FALSE;
    // The tab shows the template's caption.
    CString title = pPage->GetWindowText();
    int index = GetPageIndex(pPage);
    if (m_hTab && index >= 0) {
        TCITEMA item = {};
        item.mask = TCIF_TEXT;
        item.pszText = const_cast<char*>(static_cast<const char*>(title));
        ::SendMessageA(m_hTab, TCM_SETITEMA, index, reinterpret_cast<LPARAM>(&item));
    }
    ::SetWindowPos(pPage->m_hWnd, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    // The new page now has a window, so this pass gives it its place along with the others.
    LayoutPages();
    return TRUE;
}

BOOL CPropertySheet::SetActivePage(int nPage)
{
    if (!GetPage(nPage) || !m_hWnd)
        return FALSE;
    // Choosing the active page again succeeds without calling OnKillActive or OnSetActive.
    if (nPage == m_nActive)
        return TRUE;
    CPropertyPage* pOld = GetActivePage();
    if (pOld && pOld->m_hWnd && !pOld->OnKillActive())
        return FALSE;
    return ShowPage(nPage);
}

BOOL CPropertySheet::ShowPage(int nPage)
{
    CPropertyPage* pOld = GetActivePage();
    CPropertyPage* pNew = GetPage(nPage);
    // The order matters: OnSetActive may rely on the page's window. On failure the selection is
    // put back, because a tab click has already moved it by the time ShowPage runs.
    if (!pNew || !MakePageWindow(pNew) || !pNew->OnSetActive()) {
        if (m_hTab && m_nActive >= 0)
            ::SendMessageA(m_hTab, TCM_SETCURSEL, m_nActive, 0);
        return FALSE;
    }
    m_nActive = nPage;
    if (m_hTab)
        ::SendMessageA(m_hTab, TCM_SETCURSEL, nPage, 0);
    pNew->ShowWindow(SW_SHOW);
    if (pOld && pOld != pNew && pOld->m_hWnd)
        pOld->ShowWindow(SW_HIDE);
    return TRUE;
}

void CPropertySheet::LayoutPages()
{
    if (!m_hTab)
        return;
    RECT rc;
    ::GetWindowRect(m_hTab, &rc);
    // The pages are children of the sheet, so the tab's screen rectangle must be in the sheet's
    // client coordinates before TCM_ADJUSTRECT shrinks it to the display area.
    ScreenToClient(&rc);
    ::SendMessageA(m_hTab, TCM_ADJUSTRECT, FALSE, reinterpret_cast<LPARAM>(&rc));
    for (CPropertyPage* pPage : m_pages) {
        if (pPage->m_hWnd)
            ::SetWindowPos(pPage->m_hWnd, nullptr, rc.left, rc.top, rc.right - rc.left, rc.bottom - rc.top,
                           SWP_NOZORDER | SWP_NOACTIVATE);
    }
}

void CPropertySheet::OnSize(UINT nType, int cx, int cy)
{
    CWnd::OnSize(nType, cx, cy);
    // A size message can arrive while the window is still being created, before there is a tab
    // control.
    if (!m_hTab)
        return;
    ::MoveWindow(m_hTab, 0, 0, cx, cy, TRUE);
    LayoutPages();
}

BOOL CPropertySheet::OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* pResult)
{
    const NMHDR* pHdr = reinterpret_cast<const NMHDR*>(lParam);
    // The test for a null m_hTab keeps a notification with a null sender from being taken for the
    // tab's.
    if (!pHdr || pHdr->hwndFrom != m_hTab || !m_hTab)
        return CWnd::OnNotify(wParam, lParam, pResult);
    // A nonzero result for this notification makes the control keep its current tab, so no
    // TCN_SELCHANGE follows.
    if (pHdr->code == TCN_SELCHANGING) {
        // A page that refuses to be left keeps the tab where it is.
        CPropertyPage* pOld = GetActivePage();
        *pResult = pOld && pOld->m_hWnd && !pOld->OnKillActive();
        return TRUE;
    }
    if (pHdr->code == TCN_SELCHANGE) {
        // The page being left was asked at TCN_SELCHANGING already.
        ShowPage(static_cast<int>(::SendMessageA(m_hTab, TCM_GETCURSEL, 0, 0)));
        *pResult = 0;
        return TRUE;
    }
    return CWnd::OnNotify(wParam, lParam, pResult);
}

BOOL CPropertySheet::PreTranslateMessage(MSG* pMsg)
{
    // Only keyboard messages are offered to the dialog code, which handles Tab and arrow
    // navigation; the rest take their normal path.
    if (pMsg->message < WM_KEYFIRST || pMsg->message > WM_KEYLAST || !m_hWnd)
        return FALSE;
    return ::IsDialogMessageA(m_hWnd, pMsg);
}

LRESULT CPropertySheet::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    return CWnd::WindowProc(message, wParam, lParam);
}
