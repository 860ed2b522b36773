/*
 * Keeps the list of local files to upload and carries out the per-row steps that the base class's
 * timer walk asks for. Parallel arrays hold each row's item, cell, text and path, so one index
 * must mean the same row in all of them. The list can change only before the walk starts. From
 * then on StartRow hands a path to the folder, and PollRow turns the folder's status into the
 * row's text.
 */
#include <windows.h>

#include "ftpbrowser/FTPUploadDlg.h"

#include "core/ShellDialogs.h"
#include "ftpbrowser/FTPBrowserDlg.h"
#include "ftpbrowser/IFTPEngine.h"
#include "resources/resource.h"
#include "uikit/ColumnSet.h"
#include "uikit/HybridElements.h"
#include "uikit/IHybridItem.h"

CFTPUploadDlg::CFTPUploadDlg(IBrowserFolder* pFolder, CWnd* pBrowser)
    : CFTPWalkDlg(IDD, pBrowser), m_pFolder(pFolder)
{
    if (m_pFolder)
        m_pFolder->AddRef();
}

CFTPUploadDlg::~CFTPUploadDlg()
{
    m_texts.RemoveAll();
    m_cells.RemoveAll();
    m_rows.RemoveAll();
    if (m_pFolder)
        m_pFolder->Release();
}

BOOL CFTPUploadDlg::OnInitDialog()
{
    CFTPWalkDlg::OnInitDialog();
    RECT rc;
    HWND hArea = GetDlgItem(IDC_AREA);
    ::GetWindowRect(hArea, &rc);
    ScreenToClient(&rc);
    m_ctrl.Create(this, IDC_LIST, WS_EX_STATICEDGE);
    m_ctrl.MoveWindow(rc);
    ::ShowWindow(hArea, SW_HIDE);
    if (m_pFolder)
        SetDlgItemText(IDC_FOLDER, m_pFolder->GetURL());
    UpdateUploadButton();
    return TRUE;
}

void CFTPUploadDlg::UpdateUploadButton()
{
    // Once the walk has started the base class controls this button: disabled while rows are
    // handled, then enabled again as Close.
    if (!IsWalking() && !IsDone())
        ::EnableWindow(GetDlgItem(IDOK), m_paths.GetSize() > 0);
}

BOOL CFTPUploadDlg::AddPath(const char* pszPath)
{
    if (!pszPath || !*pszPath || IsWalking() || IsDone())
        return FALSE;
    for (int i = 0; i < m_paths.GetSize(); ++i)
        if (m_paths[i].CompareNoCase(pszPath) == 0)
            return FALSE;
    CColumnSet* pColumns = nullptr;
    IHybridItem* pRow = nullptr;
    IHybridItem* pCell = nullptr;
    ITextElement* pText = nullptr;
    PrintMarkup(&m_ctrl, "H(%w%w%r)C(%h%S%C){T(%t%S%I%C)T(%r%S)}", 70, 30, &pColumns, &pColumns, StylePercentColumns,
                &pRow, pszPath, StyleFramed, IDC_PATH_CELL, &pCell, &pText, StyleTextRight);
    if (pColumns)
        pColumns->Release();
    // Each pointer is added even when it is null, which keeps the indexes of the arrays equal;
    // code that uses an entry tests it first.
    m_rows.Add(pRow);
    m_cells.Add(pCell);
    m_texts.Add(pText);
    m_paths.Add(pszPath);
    UpdateUploadButton();
    return TRUE;
}

CString CFTPUploadDlg::GetRowStatus(int i) const
{
    ITextElement* pText = m_texts[i];
    return pText && pText->GetText() ? CString(pText->GetText()) : CString();
}

void CFTPUploadDlg::SelectRow(int i, bool bSelect)
{
    if (IHybridItem* pCell = m_cells[i])
        pCell->SetSelected(bSelect);
}

BOOL CFTPUploadDlg::OnCommandId(UINT nID)
{
    switch (nID) {
    case IDC_ADD:
        OnAdd();
        return TRUE;
    case IDC_REMOVE:
        OnRemove();
        return TRUE;
    default:
        return CFTPWalkDlg::OnCommandId(nID);
    }
}

void CFTPUploadDlg::OnAdd()
{
    CString filter;
    filter.LoadString(IDS_FILTER_ALL_FILES);
    CStringArray chosen;
    if (!BrowseForFiles(filter, chosen, m_hWnd))
        return;
    for (int i = 0; i < chosen.GetSize(); ++i)
        AddPath(chosen[i]);
}

void CFTPUploadDlg::OnRemove()
{
    if (IsWalking() || IsDone())
        return;
    // Runs from the last row down because RemoveAt shifts later entries: with rows 0 to 2,
    // removing row 1 moves row 2 to index 1, which an upward loop would skip.
    for (int i = m_paths.GetSize() - 1; i >= 0; --i) {
        IHybridItem* pCell = m_cells[i];
        if (!pCell || !pCell->IsSelected())
            continue;
        if (IHybridItem* pRow = m_rows[i])
            m_ctrl.RemoveItem(pRow);
        m_texts.RemoveAt(i);
        m_cells.RemoveAt(i);
        m_rows.RemoveAt(i);
        m_paths.RemoveAt(i);
    }
    UpdateUploadButton();
}

void CFTPUploadDlg::OnWalkStarted()
{
    ::EnableWindow(GetDlgItem(IDC_ADD), FALSE);
    ::EnableWindow(GetDlgItem(IDC_REMOVE), FALSE);
}

bool CFTPUploadDlg::StartRow(int i)
{
    // Without a folder each row is passed over, so PollRow is not reached and can rely on
    // m_pFolder.
    if (!m_pFolder)
        return false;
    m_pFolder->Upload(m_paths[i]);
    return true;
}

bool CFTPUploadDlg::PollRow(int i)
{
    ITextElement* pText = m_texts[i];
    CString result;
    int percent = 0;
    // The folder reports on its last command, which is row i's upload because the walk has only
    // one row under way at a time.
    switch (m_pFolder->GetStatus(&result, &percent)) {
    case FTPStatusRunning: {
        CString text;
        text.Format("Uploaded %d%c", percent, '%');
        if (pText)
            pText->SetText(text);
        m_ctrl.RequestLayout();
        return false;
    }
    case FTPStatusDone:
        if (pText)
            pText->SetText("OK");
        break;
    // The row keeps the text it last showed, for example "Uploaded 40%".
    case FTPStatusCancelled:
        break;
    // Takes FTPStatusUnknown and FTPStatusNoPermission as well as a plain failure, so such a row
    // ends instead of being polled for ever.
    default:
        if (pText)
            pText->SetText("Failed");
        break;
    }
    if (IHybridItem* pRow = m_rows[i])
        m_ctrl.EnsureVisible(pRow);
    m_ctrl.RequestLayout();
    return true;
}

void CFTPUploadDlg::OnWalkDone()
{
    // The browser shows the folder again whatever the results.
    if (m_hBrowser)
        ::PostMessageA(m_hBrowser, WM_COMMAND, MAKEWPARAM(ID_FTPB_REFRESH, 0), 0);
}

void CFTPUploadDlg::OnStopped(int)
{
    if (m_pFolder)
        m_pFolder->StopListing();
}
