/*
 * Base of prompts that close by themselves: a timer counts down in the caption, and at zero the
 * whole prompt queue is cancelled. Derived dialogs call InitFilePrompt once OnInitDialog has run,
 * and RenameDownload for their rename button. Cancel runs the default action of this one request,
 * while cancelling all goes to the queue.
 */
#include "ui/TimedPromptDlg.h"

#include "resources/resource.h"
#include "ui/PromptQueue.h"

namespace {
// While this is null the rename button is disabled and RenameDownload returns FALSE.
CTimedPromptDlg::EnterFileNameFn g_pfnEnterFileName = nullptr;
UINT g_nTickInterval = 1000;
}

void CTimedPromptDlg::SetTickInterval(UINT ms) { g_nTickInterval = ms; }

void CTimedPromptDlg::SetEnterFileName(EnterFileNameFn fn) { g_pfnEnterFileName = fn; }

CTimedPromptDlg::CTimedPromptDlg(UINT nIDTemplate, CPromptQueue* queue, CPromptRequest* request)
    : CDialog(nIDTemplate, nullptr), m_pQueue(queue), m_pRequest(request), m_nCountdown(60),
      m_bCountdownActive(TRUE)
{
}

BOOL CTimedPromptDlg::OnInitDialog()
{
    BOOL result = CDialog::OnInitDialog();
    // Saved before Tick changes the caption, and put back by StopCountdown.
    m_csPlainCaption = GetWindowText();
    if (m_bCountdownActive) {
        SetTimer(CountdownTimerId, g_nTickInterval);
        Tick();
    }
    if (!g_pfnEnterFileName && GetDlgItem(IDC_PROMPT_RENAME))
        ::EnableWindow(GetDlgItem(IDC_PROMPT_RENAME), FALSE);
    return result;
}

void CTimedPromptDlg::OnTimer(UINT_PTR nIDEvent)
{
    if (nIDEvent == CountdownTimerId && m_bCountdownActive && m_nCountdown > 0)
        Tick();
    else
        CDialog::OnTimer(nIDEvent);
}

void CTimedPromptDlg::Tick()
{
    CString format;
    format.LoadString(IDS_PROMPT_SECONDS_TO_CLOSE);
    // Starts from the plain caption each time, so the counts do not pile up.
    CString caption = m_csPlainCaption;
    caption.AppendFormat(format, m_nCountdown);
    SetWindowText(caption);
    // The first tick shows 60 at once; the one that shows 1 reaches 0 and closes the dialog, 59
    // intervals after opening.
    if (--m_nCountdown == 0) {
        m_bCountdownActive = FALSE;
        KillTimer(CountdownTimerId);
        OnTimeout();
    }
}

void CTimedPromptDlg::StopCountdown()
{
    if (!m_bCountdownActive)
        return;
    m_bCountdownActive = FALSE;
    // Without a window there is no timer yet, and the cleared flag keeps OnInitDialog from
    // starting one.
    if (m_hWnd) {
        KillTimer(CountdownTimerId);
        SetWindowText(m_csPlainCaption);
    }
}

void CTimedPromptDlg::OnTimeout() { CancelAll(); }

void CTimedPromptDlg::CancelAll()
{
    if (m_pQueue)
        m_pQueue->CancelAll();
    EndDialog(IDCANCEL);
}

void CTimedPromptDlg::OnCancel()
{
    if (m_pRequest)
        m_pRequest->RunDefaultAction();
    EndDialog(IDCANCEL);
}

BOOL CTimedPromptDlg::OnCommand(WPARAM wParam, LPARAM lParam)
{
    if (LOWORD(wParam) == IDC_PROMPT_CANCEL_ALL && HIWORD(wParam) == BN_CLICKED) {
        CancelAll();
        return TRUE;
    }
    return CDialog::OnCommand(wParam, lParam);
}

BOOL CTimedPromptDlg::InitFilePrompt()
{
    IDownloadItem* download = m_pRequest ? m_pRequest->m_pDownload : nullptr;
    if (!download) {
        // With no download there is nothing to ask, so the dialog ends; callers must stop on
        // FALSE.
        OnCancel();
        return FALSE;
    }
    ::SendDlgItemMessageA(m_hWnd, IDC_PROMPT_ICON, STM_SETICON,
                          reinterpret_cast<WPARAM>(::LoadIconA(nullptr, IDI_QUESTION)), 0);
    SetDlgItemText(IDC_PROMPT_PATH, download->GetLocalPath());
    return TRUE;
}

BOOL CTimedPromptDlg::RenameDownload()
{
    // Stopped first, or the countdown could close this dialog while the user is still typing a
    // name.
    StopCountdown();
    IDownloadItem* download = m_pRequest ? m_pRequest->m_pDownload : nullptr;
    if (!download || !g_pfnEnterFileName)
        return FALSE;
    CString name = download->GetFileName();
    if (!g_pfnEnterFileName(name))
        return FALSE;
    download->SetFileName(name);
    download->Start(FALSE);
    return TRUE;
}
