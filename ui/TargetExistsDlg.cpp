/*
 * Asks what to do when a download's target file exists: OK overwrites through the request's
 * download, renaming uses RenameDownload, and the countdown and Cancel come from the timed base
 * dialog.
 */
#include "ui/TargetExistsDlg.h"

#include "core/Settings.h"
#include "resources/resource.h"
#include "ui/PromptQueue.h"

CTargetExistsDlg::CTargetExistsDlg(CPromptQueue* queue, CPromptRequest* request)
    : CTimedPromptDlg(IDD_TARGET_EXISTS, queue, request), m_nAlwaysOverwrite(0)
{
}

void CTargetExistsDlg::DoDataExchange(CDataExchange* pDX) { DDX_Check(pDX, IDC_EXISTS_ALWAYS, m_nAlwaysOverwrite); }

BOOL CTargetExistsDlg::OnInitDialog()
{
    BOOL result = CTimedPromptDlg::OnInitDialog();
    // Without a download InitFilePrompt has already ended the dialog.
    if (!InitFilePrompt() || !result)
        return result;
    ::SetFocus(GetDlgItem(IDOK));
    // FALSE keeps the dialog manager from moving the focus set here.
    return FALSE;
}

void CTargetExistsDlg::OnOK()
{
    if (!UpdateData(TRUE))
        return;
    if (m_nAlwaysOverwrite)
        SetOverwriteAlways(TRUE);
    if (m_pRequest && m_pRequest->m_pDownload)
        m_pRequest->m_pDownload->Overwrite();
    EndDialog(IDOK);
}

BOOL CTargetExistsDlg::OnCommand(WPARAM wParam, LPARAM lParam)
{
    if (LOWORD(wParam) == IDC_PROMPT_RENAME && HIWORD(wParam) == BN_CLICKED) {
        // An abandoned rename leaves the dialog open.
        if (RenameDownload())
            EndDialog(IDOK);
        return TRUE;
    }
    return CTimedPromptDlg::OnCommand(wParam, lParam);
}
