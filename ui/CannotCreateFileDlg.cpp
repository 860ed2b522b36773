#include "ui/CannotCreateFileDlg.h"

#include "resources/resource.h"
#include "ui/PromptQueue.h"

CCannotCreateFileDlg::CCannotCreateFileDlg(CPromptQueue* queue, CPromptRequest* request)
    : CTimedPromptDlg(IDD_CANNOT_CREATE_FILE, queue, request)
{
}

BOOL CCannotCreateFileDlg::OnInitDialog()
{
    BOOL result = CTimedPromptDlg::OnInitDialog();
    if (!InitFilePrompt() || !result)
        return result;
    ::SetFocus(GetDlgItem(IDC_PROMPT_RETRY));
    return FALSE;
}

BOOL CCannotCreateFileDlg::OnCommand(WPARAM wParam, LPARAM lParam)
{
    if (HIWORD(wParam) != BN_CLICKED)
        return CTimedPromptDlg::OnCommand(wParam, lParam);
    switch (LOWORD(wParam)) {
    case IDC_PROMPT_RETRY:
        if (m_pRequest && m_pRequest->m_pDownload)
            m_pRequest->m_pDownload->Start(FALSE);
        EndDialog(IDC_PROMPT_RETRY);
        return TRUE;
    case IDC_PROMPT_RENAME:
        if (RenameDownload())
            EndDialog(IDC_PROMPT_RETRY);
        return TRUE;
    default:
        return CTimedPromptDlg::OnCommand(wParam, lParam);
    }
}
