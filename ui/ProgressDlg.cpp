/*
 * Shows a progress window on a thread of its own, so it can repaint while the caller is busy.
 * OpenProgressWindow starts the thread and waits for the window; text, range and position then
 * cross over as sent messages, which WindowProc passes to the two elements. Both threads meet in
 * g_current: the new thread stores its dialog there, and CloseProgressWindow clears it before
 * posting WM_CLOSE, which OnClose obeys only then.
 */
#include "ui/ProgressDlg.h"

#include <atomic>

#include "resources/resource.h"
#include "uikit/HybridDefs.h"
#include "uikit/HybridElements.h"

namespace {

std::atomic<CProgressDlg*> g_current{nullptr};
// How long OpenProgressWindow waits for the window to come up.
const DWORD kOpenWaitMs = 10000;

HWND CurrentWindow()
{
    CProgressDlg* pDlg = g_current.load();
    return pDlg ? pDlg->GetSafeHwnd() : nullptr;
}

}  // namespace

IMPLEMENT_DYNCREATE(CProgressThread, CWinThread)

BOOL CProgressThread::InitInstance()
{
    CProgressDlg dlg;
    // Stored before DoModal, which returns only when the dialog has ended, so the waiting caller
    // can see the window handle as soon as there is one.
    g_current.store(&dlg);
    dlg.DoModal();
    return FALSE;   // the thread ends
}

HWND GetProgressWindow()
{
    HWND hWnd = CurrentWindow();
    return hWnd && ::IsWindow(hWnd) ? hWnd : nullptr;
}

BOOL OpenProgressWindow(int nRange, const char* pszText)
{
    CloseProgressWindow();
    // Started suspended so that the handle can be duplicated before the thread runs. The duplicate
    // stays valid for the wait below even if the thread ends at once.
    CWinThread* pThread = AfxBeginThread(RUNTIME_CLASS(CProgressThread), THREAD_PRIORITY_NORMAL, 0, CREATE_SUSPENDED);
    if (!pThread)
        return FALSE;
    HANDLE hThread = nullptr;
    ::DuplicateHandle(::GetCurrentProcess(), pThread->m_hThread, ::GetCurrentProcess(), &hThread, SYNCHRONIZE, FALSE, 0);
    pThread->ResumeThread();

    // Wait for the window, but not beyond the bound nor past the end of its thread.
    HWND hWnd = nullptr;
    DWORD start = ::GetTickCount();
    for (;;) {
        hWnd = CurrentWindow();
        if (hWnd && ::IsWindow(hWnd))
            break;
        // The unsigned difference stays right when the tick count wraps: from 0xFFFFFF00 to
        // 0x00000100 it is 0x200, or 512 ms.
        if (::GetTickCount() - start > kOpenWaitMs || (hThread && ::WaitForSingleObject(hThread, 0) == WAIT_OBJECT_0)) {
            hWnd = nullptr;
            break;
        }
        ::Sleep(1);
    }
    if (hThread)
        ::CloseHandle(hThread);
    if (!hWnd)
        return FALSE;
    // Sent, not posted, so the caller's text is still there while the dialog's thread reads it.
    if (pszText)
        ::SendMessageA(hWnd, MsgProgressSetText, reinterpret_cast<WPARAM>(pszText), 0);
    ::SendMessageA(hWnd, MsgProgressSetRange, static_cast<WPARAM>(nRange), 0);
    return TRUE;
}

void SetProgressWindowPos(int nPos)
{
    if (HWND hWnd = CurrentWindow())
        ::SendMessageA(hWnd, MsgProgressSetPos, static_cast<WPARAM>(nPos), 0);
}

void CloseProgressWindow()
{
    // Read first, because the handle can be reached only through g_current, which the next step
    // clears.
    HWND hWnd = CurrentWindow();
    g_current.store(nullptr);
    if (hWnd)
        ::PostMessageA(hWnd, WM_CLOSE, 0, 0);
}

CProgressDlg::CProgressDlg() : CDialog(IDD_PROGRESS), m_pText(nullptr), m_pProgress(nullptr) {}

CProgressDlg::~CProgressDlg()
{
    // A window that ends while it is still the current one must not stay reachable.
    CProgressDlg* self = this;
    // Clears the pointer only if it still names this dialog. A plain store could drop a newer
    // dialog that has taken its place.
    g_current.compare_exchange_strong(self, nullptr);
}

BOOL CProgressDlg::OnInitDialog()
{
    CDialog::OnInitDialog();
    m_ctrl.Create(this, IDC_PROGRESS_TEXT);
    PrintMarkup(&m_ctrl, "C(%L%R){sT(%s%r)sp(%r)s}", 5, 5, 2, &m_pText, &m_pProgress);
    // Posted, so Layout runs from the message loop after the initialisation has returned.
    PostMessage(MsgProgressLayout);
    return TRUE;
}

void CProgressDlg::OnDestroy()
{
    if (m_pText)
        m_pText->Release();
    if (m_pProgress)
        m_pProgress->Release();
    // Null makes WindowProc ignore any text, range or position message that still arrives.
    m_pText = nullptr;
    m_pProgress = nullptr;
    CDialog::OnDestroy();
}

void CProgressDlg::OnClose()
{
    // Only the close that CloseProgressWindow posts (after it let go of the window) ends it; a close asked
    // for while the window is still current (Alt+F4) would leave the caller a window that is gone.
    if (g_current.load() != this)
        EndDialog(IDCANCEL);
}

// Works in two passes, since the content height may depend on the width: the control first gets
// the full width, then its measured height. It sits 3 pixels from the top and h + 6 leaves 3
// below, so a content height of 40 gives a client height of 46. AdjustWindowRectEx adds the
// caption and borders, and the window keeps its width.
void CProgressDlg::Layout()
{
    RECT rc;
    GetClientRect(&rc);
    m_ctrl.SetWindowPos(nullptr, 0, 0, rc.right, 0, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    m_ctrl.RecalcLayout();
    const int h = m_ctrl.GetContentHeight();
    m_ctrl.SetWindowPos(nullptr, 0, 3, rc.right, h, SWP_NOZORDER | SWP_NOACTIVATE);
    RECT rcWindow;
    GetWindowRect(&rcWindow);
    RECT rcFrame = {0, 0, rc.right, h + 6};
    ::AdjustWindowRectEx(&rcFrame, GetStyle(), FALSE, GetExStyle());
    SetWindowPos(nullptr, 0, 0, rcWindow.right - rcWindow.left, rcFrame.bottom - rcFrame.top,
                 SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
}

LRESULT CProgressDlg::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case MsgProgressSetText:
        if (m_pText) {
            m_pText->SetText(reinterpret_cast<const char*>(wParam));
            m_ctrl.InvalidateAll(FALSE);
        }
        return 0;
    case MsgProgressSetRange:
        if (m_pProgress) {
            m_pProgress->SetTotal(static_cast<unsigned long long>(wParam));
            m_ctrl.InvalidateAll(FALSE);
        }
        return 0;
    case MsgProgressSetPos:
        if (m_pProgress) {
            m_pProgress->SetPos(static_cast<unsigned long long>(wParam));
            m_ctrl.InvalidateAll(FALSE);
        }
        return 0;
    case MsgProgressLayout:
        Layout();
        return 0;
    default:
        return CDialog::WindowProc(message, wParam, lParam);
    }
}
