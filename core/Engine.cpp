#include "core/Engine.h"

#include "core/Guid.h"
#include "core/IServiceRegistry.h"
#include "core/SocketEventSink.h"

IMPLEMENT_DYNCREATE(CEngine, CWinThread)

namespace {
const DWORD NoThread = (DWORD)-1;
// CmdAddHandle posted by AddHandle, which has already claimed the place in the wait list.
const int CmdAddClaimedHandle = -1;
}

CEngine::CEngine()
    : m_nRefCount(1), m_bRunning(TRUE), m_bQueueClosed(false), m_hCommandEvent(nullptr), m_bPosterWaits(FALSE), m_bQuitting(false),
      m_dwEngineThreadId(NoThread), m_bStarted(false), m_bCancelled(false), m_bNoReport(false), m_nWaitCount(1),
      m_nHandleClaims(1)
{
    m_bAutoDelete = FALSE;
    m_hCommandEvent = ::CreateEventA(nullptr, TRUE, FALSE, nullptr);
    m_waitList.push_back(CWaitEntry{ m_hCommandEvent, 0 });
}

CEngine::~CEngine()
{
    StopAllTimers();
    for (CEngineTimer* pTimer : m_timers)
        delete pTimer;
    m_timers.clear();
    CloseQueue();
    if (m_hCommandEvent != nullptr)
        ::CloseHandle(m_hCommandEvent);
}

STDMETHODIMP CEngine::QueryInterface(REFIID riid, void** ppv)
{
    if (ppv == nullptr)
        return E_INVALIDARG;
    if (IsSameGuid(riid, IID_IUnknown) || IsSameGuid(riid, IID_IEngine))
    {
        *ppv = static_cast<IEngine*>(this);
        AddRef();
        return S_OK;
    }
    *ppv = nullptr;
    return E_NOINTERFACE;
}

STDMETHODIMP_(ULONG) CEngine::AddRef()
{
    return (ULONG)++m_nRefCount;
}

STDMETHODIMP_(ULONG) CEngine::Release()
{
    long n = --m_nRefCount;
    if (n != 0)
        return (ULONG)n;

    if (m_hThread == nullptr)
    {
        // No thread ever ran: what was posted is disposed of while the engine is still whole.
        CloseQueue();
        delete this;
        return 0;
    }
    if (IsEngineThread())
    {
        // Released from inside its own loop or report: the thread deletes the object as its last act.
        if (!m_bQueueClosed && !m_bQuitting)
        {
            m_bNoReport = true;
            PostCommand(CmdQuit, nullptr, 0, FALSE);
        }
        m_bAutoDelete = TRUE;
        return 0;
    }
    if (!m_bStarted.exchange(true))
    {
        // Never started (for example its registration was refused): let the thread end at once, running
        // no hook.
        m_bCancelled = true;
        ResumeThread();
    }
    else
    {
        m_queueLock.Lock();
        bool bEnded = m_bQueueClosed;
        m_queueLock.Unlock();
        if (!bEnded)
        {
            // Still running with no one left to stop it in the relay: end it here, without a report.
            m_bNoReport = true;
            PostCommand(CmdQuit, nullptr, 0, FALSE);
        }
    }
    ::WaitForSingleObject(m_hThread, INFINITE);
    delete this;
    return 0;
}

BOOL STDMETHODCALLTYPE CEngine::Start()
{
    if (m_hThread == nullptr || m_bStarted.exchange(true))
        return FALSE;
    return ResumeThread() != (DWORD)-1;
}

BOOL STDMETHODCALLTYPE CEngine::PostCommand(int nType, void* pObject, DWORD dwParam, BOOL bWait)
{
    if (bWait && IsEngineThread())
    {
        // Waiting for itself would never end: run the command now, as the poster expects it run.
        if (m_bQueueClosed)
            return FALSE;
        BOOL bPrev = m_bPosterWaits;
        m_bPosterWaits = TRUE;
        Execute(nType, pObject, dwParam);
        m_bPosterWaits = bPrev;
        return TRUE;
    }

    HANDLE hDone = nullptr;
    BOOL bExecuted = FALSE;
    if (bWait)
    {
        hDone = ::CreateEventA(nullptr, TRUE, FALSE, nullptr);
        if (hDone == nullptr)
            return FALSE;
    }
    m_queueLock.Lock();
    if (m_bQueueClosed)
    {
        m_queueLock.Unlock();
        if (hDone != nullptr)
            ::CloseHandle(hDone);
        return FALSE;
    }
    m_queue.push_back(CEngineCommand{ nType, pObject, dwParam, hDone, bWait ? &bExecuted : nullptr });
    ::SetEvent(m_hCommandEvent);
    m_queueLock.Unlock();

    if (hDone == nullptr)
        return TRUE;
    // The engine may be gone once the event is set: only locals are touched from here on.
    ::WaitForSingleObject(hDone, INFINITE);
    ::CloseHandle(hDone);
    return bExecuted;
}

void STDMETHODCALLTYPE CEngine::Stop()
{
    PostCommand(CmdQuit, nullptr, 0, FALSE);
}

BOOL STDMETHODCALLTYPE CEngine::AddHandle(HANDLE hHandle, DWORD dwCookie)
{
    if (hHandle == nullptr)
        return FALSE;
    // A claim on a wait-list place is taken here and kept when the engine adds the handle.
    if (++m_nHandleClaims > MaxEngineWaitHandles)
    {
        --m_nHandleClaims;
        return FALSE;
    }
    if (!PostCommand(CmdAddClaimedHandle, hHandle, dwCookie, FALSE))
    {
        --m_nHandleClaims;
        return FALSE;
    }
    return TRUE;
}

void STDMETHODCALLTYPE CEngine::RemoveHandle(HANDLE hHandle, BOOL bWait)
{
    if (bWait && IsEngineThread())
        ExecuteRemoveHandle(hHandle);
    else
        PostCommand(CmdRemoveHandle, hHandle, 0, bWait);
}

BOOL CEngine::InitInstance()
{
    return TRUE;
}

int CEngine::Run()
{
    m_dwEngineThreadId = ::GetCurrentThreadId();
    if (m_bCancelled)
    {
        CloseQueue();
        return 0;
    }
    try
    {
        OnStart();
    }
    catch (...)
    {
    }

    std::vector<HANDLE> handles;
    std::vector<CWaitEntry> snapshot;
    for (;;)
    {
        m_queueLock.Lock();
        bool bEmpty = m_queue.empty();
        if (bEmpty)
            DeleteStoppedTimers();
        m_queueLock.Unlock();
        if (!m_bRunning && bEmpty)
            break;

        snapshot = m_waitList;
        handles.clear();
        for (const CWaitEntry& e : snapshot)
            handles.push_back(e.m_hHandle);
        DWORD dwResult = ::WaitForMultipleObjects((DWORD)handles.size(), handles.data(), FALSE, INFINITE);
        // The handle that ended the wait counts as signalled even when the wait itself reset it (an
        // auto-reset event).
        size_t nWoken = dwResult - WAIT_OBJECT_0;
        if (!m_bRunning)
            break;
        if (dwResult == WAIT_FAILED)
        {
            // A handle that was closed while still listed would fail every wait: drop such entries.
            for (size_t i = 1; i < snapshot.size(); ++i)
                if (::WaitForSingleObject(snapshot[i].m_hHandle, 0) == WAIT_FAILED)
                    ExecuteRemoveHandle(snapshot[i].m_hHandle);
            continue;
        }

        for (size_t i = 0; i < snapshot.size(); ++i)
        {
            HANDLE h = snapshot[i].m_hHandle;
            if (i == 0)
            {
                if (nWoken == 0 || ::WaitForSingleObject(h, 0) == WAIT_OBJECT_0)
                {
                    DrainQueue();
                    break;
                }
                continue;
            }
            // A hook earlier in this pass may have removed (and closed) the handle.
            int nEntry = FindWaitEntry(h);
            if (nEntry < 0)
                continue;
            if (nWoken != i && ::WaitForSingleObject(h, 0) != WAIT_OBJECT_0)
                continue;
            try
            {
                OnHandle(m_waitList[nEntry].m_dwCookie);
            }
            catch (...)
            {
            }
        }
    }

    CloseQueue();
    if (!m_bNoReport)
    {
        IServiceRegistry* pRegistry = nullptr;
        IServiceStopSink* pSink = nullptr;
        if (GetServiceRegistry(&pRegistry) && pRegistry != nullptr &&
            SUCCEEDED(pRegistry->QueryInterface(IID_IServiceStopSink, reinterpret_cast<void**>(&pSink))) &&
            pSink != nullptr)
        {
            pSink->OnServiceStopped(static_cast<IEngine*>(this));
            pSink->Release();
        }
    }
    return 0;
}

void CEngine::DrainQueue()
{
    // Reset before anything is taken, so a post made during the drain sets the event again.
    ::ResetEvent(m_hCommandEvent);
    for (;;)
    {
        m_queueLock.Lock();
        if (m_queue.empty())
        {
            m_queueLock.Unlock();
            break;
        }
        CEngineCommand cmd = m_queue.front();
        m_queue.pop_front();
        m_queueLock.Unlock();

        m_bPosterWaits = cmd.m_hDone != nullptr;
        Execute(cmd.m_nType, cmd.m_pObject, cmd.m_dwParam);
        m_bPosterWaits = FALSE;
        if (cmd.m_pExecuted != nullptr)
            *cmd.m_pExecuted = TRUE;
        if (cmd.m_hDone != nullptr)
            ::SetEvent(cmd.m_hDone);
    }
}

void CEngine::Execute(int nType, void* pObject, DWORD dwParam)
{
    try
    {
        switch (nType)
        {
        case CmdAddHandle:
            if (ExecuteAddHandle(static_cast<HANDLE>(pObject), dwParam))
                ++m_nHandleClaims;
            break;
        case CmdAddClaimedHandle:
            if (!ExecuteAddHandle(static_cast<HANDLE>(pObject), dwParam))
                --m_nHandleClaims;
            break;
        case CmdRemoveHandle:
            ExecuteRemoveHandle(static_cast<HANDLE>(pObject));
            break;
        case CmdStartTimer:
            StartTimer(static_cast<CEngineTimer*>(pObject));
            break;
        case CmdStopTimer:
            StopTimer(static_cast<CEngineTimer*>(pObject));
            break;
        case CmdTimerTick:
            if (pObject != nullptr)
                OnTimer(static_cast<CEngineTimer*>(pObject));
            break;
        case CmdQuit:
            // A second quit (two Stop calls) changes nothing: OnStop runs once.
            if (m_bQuitting)
                break;
            m_bQuitting = true;
            OnStop();
            StopAllTimers();
            m_bRunning = FALSE;
            break;
        case CmdSocketEvent:
            DispatchSocketEvent(static_cast<CSocketNotification*>(pObject));
            break;
        default:
            OnCommand(nType, pObject, dwParam);
            break;
        }
    }
    catch (...)
    {
    }
}

int CEngine::FindWaitEntry(HANDLE hHandle) const
{
    for (size_t i = 0; i < m_waitList.size(); ++i)
        if (m_waitList[i].m_hHandle == hHandle)
            return (int)i;
    return -1;
}

bool CEngine::ExecuteAddHandle(HANDLE hHandle, DWORD dwCookie)
{
    if (hHandle == nullptr || FindWaitEntry(hHandle) >= 0)
        return false;
    if ((int)m_waitList.size() >= MaxEngineWaitHandles)
        return false;
    m_waitList.push_back(CWaitEntry{ hHandle, dwCookie });
    m_nWaitCount = (int)m_waitList.size();
    return true;
}

void CEngine::ExecuteRemoveHandle(HANDLE hHandle)
{
    int i = FindWaitEntry(hHandle);
    if (i <= 0)   // absent, or the command event, which stays
        return;
    m_waitList.erase(m_waitList.begin() + i);
    m_nWaitCount = (int)m_waitList.size();
    --m_nHandleClaims;
}

void CEngine::DispatchSocketEvent(CSocketNotification* pRecord)
{
    if (pRecord == nullptr)
        return;
    // Holds a transfer connection alive while it handles the event.
    IUnknown* pConnection = nullptr;
    ISocketEvents* pClient = pRecord->m_pClient;
    if (pClient != nullptr &&
        FAILED(pClient->QueryInterface(IID_ITransferConnection, reinterpret_cast<void**>(&pConnection))))
        pConnection = nullptr;
    if (pClient != nullptr && pRecord->m_pSocket != nullptr)
    {
        IEngineSocket* pSocket = pRecord->m_pSocket;
        try
        {
            switch (pRecord->m_nType)
            {
            case SocketNotifyConnect: pClient->OnConnect(pSocket, (BYTE)pRecord->m_dwValue != 0); break;
            case SocketNotifyAccept: pClient->OnAccept(pSocket); break;
            case SocketNotifyClose: pClient->OnClose(pSocket); break;
            case SocketNotifyWritable: pClient->OnWritable(pSocket); break;
            case SocketNotifyData: pClient->OnData(pSocket, pRecord->m_pData, pRecord->m_nLength); break;
            case SocketNotifyError: pClient->OnError(pSocket, (int)pRecord->m_dwValue); break;
            default: break;
            }
        }
        catch (...)
        {
        }
    }
    delete pRecord;
    if (pConnection != nullptr)
        pConnection->Release();
}

void CEngine::CloseQueue()
{
    std::deque<CEngineCommand> left;
    m_queueLock.Lock();
    m_bQueueClosed = true;
    left.swap(m_queue);
    m_queueLock.Unlock();
    for (const CEngineCommand& cmd : left)
        DiscardCommand(cmd);
}

void CEngine::DiscardCommand(const CEngineCommand& cmd)
{
    if (cmd.m_hDone != nullptr)
    {
        // The poster keeps its object and learns that the command did not run.
        ::SetEvent(cmd.m_hDone);
        return;
    }
    // Objects the engine would have owned.
    switch (cmd.m_nType)
    {
    case CmdStartTimer:
        delete static_cast<CEngineTimer*>(cmd.m_pObject);
        break;
    case CmdSocketEvent:
        delete static_cast<CSocketNotification*>(cmd.m_pObject);
        break;
    case CmdAddHandle:
    case CmdAddClaimedHandle:
    case CmdRemoveHandle:
    case CmdStopTimer:
    case CmdTimerTick:
    case CmdQuit:
        break;
    default:
        try
        {
            OnDiscardCommand(cmd.m_nType, cmd.m_pObject, cmd.m_dwParam);
        }
        catch (...)
        {
        }
        break;
    }
}

void CEngine::OnStart() {}
void CEngine::OnStop() {}
void CEngine::OnHandle(DWORD) {}
void CEngine::OnCommand(int, void*, DWORD) {}
void CEngine::OnTimer(CEngineTimer*) {}
void CEngine::OnDiscardCommand(int, void*, DWORD) {}
