// Thread object.
//
// A CWinThread owns one system thread. It is made either from a runtime class (the object is created by
// name, then its thread is started; the class overrides InitInstance/Run/ExitInstance) or around a plain
// worker function. AfxBeginThread does both and returns the object.
//
// Lifetime: with m_bAutoDelete set (the default) the object deletes itself as the very last act of its
// thread, and its destructor closes m_hThread; a caller that must wait for such a thread keeps a handle of
// its own (DuplicateHandle before ResumeThread). With m_bAutoDelete clear the object outlives its thread and
// m_hThread stays valid until the object is deleted by its owner, which must not happen while the thread
// still runs.
//
// Exceptions never leave the thread entry: one that escapes InitInstance/Run/the worker function ends
// the thread with exit code (DWORD)-1.
#pragma once

#include <windows.h>

#include "classlib/Object.h"

class CWnd;

typedef UINT (*AFX_THREADPROC)(LPVOID);

class CWinThread : public CObject
{
    DECLARE_DYNAMIC(CWinThread)

public:
    CWinThread();
    CWinThread(AFX_THREADPROC pfnThreadProc, LPVOID pParam);
    ~CWinThread() override;

    // Starts the thread (suspended with CREATE_SUSPENDED). FALSE when the system refuses or a thread
    // was already created for this object.
    BOOL CreateThread(DWORD dwCreateFlags = 0, UINT nStackSize = 0, LPSECURITY_ATTRIBUTES lpSecurityAttrs = nullptr);

    DWORD ResumeThread();
    DWORD SuspendThread();
    int GetThreadPriority();
    BOOL SetThreadPriority(int nPriority);
    BOOL PostThreadMessage(UINT message, WPARAM wParam, LPARAM lParam);
    operator HANDLE() const { return m_hThread; }

    // Run on the new thread. InitInstance FALSE skips Run and calls ExitInstance. The default Run is a
    // message loop (GetMessage until WM_QUIT, PreTranslateMessage, then translate and dispatch) that
    // returns ExitInstance's result.
    virtual BOOL InitInstance();
    virtual int Run();
    virtual BOOL PreTranslateMessage(MSG* pMsg);
    virtual int ExitInstance();
    // Called at the end of the thread; deletes the object when m_bAutoDelete is set.
    virtual void Delete();

    HANDLE m_hThread;
    DWORD m_nThreadID;
    BOOL m_bAutoDelete;
    CWnd* m_pMainWnd;       // the thread's main window, for threads that run windows

    AFX_THREADPROC m_pfnThreadProc;
    LPVOID m_pThreadParams;

private:
    static unsigned __stdcall ThreadEntry(void* pParam);
};

// Creates an object of the runtime class (which must derive from CWinThread) and starts its thread.
// Null when the class cannot be created or the thread cannot be started (the object is then deleted).
CWinThread* AfxBeginThread(const CRuntimeClass* pThreadClass, int nPriority = THREAD_PRIORITY_NORMAL,
                           UINT nStackSize = 0, DWORD dwCreateFlags = 0,
                           LPSECURITY_ATTRIBUTES lpSecurityAttrs = nullptr);

// Starts a worker thread running pfnThreadProc(pParam). The object deletes itself when the function returns.
CWinThread* AfxBeginThread(AFX_THREADPROC pfnThreadProc, LPVOID pParam, int nPriority = THREAD_PRIORITY_NORMAL,
                           UINT nStackSize = 0, DWORD dwCreateFlags = 0,
                           LPSECURITY_ATTRIBUTES lpSecurityAttrs = nullptr);
