/*
 * Runs an engine whose hooks each check the thread they run on, add a line to a log and then call
 * the test's own function if one is set. The log is guarded by a mutex, because the engine thread
 * writes it while test threads read it through Log, Count and WaitFor. Create returns the engine
 * suspended, so a test can set its functions before any hook can run. Posted commands are counted
 * on their way to CEngine. Two free functions count the threads of the process, which lets tests
 * see whether engine threads have ended.
 */
#include "TestEngine.h"

#include <tlhelp32.h>

IMPLEMENT_DYNCREATE(CTestEngine, CEngine)

CTestEngine::~CTestEngine()
{
    // A wait of 0 merely asks whether the thread has ended. The question is skipped on the engine
    // thread itself, which is necessarily still running while it executes this destructor.
    if (m_pDestroyedWhileRunning != nullptr && m_hThread != nullptr && !IsEngineThread() &&
        ::WaitForSingleObject(m_hThread, 0) != WAIT_OBJECT_0)
        *m_pDestroyedWhileRunning = true;
    if (m_pDestroyed != nullptr)
        *m_pDestroyed = true;
}

CTestEngine* CTestEngine::Create()
{
    return static_cast<CTestEngine*>(
        AfxBeginThread(RUNTIME_CLASS(CTestEngine), THREAD_PRIORITY_NORMAL, 0, CREATE_SUSPENDED));
}

std::vector<std::string> CTestEngine::Log()
{
    std::lock_guard<std::mutex> g(m_mutex);
    return m_log;
}

void CTestEngine::Note(const std::string& s)
{
    std::lock_guard<std::mutex> g(m_mutex);
    m_log.push_back(s);
}

int CTestEngine::Count(const std::string& s)
{
    std::lock_guard<std::mutex> g(m_mutex);
    int n = 0;
    for (const std::string& e : m_log)
        if (e == s)
            ++n;
    return n;
}

bool CTestEngine::WaitFor(const std::string& s, DWORD dwTimeout)
{
    return WaitUntil([&] { return Count(s) > 0; }, dwTimeout, 5);
}

BOOL CTestEngine::PostCommand(int nType, void* pObject, DWORD dwParam, BOOL bWait)
{
    // Counted before the base call, because a waiting post blocks inside it. A count made
    // afterwards would come when the wait is already over.
    if (bWait)
        ++m_nWaitingPosts;
    BOOL queued = CEngine::PostCommand(nType, pObject, dwParam, bWait);
    // Counted after the base call, since its result tells whether the tick was queued. A refused
    // tick does not count.
    if (nType == CmdTimerTick && queued)
        ++m_nTicksQueued;
    return queued;
}

void CTestEngine::CheckThread()
{
    if (!IsEngineThread())
        m_bSawOtherThread = true;
}

void CTestEngine::OnStart()
{
    CheckThread();
    // The entry is written before the test's function runs, so anything that function notes comes
    // after "start" in the log. The other hooks keep the same order.
    Note("start");
    if (m_onStart)
        m_onStart(this);
}

void CTestEngine::OnStop()
{
    CheckThread();
    Note("stop");
    if (m_onStop)
        m_onStop(this);
}

void CTestEngine::OnHandle(DWORD dwCookie)
{
    CheckThread();
    Note("handle " + std::to_string(dwCookie));
    if (m_onHandle)
        m_onHandle(this, dwCookie);
}

void CTestEngine::OnCommand(int nType, void* pObject, DWORD dwParam)
{
    CheckThread();
    Note("cmd " + std::to_string(nType) + (IsPosterWaiting() ? " waits" : " nowait"));
    if (m_onCommand)
        m_onCommand(this, nType, pObject, dwParam);
}

void CTestEngine::OnDiscardCommand(int nType, void* pObject, DWORD dwParam)
{
    CheckThread();
    Note("discard " + std::to_string(nType));
    if (m_onDiscard)
        m_onDiscard(this, nType, pObject, dwParam);
}

void CTestEngine::OnTimer(CEngineTimer* pTimer)
{
    CheckThread();
    Note("tick");
    if (m_onTimer)
        m_onTimer(this, pTimer);
}

int CountProcessThreads()
{
    HANDLE hSnap = ::CreateToolhelp32Snapshot(TH32CS_SNAPTHREAD, 0);
    if (hSnap == INVALID_HANDLE_VALUE)
        return -1;
    THREADENTRY32 te;
    // Thread32First fails unless the size is filled in beforehand.
    te.dwSize = sizeof(te);
    int n = 0;
    DWORD pid = ::GetCurrentProcessId();
    // A thread snapshot covers the whole system, so threads of other processes are filtered out by
    // their owner.
    for (BOOL ok = ::Thread32First(hSnap, &te); ok; ok = ::Thread32Next(hSnap, &te))
        if (te.th32OwnerProcessID == pid)
            ++n;
    ::CloseHandle(hSnap);
    return n;
}

bool WaitForThreadCount(int n, DWORD dwTimeout)
{
    return WaitUntil([&] { return CountProcessThreads() <= n; }, dwTimeout, 10);
}
