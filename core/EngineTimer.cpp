// Engine timers: one thread per timer, ticking on the engine thread through CmdTimerTick.
#include "core/Engine.h"

namespace {
const DWORD TimerStepMs = 100;
}

UINT CEngine::TimerThreadProc(LPVOID pParam)
{
    CEngineTimer* pTimer = static_cast<CEngineTimer*>(pParam);
    DWORD dwLast = ::GetTickCount();
    while (!pTimer->m_bStop.load())
    {
        ::Sleep(TimerStepMs);
        if (pTimer->m_bStop.load())
            break;
        DWORD dwNow = ::GetTickCount();
        if (dwNow - dwLast > pTimer->m_dwInterval)
        {
            if (pTimer->m_pOwner != nullptr)
                pTimer->m_pOwner->PostCommand(CmdTimerTick, pTimer, 0, FALSE);
            dwLast = dwNow;
        }
    }
    return 0;
}

CEngineTimer* CEngine::CreateTimer(DWORD dwInterval)
{
    CEngineTimer* pTimer = new (std::nothrow) CEngineTimer(dwInterval, this);
    if (!PostCommand(CmdStartTimer, pTimer, 0, FALSE))
    {
        delete pTimer;
        return nullptr;
    }
    return pTimer;
}

void CEngine::KillTimer(CEngineTimer* pTimer)
{
    PostCommand(CmdStopTimer, pTimer, 0, FALSE);
}

void CEngine::StartTimer(CEngineTimer* pTimer)
{
    if (pTimer == nullptr)
        return;
    m_timers.push_back(pTimer);
    // After the quit command no timer thread starts: it would tick into an engine that is ending. The
    // record stays without a thread and is freed with the stopped ones.
    if (!m_bRunning)
        return;
    CWinThread* pThread = AfxBeginThread(&CEngine::TimerThreadProc, pTimer, THREAD_PRIORITY_NORMAL, 0,
                                         CREATE_SUSPENDED);
    if (pThread == nullptr)
        return;
    // The thread object closes its own handle when the thread ends; the engine waits on a handle of its own.
    HANDLE hOwn = nullptr;
    if (!::DuplicateHandle(::GetCurrentProcess(), pThread->m_hThread, ::GetCurrentProcess(), &hOwn, 0, FALSE,
                           DUPLICATE_SAME_ACCESS))
    {
        // Without a handle of its own the engine could not wait for the thread: it is never resumed.
        return;
    }
    pTimer->m_hThread = hOwn;
    pThread->ResumeThread();
}

void CEngine::StopTimer(CEngineTimer* pTimer)
{
    for (CEngineTimer* p : m_timers)
    {
        if (p != pTimer)
            continue;
        if (p->m_hThread != nullptr)
        {
            p->m_bStop = true;
            ::WaitForSingleObject(p->m_hThread, INFINITE);
            ::CloseHandle(p->m_hThread);
            p->m_hThread = nullptr;
        }
        return;
    }
}

void CEngine::StopAllTimers()
{
    for (size_t i = 0; i < m_timers.size(); ++i)
        StopTimer(m_timers[i]);
}

void CEngine::DeleteStoppedTimers()
{
    for (size_t i = 0; i < m_timers.size();)
    {
        if (m_timers[i]->m_hThread == nullptr)
        {
            delete m_timers[i];
            m_timers.erase(m_timers.begin() + i);
        }
        else
        {
            ++i;
        }
    }
}
