// CFTPEngine: the FTP browser's engine thread. It runs the browser's FTP commands (FTPCommand.h) one at a time
// over one FTP session (FTPSession.h): commands wait in a queue (a listing goes to the front), run, and stay
// in the finished list with their status until the engine is destroyed.
//
// Threads: QueueCommand, CancelCommand and GetCommandStatus come from the interface thread; the command
// arrays change only on the engine thread, under the engine's lock, which GetCommandStatus takes to read.
// The session lives on the engine thread (commands 701-705, the 100 ms and 1000 ms timers, socket events).
#pragma once

#include <windows.h>

#include "classlib/Collections.h"
#include "classlib/Sync.h"
#include "core/Engine.h"
#include "ftpbrowser/FTPCommand.h"
#include "ftpbrowser/IFTPEngine.h"

class CFTPSession;

class CFTPEngine : public CEngine, public IFTPEngine, public IFTPLogSink
{
    DECLARE_DYNCREATE(CFTPEngine)

public:
    CFTPEngine();
    ~CFTPEngine() override;

    // IUnknown: IUnknown and IEngine give the engine face; IFTPEngine and IFTPLogSink their own. One count.
    STDMETHODIMP QueryInterface(REFIID riid, void** ppv) override;
    STDMETHODIMP_(ULONG) AddRef() override { return CEngine::AddRef(); }
    STDMETHODIMP_(ULONG) Release() override { return CEngine::Release(); }

    // IFTPEngine (see IFTPEngine.h)
    int STDMETHODCALLTYPE QueueCommand(CFTPCommand* pCommand) override;
    void STDMETHODCALLTYPE CancelCommand(int nId) override;
    int STDMETHODCALLTYPE GetCommandStatus(int nId, CString* pResult, int* pPercent) override;
    void STDMETHODCALLTYPE OnCommandDone(CFTPCommand* pCommand) override;

    // IFTPLogSink: the engine's own sink writes nothing.
    void STDMETHODCALLTYPE WriteLog(const char* pszText, int nType) override;

protected:
    void OnStart() override;
    void OnStop() override;
    void OnCommand(int nType, void* pObject, DWORD dwParam) override;
    void OnDiscardCommand(int nType, void* pObject, DWORD dwParam) override;
    void OnTimer(CEngineTimer* pTimer) override;

private:
    void EnsureSession();
    void StartNextCommand();
    void MoveToFinished(CFTPCommand* pCommand);
    static int FindById(const CArray<CFTPCommand*>& commands, int nId);
    static int FindCommand(const CArray<CFTPCommand*>& commands, const CFTPCommand* pCommand);

    CFTPSession* m_pSession;                 // counted; created on first need, engine thread
    CArray<CFTPCommand*> m_waiting;          // not owned
    CArray<CFTPCommand*> m_running;          // not owned
    CArray<CFTPCommand*> m_finished;         // owned
    int m_nLastId;
    CCriticalSection m_lock;                 // guards the three arrays
    CEngineTimer* m_pStepTimer;              // 100 ms
    CEngineTimer* m_pTimeoutTimer;           // 1000 ms
};

// Creates the FTP engine thread, suspended. The caller registers the returned IEngine face under
// SID_FTPEngine (which starts the thread) and then releases its own reference. Null when the thread cannot
// be created.
IEngine* StartFTPEngine();
