/*
 * Asks for confirmation, then runs the uninstall on a worker thread that reports back through
 * messages sent to this window. m_pTarget is the record both threads use: its window handle is the
 * worker's route to the dialog, and clearing it silences the reports. The worker's last message
 * sets m_bDone, which lets OK close the dialog and allows the batch to start.
 */
#include "setup/UninstallDlg.h"

#include <objbase.h>
#include <shlobj.h>

#include "core/FileUtils.h"
#include "resources/resource.h"
#include "setup/SelfDeletingBatch.h"
#include "setup/SetupMessages.h"
#include "setup/SetupPage.h"
#include "setup/SetupPaths.h"
#include "setup/Shortcuts.h"
#include "setup/UninstallWork.h"

CUninstallDlg::CUninstallDlg()
    : CDialog(IDD_UNINSTALL), m_pTarget(nullptr), m_hThread(nullptr), m_bComStarted(false), m_bDone(false),
      m_bBatchStarted(false)
{
}

CUninstallDlg::~CUninstallDlg()
{
    // Esc may have ended the dialog while the worker runs: it then sends to no window, and its record stays
    // with it until the process ends.
    if (m_hThread) {
        // A zero timeout only asks whether the thread has already ended; closing the handle
        // afterwards does not stop a running thread.
        if (::WaitForSingleObject(m_hThread, 0) == WAIT_OBJECT_0)
            delete m_pTarget;
        ::CloseHandle(m_hThread);
    } else {
        // Reached when the user declined, with a null record, or when the thread could not be
        // created.
        delete m_pTarget;
    }
}

BOOL CUninstallDlg::OnInitDialog()
{
    CDialog::OnInitDialog();
    m_bComStarted = SUCCEEDED(::CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED));
    CString format, text;
    format.LoadString(IDS_SETUP_UNINSTALL_ASK);
    text.Format(format, kSetupProductName);
    if (::MessageBoxA(m_hWnd, text, kSetupProductName, MB_YESNO | MB_ICONQUESTION) != IDYES) {
        EndCom();
        EndDialog(IDCANCEL);
        return TRUE;
    }
    m_pTarget = new CUninstallTarget;
    m_pTarget->hWnd = m_hWnd;
    m_pTarget->csProgramPath = GetModulePath();
    // Read before the thread starts, because the worker deletes the registry key this folder comes
    // from.
    m_pTarget->csInstallFolder = RegisteredInstallFolder();
    m_hThread = ::CreateThread(nullptr, 0, UninstallThreadProc, m_pTarget, 0, nullptr);
    return TRUE;
}

void CUninstallDlg::DoDataExchange(CDataExchange* pDX)
{
    DDX_Text(pDX, IDC_UNINSTALL_LOG, m_csLog);
}

void CUninstallDlg::EndCom()
{
    if (m_bComStarted) {
        ::CoUninitialize();
        m_bComStarted = false;
    }
}

LRESULT CUninstallDlg::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case MsgUninstallLine:
        // The log makes a round trip: control text into m_csLog, line appended, text back. "A"
        // followed by "B" gives "A\r\nB", with no break before the first line.
        UpdateData(TRUE);
        if (!m_csLog.IsEmpty())
            m_csLog += "\r\n";
        // The text belongs to the worker, which waits inside SendMessage until this handler
        // returns, so the pointer stays valid.
        m_csLog += reinterpret_cast<const char*>(wParam);
        UpdateData(FALSE);
        return 0;
    case MsgSetupWorkDone: {
        m_bDone = true;
        ::EnableWindow(GetDlgItem(IDOK), TRUE);
        CString program = GetModulePath();
        // Reading link targets needs COM on this thread, so this must happen before EndCom. At
        // most one link per folder is removed.
        DeleteShortcut(program, CSIDL_DESKTOP);
        DeleteShortcut(program, CSIDL_STARTUP);
        DeleteShortcut(program, CSIDL_PROGRAMS);
        return 0;
    }
    }
    return CDialog::WindowProc(message, wParam, lParam);
}

void CUninstallDlg::StartBatch()
{
    // The batch removes the running program only from the installation it belongs to, and is started once.
    if (m_bBatchStarted || !m_pTarget || m_pTarget->csInstallFolder.IsEmpty() ||
        !IsSameFolder(GetPathFolder(m_pTarget->csProgramPath), m_pTarget->csInstallFolder))
        return;
    m_bBatchStarted = StartSelfDeletingBatch(m_pTarget->csProgramPath, m_pTarget->csInstallFolder);
}

void CUninstallDlg::OnOK()
{
    if (!m_bDone)
        return;
    EndCom();
    StartBatch();
    EndDialog(IDOK);
}

void CUninstallDlg::OnCancel()
{
    // Closing after completion still starts the batch; closing earlier only detaches the window,
    // and the worker carries on unheard.
    if (m_bDone)
        StartBatch();
    else if (m_pTarget)
        m_pTarget->hWnd = nullptr;
    EndCom();
    EndDialog(IDCANCEL);
}
