#include "ui/DeleteDownloadsDlg.h"

#include "classlib/MessageBox.h"
#include "engine/DownloadStatus.h"
#include "engine/IDownloadItem.h"
#include "resources/resource.h"
#include "uikit/ColumnSet.h"
#include "uikit/HybridDefs.h"
#include "uikit/HybridElements.h"
#include "uikit/IHybridItem.h"

namespace {

template <class T>
void ReleaseAndClear(T*& p)
{
    if (p)
        p->Release();
    p = nullptr;
}

BOOL IsChecked(ICheckElement* pCheck) { return pCheck && pCheck->GetCheck() ? TRUE : FALSE; }

}  // namespace

CDeleteDownloadsDlg::CDeleteDownloadsDlg(int nTotal, int nFailed, int nFinished, int nScheduled)
    : CCountedDialog(IDD_DELETE_DOWNLOADS), m_nTotal(nTotal), m_nFailed(nFailed), m_nFinished(nFinished),
      m_nScheduled(nScheduled)
{
}

CDeleteDownloadsDlg::~CDeleteDownloadsDlg() { ReleaseElements(); }

void CDeleteDownloadsDlg::ReleaseElements()
{
    ReleaseAndClear(m_pAll);
    ReleaseAndClear(m_pFailed);
    ReleaseAndClear(m_pFinished);
    ReleaseAndClear(m_pScheduled);
    ReleaseAndClear(m_pColumns);
}

BOOL CDeleteDownloadsDlg::OnInitDialog()
{
    CCountedDialog::OnInitDialog();
    m_ctrl.Create(this, IDC_DELDL_LIST);
    m_ctrl.SetSingleSelection(true);
    m_ctrl.SetBackgroundColor(::GetSysColor(COLOR_BTNFACE));
    m_ctrl.SetFocus();

    // A separator, then the icon on the left and the question, a separator and the boxes on the right.
    IHybridItem* pContainer = nullptr;
    PrintMarkup(&m_ctrl, "H(%w%w%r)sC(%h%S){C{sP(%i%S)}C{T(%T)sC(%C%L%R)}}", 50, 100, &m_pColumns, &m_pColumns,
                StylePercentColumns | StyleFixedFirst, ::LoadIconA(nullptr, IDI_EXCLAMATION), StyleTextTop,
                IDS_DELDL_QUESTION, &pContainer, 2, 2);
    if (pContainer && m_nTotal > 1) {
        if (m_nFailed > 0 || m_nFinished > 0 || m_nScheduled > 0)
            AddCheckBox(pContainer, IDS_DELDL_ALL, &m_pAll);
        if (m_nFailed > 0)
            AddCheckBox(pContainer, IDS_STATUS_FAILED, &m_pFailed);
        if (m_nFinished > 0)
            AddCheckBox(pContainer, IDS_STATUS_FINISHED, &m_pFinished);
        if (m_nScheduled > 0)
            AddCheckBox(pContainer, IDS_STATUS_SCHEDULED, &m_pScheduled);
    }
    if (pContainer)
        pContainer->Release();
    FitDialogToHybridCtrl(this, &m_ctrl);
    return FALSE;   // the focus is in the control
}

void CDeleteDownloadsDlg::AddCheckBox(IHybridItem* pContainer, UINT nTextId, ICheckElement** ppCheck)
{
    PrintMarkup(&m_ctrl, "C(%p){x(%T%r)}", &pContainer, static_cast<int>(nTextId), ppCheck);
    if (*ppCheck)
        (*ppCheck)->SetCheck(true);
}

LRESULT CDeleteDownloadsDlg::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == MsgHybridNotify) {
        // Every kind checked means all of them.
        if (m_pAll && m_pFailed && m_pFinished && m_pScheduled && m_pFailed->GetCheck() && m_pFinished->GetCheck() &&
            m_pScheduled->GetCheck() && !m_pAll->GetCheck())
            m_pAll->SetCheck(true);
        return 0;
    }
    return CCountedDialog::WindowProc(message, wParam, lParam);
}

void CDeleteDownloadsDlg::OnOK()
{
    m_bAcceptAll = m_pAll ? IsChecked(m_pAll) : TRUE;
    m_bAcceptFailed = IsChecked(m_pFailed);
    m_bAcceptFinished = IsChecked(m_pFinished);
    m_bAcceptScheduled = IsChecked(m_pScheduled);
    if (!m_bAcceptAll && !m_bAcceptFailed && !m_bAcceptFinished && !m_bAcceptScheduled) {
        AfxMessageBox(IDS_DELDL_NONE_CHECKED, MB_OK | MB_ICONEXCLAMATION);
        return;
    }
    EndDialog(IDOK);
}

void CDeleteDownloadsDlg::OnDestroy()
{
    // The elements die with the control's items; only the flags outlive the window.
    ReleaseElements();
    CCountedDialog::OnDestroy();
}

BOOL CDeleteDownloadsDlg::Accepts(IDownloadItem* pItem) const
{
    if (!pItem)
        return FALSE;
    if (m_bAcceptAll)
        return TRUE;
    if (m_bAcceptFailed && pItem->HasError())
        return TRUE;
    if (m_bAcceptFinished && pItem->IsFinished())
        return TRUE;
    return m_bAcceptScheduled && pItem->GetSuperStatus() == StatusScheduled;
}
