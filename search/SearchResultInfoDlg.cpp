#include "search/SearchResultInfoDlg.h"

#include "core/Settings.h"
#include "core/WindowUtils.h"
#include "resources/resource.h"
#include "ui/NewDownloadDlg.h"
#include "ui/ShellOpen.h"
#include "uikit/ColumnSet.h"
#include "uikit/HybridDefs.h"
#include "uikit/IHybridItem.h"

namespace {
CSearchResultInfoDlg* g_pInstance = nullptr;
}

void ShowSearchResultInfo(CSearchResult* pResult)
{
    if (!pResult)
        return;
    if (!g_pInstance) {
        DetachMainWnd();
        CSearchResultInfoDlg* pDlg = new CSearchResultInfoDlg;
        g_pInstance = pDlg;
        const BOOL created = pDlg->Create(IDD_SEARCH_RESULT_INFO, nullptr);
        ReattachMainWnd();
        if (!created) {
            // A window that was made and destroyed again has cleared the pointer and deleted its object; one
            // that never came into being leaves the object to us.
            if (g_pInstance == pDlg)
                delete pDlg;
            g_pInstance = nullptr;
            return;
        }
    }
    g_pInstance->ShowResult(*pResult);
    g_pInstance->ShowWindow(SW_SHOW);
}

CSearchResultInfoDlg* CSearchResultInfoDlg::GetInstance() { return g_pInstance; }

CSearchResultInfoDlg::CSearchResultInfoDlg() : CDialog(IDD_SEARCH_RESULT_INFO, nullptr) {}

BOOL CSearchResultInfoDlg::OnInitDialog()
{
    CDialog::OnInitDialog();
    m_ctrl.Create(this, IDC_SEARCHRESULTINFO_CTRL);
    m_ctrl.SetBackgroundColor(::GetSysColor(COLOR_BTNFACE));
    const POINT pos = GetSearchResultInfoPos();
    SetWindowPos(nullptr, pos.x, pos.y, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    return TRUE;
}

void CSearchResultInfoDlg::ShowResult(const CSearchResult& result)
{
    m_shown = result;

    m_ctrl.Reset(true);
    CString caption;
    caption.Format("%s Properties", m_shown.m_csTitle.GetString());
    SetWindowText(caption);
    CColumnSet* pColumns = nullptr;
    IHybridItem* pBlock = nullptr;
    const int kLinkStyle = StyleAlternate | StyleMultiLine;
    PrintMarkup(&m_ctrl, "H(%w%w%r)C(%C){sC(%h%S){T(%t%s)T(%t%S%I)}sC(%h){T(%t%s)T(%t%S%I)}s}", 30, 70, &pColumns,
                &pBlock, &pColumns, StylePercentColumns, "URL", 2, m_shown.m_csURL.GetString(), kLinkStyle,
                static_cast<int>(UrlItemId), &pColumns, "Referrer", 2, m_shown.m_csReferrer.GetString(), kLinkStyle,
                static_cast<int>(ReferrerItemId));
    if (pBlock)
        pBlock->Release();
    if (pColumns)
        pColumns->Release();
    FitToContent();
}

void CSearchResultInfoDlg::FitToContent()
{
    RECT client;
    GetClientRect(&client);
    const int width = client.right - client.left;
    m_ctrl.SetWindowPos(nullptr, 0, 0, width, client.bottom, SWP_NOZORDER | SWP_NOACTIVATE);
    m_ctrl.RecalcLayout();
    const int height = m_ctrl.GetContentHeight();
    m_ctrl.SetWindowPos(nullptr, 0, 0, width, height, SWP_NOZORDER | SWP_NOACTIVATE);
    RECT rc = {0, 0, width, height};
    ::AdjustWindowRectEx(&rc, GetStyle(), FALSE, GetExStyle());
    SetWindowPos(nullptr, 0, 0, rc.right - rc.left, rc.bottom - rc.top, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
}

LRESULT CSearchResultInfoDlg::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == MsgHybridNotify && wParam == NotifyLinkClicked && lParam) {
        OnItemClicked(reinterpret_cast<IHybridItem*>(lParam)->GetId());
        return 0;
    }
    return CDialog::WindowProc(message, wParam, lParam);
}

void CSearchResultInfoDlg::OnItemClicked(int id)
{
    if (id == UrlItemId)
        OpenNewDownloadDialog(FALSE, m_shown.m_csURL, nullptr);
    else if (id == ReferrerItemId && m_shown.IsReferrerOpenable())
        ShellOpenFile(m_hWnd, m_shown.m_csReferrer);
}

void CSearchResultInfoDlg::OnOK() { DestroyWindow(); }

void CSearchResultInfoDlg::OnCancel() { DestroyWindow(); }

void CSearchResultInfoDlg::OnDestroy()
{
    RECT rc;
    GetWindowRect(&rc);
    SetSearchResultInfoPos(POINT{rc.left, rc.top});
    CDialog::OnDestroy();
}

void CSearchResultInfoDlg::PostNcDestroy()
{
    if (g_pInstance == this)
        g_pInstance = nullptr;
    delete this;
}
