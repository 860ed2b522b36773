/*
 * Shows the nodes as rows and deletes the ticked ones in turn. The walk in the base class calls
 * StartRow for a row and PollRow until that row is over, then OnWalkDone brings the browser up to
 * date. Nodes, check boxes and status texts sit in three parallel arrays, so one index serves them
 * all. A count of successes decides whether the browser needs a refresh.
 */
#include <winsock2.h>
#include <windows.h>

#include "ftpbrowser/FTPDeleteDlg.h"

#include "core/UrlText.h"
#include "ftpbrowser/FTPBrowserDlg.h"
#include "ftpbrowser/IFTPEngine.h"
#include "resources/resource.h"
#include "uikit/ColumnSet.h"
#include "uikit/HybridElements.h"
#include "uikit/IHybridItem.h"
#include "uikit/ITextStyle.h"

CFTPDeleteDlg::CFTPDeleteDlg(const CArray<IBrowserNode*>& nodes, CWnd* pBrowser)
    : CFTPWalkDlg(IDD, pBrowser), m_pFailure(nullptr), m_pSuccess(nullptr), m_nSucceeded(0)
{
    for (int i = 0; i < nodes.GetSize(); ++i) {
        if (IBrowserNode* pNode = nodes[i]) {
            pNode->AddRef();
            m_nodes.Add(pNode);
        }
    }
}

CFTPDeleteDlg::~CFTPDeleteDlg()
{
    // m_ctrl is declared after the arrays and so is destroyed before them; emptying them here lets
    // go of its elements while the control still exists.
    m_checks.RemoveAll();
    m_texts.RemoveAll();
    if (m_pFailure)
        m_pFailure->Release();
    if (m_pSuccess)
        m_pSuccess->Release();
}

BOOL CFTPDeleteDlg::OnInitDialog()
{
    CFTPWalkDlg::OnInitDialog();
    m_ctrl.Create(this, IDC_LIST);
    m_ctrl.SetSingleSelection(true);
    m_ctrl.SetBackgroundColor(::GetSysColor(COLOR_BTNFACE));
    IHybridItem* pContainer = nullptr;
    PrintMarkup(&m_ctrl, "sC(%L%R%C)", 5, 5, &pContainer);
    PrintMarkup(&m_ctrl, "S(%c%r)S(%c%r)", RGB(255, 0, 0), &m_pFailure, RGB(0, 255, 0), &m_pSuccess);
    for (int i = 0; i < m_nodes.GetSize(); ++i) {
        CString name = m_nodes[i]->GetName();
        UrlDecode(name);
        CColumnSet* pColumns = nullptr;
        ICheckElement* pCheck = nullptr;
        ITextElement* pText = nullptr;
        PrintMarkup(&m_ctrl, "H(%w%w%r)C(%L%R%p){C(%c){C(%h%S){x(%t%r)T(%r)}}}", 80, 20, &pColumns, 5, 5,
                    &pContainer, (i % 2) ? RGB(255, 255, 255) : RGB(0xF0, 0xF0, 0xF0), &pColumns,
                    StylePercentColumns, name.GetString(), &pCheck, &pText);
        if (pColumns)
            pColumns->Release();
        if (pCheck)
            pCheck->SetCheck(true);
        // Added even when null, so that index i keeps matching m_nodes[i]; the users of both
        // arrays test for null.
        m_checks.Add(pCheck);
        m_texts.Add(pText);
    }
    if (pContainer)
        pContainer->Release();
    FitDialogToHybridCtrl(this, &m_ctrl);
    CenterWindow();
    return TRUE;
}

CString CFTPDeleteDlg::GetRowStatus(int i) const
{
    ITextElement* pText = m_texts[i];
    return pText && pText->GetText() ? CString(pText->GetText()) : CString();
}

void CFTPDeleteDlg::SetRowChecked(int i, bool bChecked)
{
    if (ICheckElement* pCheck = m_checks[i])
        pCheck->SetCheck(bChecked);
}

void CFTPDeleteDlg::SetRowStatus(int i, const char* pszText, ITextStyle* pStyle)
{
    ITextElement* pText = m_texts[i];
    if (!pText)
        return;
    pText->SetText(pszText);
    if (pStyle)
        pText->SetStyle(pStyle);
    IHybridItem* pItem = nullptr;
    pText->GetItem(&pItem);
    if (pItem) {
        // Scrolls the row into view, so the list follows the walk.
        m_ctrl.EnsureVisible(pItem);
        pItem->Invalidate();
        pItem->Release();
    }
    // The new text may need a different amount of room than the old one.
    m_ctrl.RequestLayout();
}

void CFTPDeleteDlg::OnWalkStarted()
{
    // The choice is fixed once the walk begins, as StartRow reads each box only when its row comes
    // up.
    for (ICheckElement* pCheck : m_checks)
        if (pCheck)
            pCheck->Enable(false);
    m_ctrl.InvalidateAll(FALSE);
}

// True means a deletion was started and PollRow must follow it; false means the row is already
// finished.
bool CFTPDeleteDlg::StartRow(int i)
{
    ICheckElement* pCheck = m_checks[i];
    if (pCheck && pCheck->GetCheck()) {
        m_nodes[i]->Delete();
        return true;
    }
    SetRowStatus(i, "Skipped", nullptr);
    return false;
}

// Returns true once the row is over, whatever the outcome. A cancelled row keeps its text, and any
// status without a case of its own counts as "Failed".
bool CFTPDeleteDlg::PollRow(int i)
{
    CString result;
    switch (m_nodes[i]->GetStatus(&result, nullptr)) {
    case FTPStatusRunning:
        return false;
    case FTPStatusDone:
        SetRowStatus(i, "OK", m_pSuccess);
        ++m_nSucceeded;
        break;
    case FTPStatusCancelled:
        break;
    default:
        SetRowStatus(i, "Failed", m_pFailure);
        break;
    }
    return true;
}

void CFTPDeleteDlg::OnWalkDone()
{
    // Nothing deleted means nothing to refresh. A success also proves that m_nodes[0], used below,
    // exists.
    if (m_nSucceeded == 0 || !m_hBrowser)
        return;
    // A deleted folder's item goes with the refresh of its parent, which is selected first.
    IBrowserFolder* pFolder = nullptr;
    // The first node stands for all of them. If it is a file this query fails, and the folder now
    // selected is simply refreshed.
    if (SUCCEEDED(m_nodes[0]->QueryInterface(IID_IBrowserFolder, reinterpret_cast<void**>(&pFolder)))) {
        IBrowserFolder* pParent = nullptr;
        // Both messages are posted to the same window, so the selection of the parent is handled
        // before the refresh that relies on it.
        if (pFolder->GetParent(&pParent)) {
            ::PostMessageA(m_hBrowser, CFTPBrowserDlg::MsgSelectFolder, reinterpret_cast<WPARAM>(pParent), 0);
            pParent->Release();
        }
        pFolder->Release();
    }
    ::PostMessageA(m_hBrowser, WM_COMMAND, MAKEWPARAM(ID_FTPB_REFRESH, 0), 0);
}
