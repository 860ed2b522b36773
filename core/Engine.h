// Engine thread framework: the base of every background engine.
//
// An engine is a thread object with a command queue that any thread may post to, a list of wait handles
// whose signals it serves, timers that tick on its thread, and a shared reference count. Its own logic
// runs only on its own thread, inside the hooks OnStart, OnStop, OnHandle, OnCommand and OnTimer, one at a
// time; state touched only by hooks needs no lock.
//
// Creation: a starter creates the engine through its runtime class, suspended:
//     CMyEngine* p = (CMyEngine*)AfxBeginThread(RUNTIME_CLASS(CMyEngine), THREAD_PRIORITY_NORMAL, 0,
//                                               CREATE_SUSPENDED);
// then the engine's IEngine face is registered with the service registry, which takes a reference and
// calls Start; the creator releases its own (creation) reference.
//
// Lifetime: the count starts at 1. The last Release deletes the engine, but never while its thread runs:
// released from another thread it waits for the thread to end first; released on its own thread the
// deletion is left to the thread's last act. An engine whose thread was never started is released
// without running any hook.
//
// Engine classes with an interface of their own derive from CEngine and that interface, answer it in
// QueryInterface and forward AddRef/Release here; both faces share the one count.
#pragma once

#include <windows.h>

#include <atomic>
#include <deque>
#include <vector>

#include "classlib/Sync.h"
#include "classlib/Thread.h"
#include "core/IEngine.h"

class CEngine;
class CSocketNotification;

struct CEngineCommand
{
    int m_nType;
    void* m_pObject;
    DWORD m_dwParam;
    HANDLE m_hDone;   // completion event of a waiting poster, null when the poster does not wait
    BOOL* m_pExecuted; // the waiting poster's flag, set when the command ran (it is dropped otherwise)
};

// A timer of an engine: a thread of its own wakes every 100 ms and posts CmdTimerTick once strictly more
// than the interval has passed. Made by CEngine::CreateTimer, owned (deleted) by the engine.
struct CEngineTimer
{
    DWORD m_dwInterval;
    std::atomic<bool> m_bStop;
    CEngine* m_pOwner;
    HANDLE m_hThread;   // the engine's own handle to the timer thread; null once stopped (or never started)

    CEngineTimer(DWORD dwInterval, CEngine* pOwner) : m_dwInterval(dwInterval), m_bStop(false), m_pOwner(pOwner),
        m_hThread(nullptr) {}
};

class CEngine : public CWinThread, public IEngine
{
    DECLARE_DYNCREATE(CEngine)

public:
    CEngine();
    ~CEngine() override;

    // IUnknown: IUnknown and IEngine. E_INVALIDARG for a null out pointer.
    STDMETHODIMP QueryInterface(REFIID riid, void** ppv) override;
    STDMETHODIMP_(ULONG) AddRef() override;
    STDMETHODIMP_(ULONG) Release() override;

    // IEngine (see core/IEngine.h)
    BOOL STDMETHODCALLTYPE Start() override;
    BOOL STDMETHODCALLTYPE PostCommand(int nType, void* pObject, DWORD dwParam, BOOL bWait) override;
    void STDMETHODCALLTYPE Stop() override;
    BOOL STDMETHODCALLTYPE AddHandle(HANDLE hHandle, DWORD dwCookie) override;
    void STDMETHODCALLTYPE RemoveHandle(HANDLE hHandle, BOOL bWait) override;

    IEngine* GetEngineFace() { return this; }

    // CWinThread
    BOOL InitInstance() override;
    int Run() override;

    // The engine thread's id; (DWORD)-1 until the loop starts.
    DWORD GetEngineThreadId() const { return m_dwEngineThreadId.load(); }
    bool IsEngineThread() const { return ::GetCurrentThreadId() == m_dwEngineThreadId.load(); }
    // Entries of the wait list, the command event included.
    int GetWaitHandleCount() const { return m_nWaitCount.load(); }

protected:
    // Hooks, all on the engine thread.
    virtual void OnStart();
    virtual void OnStop();
    virtual void OnHandle(DWORD dwCookie);
    virtual void OnCommand(int nType, void* pObject, DWORD dwParam);
    virtual void OnTimer(CEngineTimer* pTimer);
    // A command of the engine's own type that never ran: still queued when the loop ended (posted while or
    // after it stopped), or queued on an engine whose thread never started. Called in place of OnCommand,
    // only when the poster does not wait (a waiting poster keeps its object); the engine frees what it
    // would have taken over (heap records, counted references). On the engine thread, before the object
    // is destroyed.
    virtual void OnDiscardCommand(int nType, void* pObject, DWORD dwParam);

    // Allocates a timer and posts CmdStartTimer without waiting; the record identifies the timer in
    // OnTimer and for KillTimer. Null when memory is short or the loop has ended. A timer asked for after
    // the quit command never starts.
    CEngineTimer* CreateTimer(DWORD dwInterval);
    // Posts CmdStopTimer without waiting. A tick queued before the stop is still delivered; the record is
    // freed only once the queue has been seen empty afterwards.
    void KillTimer(CEngineTimer* pTimer);

    // TRUE while the command being executed was posted by a caller that waits for it: the poster then
    // keeps ownership of the object it passed; otherwise an engine that takes a heap object frees it.
    BOOL IsPosterWaiting() const { return m_bPosterWaits; }
    // FALSE once the quit command has been executed.
    BOOL IsEngineRunning() const { return m_bRunning; }

private:
    struct CWaitEntry
    {
        HANDLE m_hHandle;
        DWORD m_dwCookie;
    };

    void DrainQueue();
    void Execute(int nType, void* pObject, DWORD dwParam);
    bool ExecuteAddHandle(HANDLE hHandle, DWORD dwCookie);
    void ExecuteRemoveHandle(HANDLE hHandle);
    int FindWaitEntry(HANDLE hHandle) const;
    void DispatchSocketEvent(CSocketNotification* pRecord);
    void CloseQueue();
    void DiscardCommand(const CEngineCommand& cmd);

    // Timers (EngineTimer.cpp)
    void StartTimer(CEngineTimer* pTimer);
    void StopTimer(CEngineTimer* pTimer);
    void StopAllTimers();
    void DeleteStoppedTimers();
    static UINT TimerThreadProc(LPVOID pParam);

    std::atomic<long> m_nRefCount;
    BOOL m_bRunning;
    std::vector<CWaitEntry> m_waitList;          // engine thread only
    CCriticalSection m_queueLock;                // guards m_queue, m_bQueueClosed and the timer clean-up
    std::deque<CEngineCommand> m_queue;
    bool m_bQueueClosed;                         // the loop has ended: posts are refused
    HANDLE m_hCommandEvent;                      // manual reset
    std::vector<CEngineTimer*> m_timers;         // owned
    BOOL m_bPosterWaits;
    bool m_bQuitting;                            // the quit command has begun (engine thread only)
    std::atomic<DWORD> m_dwEngineThreadId;

    std::atomic<bool> m_bStarted;                // Start was called (the thread was resumed)
    std::atomic<bool> m_bCancelled;              // released before it ever started: Run returns at once
    std::atomic<bool> m_bNoReport;               // ended by its last release, not by the shutdown relay
    std::atomic<int> m_nWaitCount;
    std::atomic<int> m_nHandleClaims;              // wait-list entries plus additions queued by AddHandle
};
