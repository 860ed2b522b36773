/*
 * Runs the single modeless options window, in which list rows, page table entries and page indexes
 * share one numbering. ShowOptionsDialog opens the window or passes the index to SelectPage; that
 * call and a selection in the list both end in SwitchTo, which creates the page if needed and
 * swaps it with the shown one. Each page pointer lives in the item data of its list row, so the
 * list is the record of which pages exist. Pages post MsgOptionsPageModified, and the dialog
 * answers by working out the Apply button again. OnDestroy frees the pages while the list can
 * still be read.
 */
#include "ui/OptionsDlg.h"

#include "classlib/WinApp.h"
#include "core/SettingsStore.h"
#include "resources/resource.h"
#include "ui/OptionsPages.h"
#include "uikit/DrawingUtils.h"

namespace {

// Set before the window is created and cleared in OnDestroy, so a non-null value also stands for
// "the dialog is open".
COptionsDlg* g_pOptionsDlg = nullptr;

const int kPageCount = 14;
enum { ImagePage = 0, ImageCurrentPage = 1 };

struct PageEntry
{
    UINT nTitleID;
    COptionsPage* (*pfnMake)();
};

// An entry's position is its page index, so the order must stay that of EOptionsPage, and
// kPageCount must follow the number of entries.
const PageEntry kPages[kPageCount] = {
    {IDS_SYSINFO_GENERAL, &NewGeneralOptionsPage},
    {IDS_OPTIONS_PAGE_PROXY, &NewProxyOptionsPage},
    {IDS_OPTIONS_PAGE_DIALUP, &NewDialUpOptionsPage},
    {IDS_OPTIONS_PAGE_TRAFFIC, &NewTrafficModesOptionsPage},
    {IDS_OPTIONS_PAGE_CATEGORIES, &NewCategoriesOptionsPage},
    {IDS_OPTIONS_PAGE_FILTERS, &NewFiltersOptionsPage},
    {IDS_OPTIONS_PAGE_VIEW, &NewViewOptionsPage},
    {IDS_OPTIONS_PAGE_DOWNPROP, &NewDownPropOptionsPage},
    {IDS_OPTIONS_PAGE_INTEGRATION, &NewIntegrationOptionsPage},
    {IDS_OPTIONS_PAGE_SITES, &NewSitesOptionsPage},
    {IDS_OPTIONS_PAGE_SOUNDS, &NewSoundsOptionsPage},
    {IDS_OPTIONS_PAGE_BASKET, &NewBasketOptionsPage},
    {IDS_OPTIONS_PAGE_AUTOMATION, &NewAutomationOptionsPage},
    {IDS_OPTIONS_PAGE_SEARCH_ENGINES, &NewSearchEnginesOptionsPage},
};

bool IsPageIndex(int index) { return index >= 0 && index < kPageCount; }

}  // namespace

void ShowOptionsDialog(int index)
{
    if (g_pOptionsDlg) {
        g_pOptionsDlg->SelectPage(index);
        return;
    }
    COptionsDlg* pDlg = new COptionsDlg(index);
    // Stored before Create so that its value after a failure shows what happened: cleared means
    // OnDestroy ran, unchanged means the object is still here to be deleted.
    g_pOptionsDlg = pDlg;
    if (!pDlg->Create(IDD_OPTIONS, nullptr)) {
        // A window that reached the object has deleted it through its own destruction.
        if (g_pOptionsDlg == pDlg) {
            g_pOptionsDlg = nullptr;
            delete pDlg;
        }
        return;
    }
    pDlg->ShowWindow(SW_SHOW);
}

BOOL IsOptionsDialogOpen() { return g_pOptionsDlg != nullptr; }

int GetOptionsPageCount() { return kPageCount; }

UINT GetOptionsPageTitleID(int index) { return IsPageIndex(index) ? kPages[index].nTitleID : 0; }

COptionsPage* CreateOptionsPage(CWnd* parent, int index)
{
    if (!IsPageIndex(index))
        return nullptr;
    COptionsPage* pPage = kPages[index].pfnMake();
    // A page without a window is deleted here, so callers get either a page with a window or null.
    if (pPage && !pPage->CreatePage(parent)) {
        delete pPage;
        pPage = nullptr;
    }
    return pPage;
}

void ApplyOptions()
{
    SaveSettings();
    RequestDownloaderSchedule();
}

// ---- COptionsDlg ----

COptionsDlg* COptionsDlg::GetInstance() { return g_pOptionsDlg; }

COptionsDlg::COptionsDlg(int index) : CDialog(IDD_OPTIONS, nullptr), m_nCurrent(index), m_nRequested(index) {}

COptionsPage* COptionsDlg::GetExistingPage(int index) const
{
    // The list has no window before OnInitDialog attaches it, so the handle is tested before the
    // item count is asked for.
    if (!m_list.m_hWnd || index < 0 || index >= m_list.GetItemCount())
        return nullptr;
    return reinterpret_cast<COptionsPage*>(m_list.GetItemData(index));
}

// Serves COptionsPage::GetOptionsPage, when one page needs another. Unlike SwitchTo it leaves the
// new page hidden and the current index as it was.
COptionsPage* COptionsDlg::GetPage(int index)
{
    COptionsPage* pPage = GetExistingPage(index);
    if (pPage || !m_list.m_hWnd || !IsPageIndex(index))
        return pPage;
    pPage = CreateOptionsPage(this, index);
    if (pPage) {
        // Made for another page to change: its start-up is over, so those changes count.
        pPage->MarkInitialised();
        m_list.SetItemData(index, reinterpret_cast<LPARAM>(pPage));
    }
    return pPage;
}

BOOL COptionsDlg::OnInitDialog()
{
    CDialog::OnInitDialog();
    // Removes the first style and adds the second; WS_EX_APPWINDOW gives this ownerless window a
    // taskbar button.
    ModifyStyleEx(WS_EX_CONTROLPARENT, WS_EX_APPWINDOW);
    CenterWindow(::GetDesktopWindow());

    m_list.SubclassDlgItem(IDC_OPTIONS_PAGE_LIST, this);
    if (CreateImageListFromBitmap(IDB_OPTIONS_PAGES, m_images, 24, 16, 2, RGB(0xFF, 0, 0)))
        m_list.SetImageList(m_images, LVSIL_SMALL);
    m_list.SetExtendedStyle(m_list.GetExtendedStyle() | LVS_EX_FULLROWSELECT);
    RECT rc;
    m_list.GetClientRect(&rc);
    m_list.InsertColumn(0, "<Pages>", LVCFMT_LEFT, rc.right - rc.left);
    for (int i = 0; i < kPageCount; ++i) {
        CString title;
        title.LoadString(kPages[i].nTitleID);
        // The item data starts as 0, which GetExistingPage returns as null: page not created yet.
        m_list.InsertItem(i, title, ImagePage, 0);
    }

    // The index must be moved aside and m_nCurrent set to -1 before the row is selected. The
    // selection raises LVN_ITEMCHANGED, whose SwitchTo would return at once if m_nCurrent already
    // held that index. The -1 also tells OnNotify that this is the opening selection, so the focus
    // is not forced to the list.
    m_nRequested = m_nCurrent;
    m_nCurrent = -1;
    if (IsPageIndex(m_nRequested))
        m_list.SetItemState(m_nRequested, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
    return TRUE;
}

void COptionsDlg::SelectPage(int index) { SwitchTo(index, false); }

void COptionsDlg::SwitchTo(int index, bool bFromList)
{
    if (index == m_nCurrent || !IsPageIndex(index))
        return;
    // A refusal returns before anything is changed: m_nCurrent and the visible page stay as they
    // are.
    if (m_pCurrentPage && !m_pCurrentPage->CanLeavePage())
        return;
    m_nCurrent = index;
    COptionsPage* pPrevious = m_pCurrentPage;
    COptionsPage* pPage = GetExistingPage(index);
    if (!pPage) {
        pPage = CreateOptionsPage(this, index);
        // After a failed creation this stores 0 again, so a later switch back to the index makes
        // another attempt.
        m_list.SetItemData(index, reinterpret_cast<LPARAM>(pPage));
    }
    m_pCurrentPage = pPage;
    if (pPage) {
        RECT rc;
        ::GetWindowRect(GetDlgItem(IDC_OPTIONS_PAGE_FRAME), &rc);
        // The page is a child window, so the frame's screen rectangle has to become client
        // coordinates of the dialog before it is used as a position.
        ScreenToClient(&rc);
        pPage->SetWindowPos(HWND_TOP, rc.left, rc.top, rc.right - rc.left, rc.bottom - rc.top,
                            SWP_SHOWWINDOW);
    }
    // Hidden only now, after the new page was placed on top, so the bare dialog does not show
    // between the two.
    if (pPrevious && pPrevious != pPage)
        pPrevious->ShowWindow(SW_HIDE);
    RECT rcTitle;
    ::GetWindowRect(GetDlgItem(IDC_OPTIONS_TITLE), &rcTitle);
    ScreenToClient(&rcTitle);
    // OnPaint draws the title from m_nCurrent, so the band has to be repainted after every switch.
    InvalidateRect(&rcTitle);
    for (int i = 0; i < m_list.GetItemCount(); ++i)
        m_list.SetItemImage(i, i == index ? ImageCurrentPage : ImagePage);
    // Keeps the keyboard in the list after a selection made there, so the arrow keys go on moving
    // from page to page.
    if (bFromList)
        m_list.SetFocus();
}

// A page that was never created, has no window or is unmodified counts as applied. The modified
// flag is cleared only after success, so a page that refused is tried again in the next run.
BOOL COptionsDlg::ApplyPage(int index)
{
    COptionsPage* pPage = GetExistingPage(index);
    if (!pPage || !pPage->IsWindow() || !pPage->IsModified())
        return TRUE;
    if (!pPage->Apply()) {
        SwitchTo(index, false);
        return FALSE;
    }
    pPage->SetModified(FALSE);
    return TRUE;
}

// A refusal does not undo earlier pages. With pages 1, 4 and 9 modified and page 4 refusing, page
// 1 has stored its values and lost its flag, page 9 is still modified and ApplyOptions is not
// reached.
BOOL COptionsDlg::ApplyAll()
{
    for (int i = 0; i < kPageCount; ++i) {
        if (!ApplyPage(i))
            return FALSE;
    }
    ApplyOptions();
    // RDW_UPDATENOW repaints the main window and its children before this returns, so applied
    // settings that affect drawing show at once.
    if (CWnd* pMain = AfxGetMainWnd()) {
        if (pMain->m_hWnd)
            ::RedrawWindow(pMain->m_hWnd, nullptr, nullptr,
                           RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN | RDW_UPDATENOW);
    }
    return TRUE;
}

void COptionsDlg::ClearModifiedFlags()
{
    for (int i = 0; i < kPageCount; ++i) {
        if (COptionsPage* pPage = GetExistingPage(i))
            pPage->SetModified(FALSE);
    }
}

void COptionsDlg::UpdateApplyButton()
{
    // The message names neither page nor flag, so all pages are asked: one page becoming
    // unmodified must not disable the button while another is still modified.
    BOOL bAny = FALSE;
    for (int i = 0; i < kPageCount && !bAny; ++i) {
        COptionsPage* pPage = GetExistingPage(i);
        bAny = pPage && pPage->IsWindow() && pPage->IsModified();
    }
    ::EnableWindow(GetDlgItem(IDC_OPTIONS_APPLY), bAny);
}

void COptionsDlg::OnOK()
{
    // The dialog is modeless, so it ends with DestroyWindow, not EndDialog. PostNcDestroy then
    // deletes the object, so no member may be used after this call.
    if (ApplyAll())
        DestroyWindow();
}

// Changes not yet applied go with their pages; what an earlier Apply stored stays stored.
void COptionsDlg::OnCancel() { DestroyWindow(); }

BOOL COptionsDlg::OnCommand(WPARAM wParam, LPARAM lParam)
{
    if (LOWORD(wParam) == IDC_OPTIONS_APPLY && HIWORD(wParam) == BN_CLICKED) {
        if (ApplyAll()) {
            ClearModifiedFlags();
            // Posted, so the button is brought up to date after this command has been handled.
            PostMessage(MsgOptionsPageModified);
        }
        return TRUE;
    }
    return CDialog::OnCommand(wParam, lParam);
}

BOOL COptionsDlg::OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* pResult)
{
    const NMHDR* pHdr = reinterpret_cast<const NMHDR*>(lParam);
    if (pHdr->idFrom == IDC_OPTIONS_PAGE_LIST && pHdr->code == LVN_ITEMCHANGED) {
        const NMLISTVIEW* pNm = reinterpret_cast<const NMLISTVIEW*>(lParam);
        // One click raises several of these notifications, for the row that loses the state as
        // well as for the row that gains it. Only a row that is now both focused and selected
        // switches the page.
        if ((pNm->uChanged & LVIF_STATE) && (pNm->uNewState & LVIS_FOCUSED) && (pNm->uNewState & LVIS_SELECTED))
            SwitchTo(pNm->iItem, m_nCurrent != -1);
        *pResult = 0;
        return TRUE;
    }
    return CDialog::OnNotify(wParam, lParam, pResult);
}

void COptionsDlg::OnPaint()
{
    PAINTSTRUCT ps;
    HDC hDC = ::BeginPaint(m_hWnd, &ps);
    RECT rcClient;
    GetClientRect(&rcClient);
    ::FillRect(hDC, &rcClient, ::GetSysColorBrush(COLOR_BTNFACE));
    RECT rc;
    ::GetWindowRect(GetDlgItem(IDC_OPTIONS_TITLE), &rc);
    ScreenToClient(&rc);
    DrawGradient(hDC, rc, ::GetSysColor(COLOR_BTNFACE), RGB(0xFF, 0xFF, 0xFF), GRADIENT_SIDES_TO_MIDDLE);
    if (m_nCurrent != -1) {
        CString title;
        title.LoadString(GetOptionsPageTitleID(m_nCurrent));
        HGDIOBJ hOldFont = ::SelectObject(hDC, GetFont());
        ::SetBkMode(hDC, TRANSPARENT);
        ::SetTextColor(hDC, RGB(0, 0, 0));
        ::DrawTextA(hDC, title, -1, &rc, DT_SINGLELINE | DT_CENTER | DT_VCENTER | DT_NOPREFIX);
        ::SelectObject(hDC, hOldFont);
    }
    ::EndPaint(m_hWnd, &ps);
}

LRESULT COptionsDlg::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == MsgOptionsPageModified) {
        UpdateApplyButton();
        return 0;
    }
    return CDialog::WindowProc(message, wParam, lParam);
}

void COptionsDlg::OnDestroy()
{
    for (int i = 0; i < m_list.GetItemCount(); ++i) {
        COptionsPage* pPage = GetExistingPage(i);
        // Cleared before the page goes, so a GetExistingPage call made during its destruction
        // finds null and not a half-destroyed page.
        m_list.SetItemData(i, 0);
        if (pPage) {
            // The window goes before the object, so the page's own OnDestroy runs while the
            // derived object is whole; COptionsRecordPage frees its records there.
            pPage->DestroyWindow();
            delete pPage;
        }
    }
    m_pCurrentPage = nullptr;
    if (g_pOptionsDlg == this)
        g_pOptionsDlg = nullptr;
    CDialog::OnDestroy();
}
