/*
 * Runs one operation on a browser node from a dialog with a name field. OnOK checks the name and
 * calls StartOperation, then a timer polls the node's GetStatus until the operation has ended, and
 * Finish leaves the dialog open with the outcome. m_bWorking holds during the polling and m_bOver
 * after it; either one blocks OnOK, so a dialog starts one operation at most.
 */
#include <winsock2.h>
#include <windows.h>

#include "ftpbrowser/FTPNodeOperationDlg.h"

#include "classlib/MessageBox.h"
#include "ftpbrowser/BrowserNames.h"
#include "ftpbrowser/FTPBrowserDlg.h"
#include "ftpbrowser/IFTPEngine.h"
#include "resources/resource.h"

CFTPNodeOperationDlg::CFTPNodeOperationDlg(UINT nIDTemplate, UINT nIDNameEdit, IBrowserNode* pNode, HWND hBrowser)
    : CDialog(nIDTemplate, nullptr), m_pNode(pNode), m_hBrowser(hBrowser), m_nIDNameEdit(nIDNameEdit),
      m_bWorking(false), m_bOver(false), m_nTick(0)
{
    // The dialog's own reference keeps the node valid for polling, even if others let it go
    // meanwhile.
    if (m_pNode)
        m_pNode->AddRef();
}

CFTPNodeOperationDlg::~CFTPNodeOperationDlg()
{
    if (m_pNode)
        m_pNode->Release();
}

void CFTPNodeOperationDlg::OnOK()
{
    if (m_bWorking || m_bOver)
        return;
    CString name;
    HWND hEdit = GetDlgItem(m_nIDNameEdit);
    // The length leaves out the terminating zero, hence the + 1 for the buffer.
    int length = ::GetWindowTextLengthA(hEdit);
    if (length > 0) {
        ::GetWindowTextA(hEdit, name.GetBuffer(length + 1), length + 1);
        name.ReleaseBuffer();
    }
    if (!IsValidBrowserName(name)) {
        AfxMessageBox(IDS_FILENAME_BAD_CHARS, MB_OK | MB_ICONEXCLAMATION);
        return;
    }
    if (!m_pNode)
        return;
    StartOperation(name);
    m_bWorking = true;
    m_nTick = 0;
    ::EnableWindow(GetDlgItem(IDOK), FALSE);
    SetTimer(TimerPoll, PollPeriodMs);
}

void CFTPNodeOperationDlg::SetStatus(const char* pszText) { SetDlgItemText(IDC_STATUS_TEXT, pszText); }

void CFTPNodeOperationDlg::OnTimer(UINT_PTR nIDEvent)
{
    // KillTimer does not remove a timer message already in the queue, so one may still arrive
    // after Finish; m_bWorking stops it here.
    if (nIDEvent != TimerPoll || !m_bWorking) {
        CDialog::OnTimer(nIDEvent);
        return;
    }
    CString result;
    int status = m_pNode->GetStatus(&result, nullptr);
    switch (status) {
    case FTPStatusRunning:
        SetStatus(RunningText());
        break;
    case FTPStatusDone:
        SetStatus(SucceededText());
        OnSucceeded();
        Finish();
        break;
    // The status text keeps its last wording after a cancel.
    case FTPStatusCancelled:
        Finish();
        break;
    // Takes failed, no permission and unknown alike. A result of "550" shows as "Failed (550)".
    default: {
        CString text;
        if (result.IsEmpty())
            text = FailedText();
        else
            text.Format("Failed (%s)", result.GetString());
        SetStatus(text);
        Finish();
        break;
    }
    }
    // Tested again because Finish may have run above, and the final text must not be hidden by
    // another blink.
    if (m_bWorking) {
        // The status text blinks while the work runs.
        ++m_nTick;
        ::ShowWindow(GetDlgItem(IDC_STATUS_TEXT), (m_nTick % 2) ? SW_SHOW : SW_HIDE);
    }
}

void CFTPNodeOperationDlg::Finish()
{
    // The last blink may have hidden the status text, so it is shown again below.
    m_bWorking = false;
    m_bOver = true;
    KillTimer(TimerPoll);
    SetDlgItemText(IDCANCEL, "Close");
    ::ShowWindow(GetDlgItem(IDC_STATUS_TEXT), SW_SHOW);
}

void CFTPNodeOperationDlg::TellBrowser(IBrowserFolder* pFolder)
{
    if (!m_hBrowser)
        return;
    // Posted messages keep their order, so the browser handles the selection before the refresh.
    if (pFolder)
        ::PostMessageA(m_hBrowser, CFTPBrowserDlg::MsgSelectFolder, reinterpret_cast<WPARAM>(pFolder), 0);
    ::PostMessageA(m_hBrowser, WM_COMMAND, MAKEWPARAM(ID_FTPB_REFRESH, 0), 0);
}
