/*
 * Runs a system thread on behalf of an object. A begin function makes the object, and
 * StartThreadObject creates its thread suspended, sets the priority and then lets it run. On the
 * new thread, ThreadEntry either calls the worker function or goes through InitInstance, Run and
 * ExitInstance, and finally calls Delete. Once the thread is released, a self-deleting object may
 * vanish at any moment, so the starting side must not rely on it after that.
 */
#include "classlib/Thread.h"

#include <process.h>

IMPLEMENT_DYNAMIC(CWinThread, CObject)

CWinThread::CWinThread()
    : m_hThread(nullptr), m_nThreadID(0), m_bAutoDelete(TRUE), m_pMainWnd(nullptr),
      m_pfnThreadProc(nullptr), m_pThreadParams(nullptr)
{
}

CWinThread::CWinThread(AFX_THREADPROC pfnThreadProc, LPVOID pParam) : CWinThread()
{
    m_pfnThreadProc = pfnThreadProc;
    m_pThreadParams = pParam;
}

CWinThread::~CWinThread()
{
    if (m_hThread != nullptr)
        ::CloseHandle(m_hThread);
}

BOOL CWinThread::CreateThread(DWORD dwCreateFlags, UINT nStackSize, LPSECURITY_ATTRIBUTES lpSecurityAttrs)
{
    // The handle is not cleared when the thread ends, so one object starts at most one thread
    // successfully.
    if (m_hThread != nullptr)
        return FALSE;
    unsigned id = 0;
    // Always created suspended, so m_hThread and m_nThreadID are set before the thread can end and
    // delete the object.
    uintptr_t h = ::_beginthreadex(lpSecurityAttrs, nStackSize, &CWinThread::ThreadEntry, this,
                                   CREATE_SUSPENDED, &id);
    if (h == 0)
        return FALSE;
    m_hThread = reinterpret_cast<HANDLE>(h);
    m_nThreadID = id;
    // This is the last use of the object here: a short thread may have deleted it before
    // ResumeThread returns.
    if ((dwCreateFlags & CREATE_SUSPENDED) == 0)
        ::ResumeThread(m_hThread);
    return TRUE;
}

DWORD CWinThread::ResumeThread() { return ::ResumeThread(m_hThread); }
DWORD CWinThread::SuspendThread() { return ::SuspendThread(m_hThread); }
int CWinThread::GetThreadPriority() { return ::GetThreadPriority(m_hThread); }
BOOL CWinThread::SetThreadPriority(int nPriority) { return ::SetThreadPriority(m_hThread, nPriority); }

BOOL CWinThread::PostThreadMessage(UINT message, WPARAM wParam, LPARAM lParam)
{
    // Posting fails until the target thread has a message queue, which the system makes when that
    // thread first calls a message or window function.
    return ::PostThreadMessageA(m_nThreadID, message, wParam, lParam);
}

// FALSE by default, so a class that does not override this ends without entering its message loop.
BOOL CWinThread::InitInstance() { return FALSE; }

int CWinThread::Run()
{
    MSG msg;
    for (;;)
    {
        BOOL r = ::GetMessageA(&msg, nullptr, 0, 0);
        // GetMessage returns -1 on an error, so a plain test for non-zero would go on to dispatch
        // an invalid message.
        if (r == 0 || r == -1)
            break;
        if (!PreTranslateMessage(&msg))
        {
            ::TranslateMessage(&msg);
            ::DispatchMessageA(&msg);
        }
    }
    return ExitInstance();
}

BOOL CWinThread::PreTranslateMessage(MSG*) { return FALSE; }
int CWinThread::ExitInstance() { return 0; }

void CWinThread::Delete()
{
    if (m_bAutoDelete)
        delete this;
}

unsigned __stdcall CWinThread::ThreadEntry(void* pParam)
{
    CWinThread* pThread = static_cast<CWinThread*>(pParam);
    unsigned result = (unsigned)-1;
    try
    {
        if (pThread->m_pfnThreadProc != nullptr)
            result = pThread->m_pfnThreadProc(pThread->m_pThreadParams);
        else if (pThread->InitInstance())
            result = (unsigned)pThread->Run();
        else
            result = (unsigned)pThread->ExitInstance();
    }
    catch (...)
    {
        result = (unsigned)-1;
    }
    try
    {
        pThread->Delete();
    }
    catch (...)
    {
    }
    // The result is a local copy because pThread may already be deleted here.
    return result;
}

static CWinThread* StartThreadObject(CWinThread* pThread, int nPriority, UINT nStackSize, DWORD dwCreateFlags,
                                     LPSECURITY_ATTRIBUTES lpSecurityAttrs)
{
    // Suspension is forced so that the priority is set before any of the thread's code runs.
    if (!pThread->CreateThread(dwCreateFlags | CREATE_SUSPENDED, nStackSize, lpSecurityAttrs))
    {
        // No thread exists to call Delete, so the object is freed here whatever m_bAutoDelete
        // says.
        delete pThread;
        return nullptr;
    }
    pThread->SetThreadPriority(nPriority);
    // Tests the caller's own flags, not the forced one: with 0 the thread starts now, with
    // CREATE_SUSPENDED the caller must resume it.
    if ((dwCreateFlags & CREATE_SUSPENDED) == 0)
        pThread->ResumeThread();
    return pThread;
}

CWinThread* AfxBeginThread(const CRuntimeClass* pThreadClass, int nPriority, UINT nStackSize, DWORD dwCreateFlags,
                           LPSECURITY_ATTRIBUTES lpSecurityAttrs)
{
    // This check is what makes the static_cast below valid.
    if (pThreadClass == nullptr || !pThreadClass->IsDerivedFrom(RUNTIME_CLASS(CWinThread)))
        return nullptr;
    CObject* pObject = pThreadClass->CreateObject();
    if (pObject == nullptr)
        return nullptr;
    return StartThreadObject(static_cast<CWinThread*>(pObject), nPriority, nStackSize, dwCreateFlags,
                             lpSecurityAttrs);
}

CWinThread* AfxBeginThread(AFX_THREADPROC pfnThreadProc, LPVOID pParam, int nPriority, UINT nStackSize,
                           DWORD dwCreateFlags, LPSECURITY_ATTRIBUTES lpSecurityAttrs)
{
    if (pfnThreadProc == nullptr)
        return nullptr;
    CWinThread* pThread = new (std::nothrow) CWinThread(pfnThreadProc, pParam);
    if (pThread == nullptr)
        return nullptr;
    return StartThreadObject(pThread, nPriority, nStackSize, dwCreateFlags, lpSecurityAttrs);
}
