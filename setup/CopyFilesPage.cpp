/*
 * Runs the copy on a worker thread and turns the worker's messages into bar positions and page
 * changes. OnShow posts MsgDeferredInit, StartCopy then makes the context and the thread, and
 * MsgSetupWorkDone leads to OnCopyDone, which frees both and picks the next page. OnCopyDone waits
 * for the thread before it deletes the context, because the worker uses it until it ends.
 */
#include "setup/CopyFilesPage.h"

#include <commctrl.h>

#include "resources/resource.h"
#include "setup/CopyContext.h"
#include "setup/CopyFolderTree.h"
#include "setup/SetupMessages.h"
#include "setup/SetupWizard.h"

CCopyFilesPage::CCopyFilesPage(CSetupWizard* pWizard)
    : CSetupPage(IDD_SETUP_COPY, pWizard), m_pContext(nullptr), m_hThread(nullptr)
{
}

CCopyFilesPage::~CCopyFilesPage()
{
    if (m_pContext) {
        // Abort also sets the event, so a paused worker wakes up and sees the flag.
        m_pContext->Abort();
        m_pContext->hWnd = nullptr;
    }
    if (m_hThread) {
        ::WaitForSingleObject(m_hThread, 30000);
        ::CloseHandle(m_hThread);
    }
    delete m_pContext;
}

bool CCopyFilesPage::OnShow()
{
    m_pWizard->ShowCancel(false);
    m_pWizard->ShowBack(false);
    // The worker's posted progress keeps the queue busy, and a busy queue gets no paint messages: the page
    // is drawn now and its bars and name whenever they change.
    ::RedrawWindow(m_pWizard->m_hWnd, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN | RDW_UPDATENOW);
    PostMessage(MsgDeferredInit);
    return true;
}

void CCopyFilesPage::StartCopy()
{
    // A context exists while a copy is under way, so a second start message is ignored. OnCopyDone
    // clears it, and the page can copy again when it is shown again.
    if (m_pContext)
        return;
    const ULONGLONG required = m_pWizard->GetRequiredSize();
    m_pContext = new CCopyContext(m_hWnd, m_pWizard->GetInstallFolder());
    // Must be set before the thread starts: the worker scales its messages with it, and they have
    // to match the bar's range.
    m_pContext->nShift = SizeShiftFor(required);
    ::SendMessageA(GetDlgItem(IDC_SETUP_TOTAL_BAR), PBM_SETRANGE32, 0,
                   static_cast<LPARAM>(required >> m_pContext->nShift));
    ::SendMessageA(GetDlgItem(IDC_SETUP_TOTAL_BAR), PBM_SETPOS, 0, 0);
    m_hThread = ::CreateThread(nullptr, 0, CopyThreadProc, m_pContext, 0, nullptr);
    if (!m_hThread)
        OnCopyDone(false);
}

bool CCopyFilesPage::OnNext()
{
    if (!m_pContext || !m_hThread)
        return false;
    m_pContext->Pause();
    if (Ask("Are you sure you want to abort the file copy process?", MB_YESNO | MB_ICONQUESTION) != IDYES) {
        m_pContext->Resume();
        return false;
    }
    m_pContext->Abort();
    WaitForWorker();
    // The page stays even after an abort. The worker's posted MsgSetupWorkDone is still in the
    // queue and changes the page through OnCopyDone.
    return false;
}

void CCopyFilesPage::WaitForWorker()
{
    // A plain wait would deadlock: the worker may be inside SendMessage for MsgCopyNewFile, which
    // this thread has to answer. Peeking for sent messages delivers them and leaves posted ones
    // queued.
    while (m_hThread && ::MsgWaitForMultipleObjects(1, &m_hThread, FALSE, INFINITE, QS_SENDMESSAGE) != WAIT_OBJECT_0) {
        MSG msg;
        ::PeekMessageA(&msg, nullptr, 0, 0, PM_NOREMOVE | PM_QS_SENDMESSAGE);
    }
}

void CCopyFilesPage::OnCopyDone(bool bSuccess)
{
    if (m_hThread) {
        ::WaitForSingleObject(m_hThread, INFINITE);
        ::CloseHandle(m_hThread);
        m_hThread = nullptr;
    }
    // Copied before the context goes. It can differ from the folder the user chose, as a later
    // attempt goes into a subfolder such as "Bin1".
    CString target = m_pContext ? m_pContext->csTarget : m_pWizard->GetInstallFolder();
    delete m_pContext;
    m_pContext = nullptr;
    m_pWizard->SetInstallFolder(target);
    if (!bSuccess) {
        // Shown here rather than from the worker, so that the messages belong to the wizard's thread.
        CString text;
        text.LoadString(IDS_SETUP_COPY_FAILED);
        Ask(text, MB_OK | MB_ICONSTOP);
        text.LoadString(IDS_SETUP_REBOOT_RETRY);
        Ask(text, MB_OK | MB_ICONSTOP);
        m_pWizard->Cancel();
        // If the wizard is still running after Cancel, the user is taken back to the options page.
        if (m_pWizard->IsEnded())
            return;
    }
    m_pWizard->ShowPage(bSuccess ? CSetupWizard::PageFinish : CSetupWizard::PageOptions);
}

LRESULT CCopyFilesPage::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case MsgDeferredInit:
        StartCopy();
        return 0;
    case MsgCopyNewFile:
        ::SendMessageA(GetDlgItem(IDC_SETUP_FILE_BAR), PBM_SETRANGE32, 0, static_cast<LPARAM>(wParam));
        ::SendMessageA(GetDlgItem(IDC_SETUP_FILE_BAR), PBM_SETPOS, 0, 0);
        // The name belongs to the worker. It stays valid here because the message is sent, not
        // posted, so the worker waits until this returns.
        SetDlgItemText(IDC_SETUP_FILE_NAME, reinterpret_cast<const char*>(lParam));
        ::UpdateWindow(GetDlgItem(IDC_SETUP_FILE_NAME));
        ::UpdateWindow(GetDlgItem(IDC_SETUP_FILE_BAR));
        return 0;
    // wParam is the position within the file and lParam that of the whole attempt, both already
    // shifted.
    case MsgCopyProgress:
        if (m_pContext)
            m_pContext->ProgressTaken();
        ::SendMessageA(GetDlgItem(IDC_SETUP_TOTAL_BAR), PBM_SETPOS, static_cast<WPARAM>(lParam), 0);
        ::SendMessageA(GetDlgItem(IDC_SETUP_FILE_BAR), PBM_SETPOS, wParam, 0);
        ::UpdateWindow(GetDlgItem(IDC_SETUP_TOTAL_BAR));
        ::UpdateWindow(GetDlgItem(IDC_SETUP_FILE_BAR));
        return 0;
    case MsgSetupWorkDone:
        OnCopyDone(wParam != 0);
        return 0;
    }
    return CSetupPage::WindowProc(message, wParam, lParam);
}
