/*
 * Edits a site and a format through two strings that sit between the controls and an engine
 * object. The constructor fills them from the engine, UpdateData moves them to and from the
 * controls, and OnOK writes them into that engine or a new one. That object is kept in m_pResult,
 * from which GetResult hands out further references.
 */
#include "search/SearchEngineDlg.h"

#include "classlib/MessageBox.h"
#include "resources/resource.h"
#include "search/SearchEngineInfo.h"
#include "search/SearchFormatDlg.h"

CSearchEngineDlg::CSearchEngineDlg(CSearchEngineInfo* pEngine) : CCountedDialog(IDD_SEARCH_ENGINE), m_pEngine(pEngine)
{
    if (m_pEngine) {
        m_pEngine->AddRef();
        m_csSite = m_pEngine->GetTitle();
        m_csFormat = m_pEngine->GetFormat();
    }
}

CSearchEngineDlg::~CSearchEngineDlg()
{
    if (m_pResult)
        m_pResult->Release();
    if (m_pEngine)
        m_pEngine->Release();
}

BOOL CSearchEngineDlg::GetResult(CSearchEngineInfo** out)
{
    if (!out)
        return FALSE;
    *out = m_pResult;
    if (!m_pResult)
        return FALSE;
    m_pResult->AddRef();
    return TRUE;
}

void CSearchEngineDlg::DoDataExchange(CDataExchange* pDX)
{
    DDX_Text(pDX, IDC_SEARCHENGINE_SITE, m_csSite);
    DDX_Text(pDX, IDC_SEARCHENGINE_FORMAT, m_csFormat);
}

BOOL CSearchEngineDlg::OnInitDialog()
{
    CCountedDialog::OnInitDialog();
    SetDlgItemText(IDC_SEARCHENGINE_PLACEHOLDER, kSearchTextPlaceholder);
    return TRUE;
}

BOOL CSearchEngineDlg::OnCommand(WPARAM wParam, LPARAM lParam)
{
    if (LOWORD(wParam) == IDC_SEARCHENGINE_DETERMINE && HIWORD(wParam) == BN_CLICKED) {
        DetermineFormat();
        return TRUE;
    }
    return CCountedDialog::OnCommand(wParam, lParam);
}

void CSearchEngineDlg::DetermineFormat()
{
    // Picks up the site as typed, not the one the dialog opened with.
    if (!UpdateData(TRUE))
        return;
    if (m_csSite.IsEmpty()) {
        AfxMessageBox("Please enter the searching engine site.", MB_OK | MB_ICONEXCLAMATION);
        ::SetFocus(GetDlgItem(IDC_SEARCHENGINE_SITE));
        return;
    }
    CSearchFormatDlg dlg(m_csSite);
    // Only the control receives the found format; m_csFormat follows at the UpdateData in OnOK.
    if (dlg.DoModal() == IDOK)
        SetDlgItemText(IDC_SEARCHENGINE_FORMAT, dlg.GetFormat());
}

void CSearchEngineDlg::OnOK()
{
    if (!UpdateData(TRUE))
        return;
    if (m_csSite.IsEmpty() || m_csFormat.IsEmpty()) {
        AfxMessageBox("Site name and format cannot be empty", MB_OK | MB_ICONEXCLAMATION);
        return;
    }
    // m_pEngine holds its own reference, so dropping an earlier result cannot destroy the engine
    // being edited.
    if (m_pResult)
        m_pResult->Release();
    if (m_pEngine) {
        // The edits go into the caller's own object, so its other holders see them without being
        // told.
        m_pEngine->SetTitle(m_csSite);
        m_pEngine->SetFormat(m_csFormat);
        m_pResult = m_pEngine;
        m_pResult->AddRef();
    } else {
        // The new object's first count belongs to m_pResult, so no AddRef follows.
        m_pResult = new CSearchEngineInfo(m_csSite, m_csFormat);
    }
    EndDialog(IDOK);
}
