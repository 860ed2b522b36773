/*
 * Shows a search's found files as rows and its visited pages as a list, with tabs that switch
 * between them and a status line. Results and page addresses arrive in WindowProc as messages
 * carrying pointers; a record is kept in m_results and its row item in m_rowItems, and lookups use
 * the same index in both. A timer polls the session for counts and state. Clicks and menu commands
 * get from an item back to its record through ResultOfItem. Clear drops rows, records and the
 * session together, and OnDestroy calls it.
 */
#include <winsock2.h>
#include <windows.h>
#include <commctrl.h>

#include <cstdio>
#include <string>

#include "classlib/CmdUI.h"
#include "classlib/WinApp.h"
#include "resources/resource.h"
#include "search/SearchResultInfoDlg.h"
#include "search/SearchResultsDlg.h"
#include "search/SearchResultsSink.h"
#include "search/SearchSession.h"
#include "ui/NewDownloadDlg.h"
#include "uikit/ColumnSet.h"
#include "uikit/ContextMenu.h"
#include "uikit/HybridElements.h"
#include "uikit/IHybridItem.h"
#include "uikit/ITextStyle.h"
#include "uikit/PowerTab.h"

namespace {

const int kContextPopupSearchResults = 9;

template <class T>
void ReleaseAndClear(T*& p)
{
    if (p)
        p->Release();
    p = nullptr;
}

}  // namespace

CSearchResultsDlg::CSearchResultsDlg()
    : CDialog(IDD, nullptr), m_hPages(nullptr), m_pRowColumns(nullptr), m_pUrlStyle(nullptr), m_pGreyStyle(nullptr),
      m_pStateText(nullptr), m_pTimeText(nullptr), m_pSession(nullptr), m_dwStart(0), m_bBlink(false),
      m_nRowsEver(0), m_nShownTab(0)
{
}

// OnDestroy's Clear has normally emptied both lists by now. The column set, styles and status
// texts are released only here, since Clear keeps them for the next search.
CSearchResultsDlg::~CSearchResultsDlg()
{
    for (CSearchResult* p : m_results)
        delete p;
    for (IHybridItem* p : m_rowItems)
        p->Release();
    ReleaseAndClear(m_pRowColumns);
    ReleaseAndClear(m_pUrlStyle);
    ReleaseAndClear(m_pGreyStyle);
    ReleaseAndClear(m_pStateText);
    ReleaseAndClear(m_pTimeText);
}

BOOL CSearchResultsDlg::Create(CWnd* pParent) { return CDialog::Create(IDD, pParent); }

BOOL CSearchResultsDlg::OnInitDialog()
{
    CDialog::OnInitDialog();
    m_rows.Create(this, IDC_ROWS, WS_EX_STATICEDGE);
    m_hPages = GetDlgItem(IDC_PAGES);
    ListView_SetExtendedListViewStyle(m_hPages, LVS_EX_FULLROWSELECT);
    LVCOLUMNA column = {};
    column.mask = LVCF_TEXT | LVCF_WIDTH;
    column.cx = 2000;
    column.pszText = const_cast<char*>("URLs");
    ::SendMessageA(m_hPages, LVM_INSERTCOLUMNA, 0, reinterpret_cast<LPARAM>(&column));
    ::ShowWindow(m_hPages, SW_HIDE);

    m_status.Create(this, IDC_STATUS);
    m_status.SetBackgroundColor(::GetSysColor(COLOR_BTNFACE));
    CColumnSet* pStatusColumns = nullptr;
    // The URL style and the row columns are created here too, although AddResultRow uses them for
    // m_rows, so this must run before the first result arrives. The 100 is a starting width that
    // OnSize replaces.
    PrintMarkup(&m_status, "S(%r%c)H(%w%w%r)H(%w%w%r)S(%b%r%c)C{sC(%h%S){T(%s%r%S)T(%s%r%S)}}", &m_pUrlStyle,
                RGB(0, 0, 0x80), NumberColumnWidth, 100, &m_pRowColumns, 70, 30, &pStatusColumns, 300, &m_pGreyStyle,
                RGB(0xA3, 0xA3, 0xA3), &pStatusColumns, StylePercentColumns, &m_pGreyStyle, &m_pStateText,
                StyleTextRight, &m_pGreyStyle, &m_pTimeText, StyleTextRight);
    ReleaseAndClear(pStatusColumns);

    m_tabs.Create(this, IDC_TABS);
    m_tabs.InsertTab(0, "Results");
    m_tabs.InsertTab(1, "Scanned Pages");
    if (CPowerTab* pFirst = m_tabs.GetTab(0))
        pFirst->m_bSelected = TRUE;
    SetTimer(TimerStatus, StatusPeriodMs);
    return TRUE;
}

void CSearchResultsDlg::OnDestroy()
{
    KillTimer(TimerStatus);
    // WM_DESTROY reaches a parent before its children, so the rows can still be removed from their
    // control.
    Clear();
    CDialog::OnDestroy();
}

// The timer reads this session on later ticks, so it must stay valid until Clear or another
// SetSession. The captions are refreshed now rather than at the next tick.
void CSearchResultsDlg::SetSession(CSearchSession* pSession)
{
    m_pSession = pSession;
    UpdateTabCaptions();
}

void CSearchResultsDlg::Clear()
{
    // An item leaves the control before this list's reference on it is released, and the records
    // are deleted only after their rows are gone.
    for (IHybridItem* p : m_rowItems) {
        if (m_rows.m_hWnd)
            m_rows.RemoveItem(p);
        p->Release();
    }
    m_rowItems.clear();
    for (CSearchResult* p : m_results)
        delete p;
    m_results.clear();
    if (m_hPages)
        ListView_DeleteAllItems(m_hPages);
    m_pSession = nullptr;
    UpdateTabCaptions();
    SetStatus("", "");
    if (m_rows.m_hWnd)
        m_rows.RequestLayout();
}

// A null argument leaves its text as it is. Equal text is skipped, so the periodic calls cause no
// needless repaint.
void CSearchResultsDlg::SetStatus(const char* pszState, const char* pszTime)
{
    if (m_pStateText && pszState && std::string(m_pStateText->GetText() ? m_pStateText->GetText() : "") != pszState) {
        m_pStateText->SetText(pszState);
        m_pStateText->Invalidate();
    }
    if (m_pTimeText && pszTime && std::string(m_pTimeText->GetText() ? m_pTimeText->GetText() : "") != pszTime) {
        m_pTimeText->SetText(pszTime);
        m_pTimeText->Invalidate();
    }
}

CString CSearchResultsDlg::GetStateText() const
{
    return m_pStateText && m_pStateText->GetText() ? CString(m_pStateText->GetText()) : CString();
}

void CSearchResultsDlg::AddResultRow(CSearchResult* pResult)
{
    m_results.push_back(pResult);
    char number[16];
    std::snprintf(number, sizeof number, "%d", static_cast<int>(m_results.size()));
    // Clear does not reset this colour counter, while the row number starts again: after 3 cleared
    // rows the next one is number 1, but the counter is 3 and the row is grey.
    COLORREF color = (m_nRowsEver++ % 2) ? RGB(0xF0, 0xF0, 0xF0) : RGB(0xFF, 0xFF, 0xFF);
    IHybridItem* pRow = nullptr;
    PrintMarkup(&m_rows, "C(%C%I){s(%c)C(%h%c){C{T(%t)}C(%S){T(%t%S)T(%t%S%s)}}s(%c)}", &pRow,
                static_cast<int>(reinterpret_cast<INT_PTR>(pResult)), color, &m_pRowColumns, color, number, 0,
                pResult->m_csTitle.GetString(), StyleAlternate, pResult->m_csURL.GetString(), StyleDraggable,
                &m_pUrlStyle, color);
    if (pRow)
        m_rowItems.push_back(pRow);
    UpdateTabCaptions();
}

void CSearchResultsDlg::AddPage(const CString& url)
{
    LVITEMA item = {};
    item.mask = LVIF_TEXT;
    item.iItem = ListView_GetItemCount(m_hPages);
    item.pszText = const_cast<char*>(url.GetString());
    ::SendMessageA(m_hPages, LVM_INSERTITEMA, 0, reinterpret_cast<LPARAM>(&item));
    UpdateTabCaptions();
}

bool CSearchResultsDlg::GetRowRect(int i, RECT* pRect) const
{
    if (i < 0 || i >= static_cast<int>(m_rowItems.size()) || !pRect)
        return false;
    m_rowItems[i]->GetRect(pRect);
    return true;
}

int CSearchResultsDlg::GetPageCount() const { return m_hPages ? ListView_GetItemCount(m_hPages) : 0; }

// Counts come from the session, not from the lists here, and a count of 0 leaves the bare name. A
// caption is set only when it differs, as the timer calls this on each status tick.
void CSearchResultsDlg::UpdateTabCaptions()
{
    if (!m_tabs.m_hWnd)
        return;
    char text[64];
    int results = m_pSession ? m_pSession->GetResultsFound() : 0;
    int pages = m_pSession ? m_pSession->GetPagesStarted() : 0;
    if (results > 0)
        std::snprintf(text, sizeof text, "Results (%d)", results);
    else
        std::snprintf(text, sizeof text, "Results");
    if (GetTabText(0) != text)
        m_tabs.SetTabText(0, text);
    if (pages > 0)
        std::snprintf(text, sizeof text, "Scanned Pages (%d)", pages);
    else
        std::snprintf(text, sizeof text, "Scanned Pages");
    if (GetTabText(1) != text)
        m_tabs.SetTabText(1, text);
}

CString CSearchResultsDlg::GetTabText(int i) const
{
    CPowerTab* pTab = m_tabs.GetTab(i);
    return pTab ? pTab->m_strText : CString();
}

void CSearchResultsDlg::ShowTab(int nTab)
{
    m_nShownTab = nTab;
    m_rows.ShowWindow(nTab == 0 ? SW_SHOW : SW_HIDE);
    ::ShowWindow(m_hPages, nTab == 1 ? SW_SHOW : SW_HIDE);
}

void CSearchResultsDlg::OnTimer(UINT_PTR nIDEvent)
{
    if (nIDEvent != TimerStatus) {
        CDialog::OnTimer(nIDEvent);
        return;
    }
    UpdateTabCaptions();
    if (!m_pSession)
        return;
    m_bBlink = !m_bBlink;
    // A set stop flag wins over scanners still at work, so the state reads "Stopped" at once.
    if (m_pSession->GetScannerCount() > 0 && !m_pSession->IsStopFlagSet()) {
        // Unsigned subtraction stays right when the tick counter wraps once. 3725 seconds print as
        // "01:02.05".
        DWORD seconds = (::GetTickCount() - m_dwStart) / 1000;
        char elapsed[32];
        std::snprintf(elapsed, sizeof elapsed, "%02lu:%02lu.%02lu", seconds / 3600, (seconds / 60) % 60, seconds % 60);
        SetStatus(m_bBlink ? "Searching" : "", elapsed);
    } else {
        // The null keeps the last elapsed time on display.
        SetStatus(m_pSession->IsStopFlagSet() ? "Stopped" : "Finished", nullptr);
    }
}

void CSearchResultsDlg::OnSize(UINT nType, int cx, int cy)
{
    CDialog::OnSize(nType, cx, cy);
    // A size message can come before OnInitDialog has created the controls.
    if (!m_tabs.m_hWnd || !m_status.m_hWnd || !m_rows.m_hWnd)
        return;
    m_tabs.RecalcLayout();
    int tabHeight = m_tabs.m_nTallestTab > 0 ? m_tabs.m_nTallestTab : 22;
    // With cx 410, cy 300 and a tab height of 22, half is 200: the tabs lie at x 5 and the status
    // at x 205, both at y 273, just where the rows, 5 + 268, end.
    int half = (cx - 10) / 2;
    m_tabs.MoveWindow(5, cy - 5 - tabHeight, half, tabHeight);
    m_status.MoveWindow(5 + half, cy - 5 - tabHeight, half, tabHeight);
    m_status.RecalcLayout();
    m_rows.MoveWindow(5, 5, cx - 10, cy - tabHeight - 10);
    ::MoveWindow(m_hPages, 5, 5, cx - 10, cy - tabHeight - 10, TRUE);
    if (m_pRowColumns && cx - 10 - NumberColumnWidth > 0) {
        // Column 1 gets what the number column leaves over. The rows share this column set, so one
        // change and one layout request serve them all.
        m_pRowColumns->SetWidth(1, cx - 10 - NumberColumnWidth);
        m_rows.RequestLayout();
    }
}

const CSearchResult* CSearchResultsDlg::ResultOfItem(IHybridItem* pItem)
{
    // The item or one of its ancestors is a row, whose id is its record.
    IHybridItem* pWalk = pItem;
    // The walk holds its own reference on the current item, leaving the caller's untouched;
    // GetParentItem supplies the one for the next round.
    if (pWalk)
        pWalk->AddRef();
    while (pWalk) {
        for (size_t i = 0; i < m_rowItems.size(); ++i) {
            if (m_rowItems[i] == pWalk) {
                pWalk->Release();
                // The record stays owned by this dialog and is valid only until Clear.
                return m_results[i];
            }
        }
        IHybridItem* pParent = nullptr;
        pWalk->GetParentItem(&pParent);
        pWalk->Release();
        pWalk = pParent;
    }
    return nullptr;
}

const CSearchResult* CSearchResultsDlg::GetCurrentResult()
{
    IHybridItem* pItem = nullptr;
    if (!m_rows.m_hWnd || !m_rows.GetCurrentItem(&pItem) || !pItem)
        return nullptr;
    const CSearchResult* pResult = ResultOfItem(pItem);
    pItem->Release();
    return pResult;
}

void CSearchResultsDlg::OnRowNotify(int nCode, IHybridItem* pItem)
{
    const CSearchResult* pResult = ResultOfItem(pItem);
    if (!pResult)
        return;
    if (nCode == NotifyRightButtonUp) {
        CWnd* pMain = AfxGetMainWnd();
        TrackContextMenu(kContextPopupSearchResults, pMain && pMain->m_hWnd ? pMain->m_hWnd : m_hWnd,
                         IDM_CONTEXT_MENUS, nullptr);
    } else if (nCode == NotifyLinkClicked) {
        OpenNewDownloadDialog(FALSE, pResult->m_csURL, nullptr);
    }
}

BOOL CSearchResultsDlg::OnCmdMsg(UINT nID, int nCode, CCmdUI* pCmdUI)
{
    if (nID != ID_SEARCH_RESULT_DOWNLOAD && nID != ID_SEARCH_RESULT_INFO)
        return CDialog::OnCmdMsg(nID, nCode, pCmdUI);
    const CSearchResult* pResult = GetCurrentResult();
    if (nCode == CN_UPDATE_COMMAND_UI) {
        if (pCmdUI)
            pCmdUI->Enable(pResult != nullptr);
        return TRUE;
    }
    // Reported as handled even without a result, so the command goes no further.
    if (!pResult)
        return TRUE;
    if (nID == ID_SEARCH_RESULT_DOWNLOAD)
        OpenNewDownloadDialog(FALSE, pResult->m_csURL, nullptr);
    else
        ShowSearchResultInfo(const_cast<CSearchResult*>(pResult));
    return TRUE;
}

BOOL CSearchResultsDlg::SaveTo(const char* pszPath) const
{
    // Binary mode writes the explicit CR LF unchanged.
    FILE* f = std::fopen(pszPath, "wb");
    if (!f)
        return FALSE;
    bool ok = true;
    for (const CSearchResult* p : m_results)
        ok = ok && std::fprintf(f, "%s\r\n", p->m_csURL.GetString()) >= 0;
    // fclose comes first in the condition so that the file is closed even after a failed write. It
    // also flushes, so a full disk may show up only here. A partly written file is left in place.
    ok = (std::fclose(f) == 0) && ok;
    return ok ? TRUE : FALSE;
}

LRESULT CSearchResultsDlg::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case CSearchResultsSink::MsgAddResult:
        // FALSE means that the record was not taken over.
        if (!wParam || !m_rows.m_hWnd)
            return FALSE;
        AddResultRow(reinterpret_cast<CSearchResult*>(wParam));
        return TRUE;
    case CSearchResultsSink::MsgPageStarted: {
        CString* pURL = reinterpret_cast<CString*>(wParam);
        if (pURL) {
            if (m_hPages)
                AddPage(*pURL);
            // Deleted whether or not the list exists, since the message hands the string over.
            delete pURL;
        }
        return 0;
    }
    case MsgSelChanged:
        if (wParam == IDC_TABS) {
            ShowTab(m_tabs.GetCurSel());
            return 0;
        }
        break;
    case MsgHybridNotify:
        if (lParam && m_rows.m_hWnd)
            OnRowNotify(static_cast<int>(wParam), reinterpret_cast<IHybridItem*>(lParam));
        return 0;
    default:
        break;
    }
    return CDialog::WindowProc(message, wParam, lParam);
}
