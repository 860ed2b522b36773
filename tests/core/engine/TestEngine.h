// An engine that records what its hooks see, for the framework's tests.
#pragma once

#include <windows.h>

#include <atomic>
#include <functional>
#include <mutex>
#include <string>
#include <vector>

#include "core/Engine.h"
#include "support/WaitUntil.h"

class CTestEngine : public CEngine
{
    DECLARE_DYNCREATE(CTestEngine)

public:
    ~CTestEngine() override;

    // Made through the runtime class, suspended, as the program's starters do.
    static CTestEngine* Create();

    std::vector<std::string> Log();
    void Note(const std::string& s);
    int Count(const std::string& s);
    // Waits (bounded) until the log holds an entry equal to s.
    bool WaitFor(const std::string& s, DWORD dwTimeout = kTestWaitMs);

    CEngineTimer* MakeTimer(DWORD dwInterval) { return CreateTimer(dwInterval); }
    void Kill(CEngineTimer* pTimer) { KillTimer(pTimer); }

    // Hooks the test may set before Start; each runs on the engine thread.
    std::function<void(CTestEngine*)> m_onStart;
    std::function<void(CTestEngine*)> m_onStop;
    std::function<void(CTestEngine*, DWORD)> m_onHandle;
    std::function<void(CTestEngine*, int, void*, DWORD)> m_onCommand;
    std::function<void(CTestEngine*, CEngineTimer*)> m_onTimer;
    std::function<void(CTestEngine*, int, void*, DWORD)> m_onDiscard;

    std::atomic<bool> m_bSawOtherThread{ false };   // a hook ran on a thread other than the engine's
    std::atomic<bool>* m_pDestroyed = nullptr;      // set by the destructor
    std::atomic<bool>* m_pDestroyedWhileRunning = nullptr;

    BOOL PosterWaits() const { return IsPosterWaiting(); }

    // Counts the timer ticks queued for the engine (by its timers' threads) and the posters that have come
    // to wait for their commands.
    BOOL STDMETHODCALLTYPE PostCommand(int nType, void* pObject, DWORD dwParam, BOOL bWait) override;
    std::atomic<int> m_nTicksQueued{ 0 };
    std::atomic<int> m_nWaitingPosts{ 0 };

protected:
    void OnStart() override;
    void OnStop() override;
    void OnHandle(DWORD dwCookie) override;
    void OnCommand(int nType, void* pObject, DWORD dwParam) override;
    void OnTimer(CEngineTimer* pTimer) override;
    void OnDiscardCommand(int nType, void* pObject, DWORD dwParam) override;

private:
    void CheckThread();
    std::mutex m_mutex;
    std::vector<std::string> m_log;
};

// Number of threads of this process (toolhelp snapshot).
int CountProcessThreads();
// Waits (bounded) until the process has at most n threads.
bool WaitForThreadCount(int n, DWORD dwTimeout = kTestWaitMs);
