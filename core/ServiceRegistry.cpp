/*
 * Keeps a lock-guarded table of services keyed by GUID, each entry holding a reference.
 * RegisterService adds and starts a service, and GetService hands out counted pointers. Shutdown
 * stops the last registered service, and each OnServiceStopped report moves on to the one before
 * it, so later services stop before those they may have been built on. After the last report the
 * table is emptied and MsgServicesStopped is posted to the window given to Shutdown. Once that
 * window is set it stays set, which keeps the table closed to changes.
 */
#include "core/ServiceRegistry.h"

#include <atomic>

#include "core/Guid.h"

CServiceEntry::CServiceEntry(REFGUID sid, IEngine* pService) : m_sid(sid), m_pService(pService)
{
    if (m_pService != nullptr)
        m_pService->AddRef();
}

// Every copy owns a reference of its own. The vector copies entries when it grows or closes a gap,
// and the matching destructors keep the count balanced.
CServiceEntry::CServiceEntry(const CServiceEntry& other) : m_sid(other.m_sid), m_pService(other.m_pService)
{
    if (m_pService != nullptr)
        m_pService->AddRef();
}

CServiceEntry& CServiceEntry::operator=(const CServiceEntry& other)
{
    // The new pointer is referenced before the old one is let go, so self-assignment is safe.
    if (other.m_pService != nullptr)
        other.m_pService->AddRef();
    IEngine* pOld = m_pService;
    m_sid = other.m_sid;
    m_pService = other.m_pService;
    if (pOld != nullptr)
        pOld->Release();
    return *this;
}

CServiceEntry::~CServiceEntry()
{
    if (m_pService != nullptr)
        m_pService->Release();
}

CServiceRegistry::CServiceRegistry() : m_hNotifyWnd(nullptr), m_nShutdownIndex(-1), m_bRunning(true)
{
}

CServiceRegistry::~CServiceRegistry()
{
    // Moved out under the lock and released when this local is destroyed, after the unlock.
    std::vector<CServiceEntry> entries;
    m_lock.Lock();
    entries.swap(m_entries);
    m_lock.Unlock();
}

STDMETHODIMP CServiceRegistry::QueryInterface(REFIID riid, void** ppv)
{
    if (ppv == nullptr)
        return E_INVALIDARG;
    *ppv = nullptr;
    // No reference is added because AddRef and Release do not count: the registry's lifetime is
    // not controlled by its callers.
    if (IsSameGuid(riid, IID_IUnknown) || IsSameGuid(riid, IID_IServiceRegistry))
        *ppv = static_cast<IServiceRegistry*>(this);
    else if (IsSameGuid(riid, IID_IServiceStopSink))
        *ppv = static_cast<IServiceStopSink*>(this);
    else
        return E_NOINTERFACE;
    return S_OK;
}

// The caller must hold m_lock; the index is valid only until the lock is released.
int CServiceRegistry::Find(REFGUID sid) const
{
    for (size_t i = 0; i < m_entries.size(); ++i)
        if (IsSameGuid(m_entries[i].m_sid, sid))
            return (int)i;
    return -1;
}

bool STDMETHODCALLTYPE CServiceRegistry::IsRunning()
{
    CSingleLock lock(&m_lock, TRUE);
    return m_bRunning;
}

bool STDMETHODCALLTYPE CServiceRegistry::GetService(REFGUID sid, IEngine** ppService)
{
    if (ppService == nullptr)
        return false;
    CSingleLock lock(&m_lock, TRUE);
    int i = Find(sid);
    if (i < 0)
        return false;
    *ppService = m_entries[i].m_pService;
    (*ppService)->AddRef();
    return true;
}

bool STDMETHODCALLTYPE CServiceRegistry::RegisterService(REFGUID sid, IEngine* pService)
{
    if (pService == nullptr)
        return false;
    {
        CSingleLock lock(&m_lock, TRUE);
        // A GUID can be registered once. The window test also refuses additions during a shutdown,
        // which would otherwise disturb the index it walks down.
        if (!m_bRunning || m_hNotifyWnd != nullptr || Find(sid) >= 0)
            return false;
        m_entries.emplace_back(sid, pService);
        // Held across Start, so a concurrent UnregisterService cannot free the service under the call.
        pService->AddRef();
    }
    // Called without the lock, so a slow start does not block other threads' lookups. The service
    // can already be found by GetService at this point.
    pService->Start();
    pService->Release();
    return true;
}

bool STDMETHODCALLTYPE CServiceRegistry::UnregisterService(REFGUID sid)
{
    IEngine* pService = nullptr;
    {
        CSingleLock lock(&m_lock, TRUE);
        if (m_hNotifyWnd != nullptr)
            return false;
        int i = Find(sid);
        if (i < 0)
            return false;
        pService = m_entries[i].m_pService;
        // The entry's reference passes to pService. Clearing the pointer keeps erase from
        // releasing it under the lock; the release follows below.
        m_entries[i].m_pService = nullptr;
        m_entries.erase(m_entries.begin() + i);
    }
    pService->Release();
    return true;
}

void CServiceRegistry::StopServiceAt(int nIndex)
{
    // A component that stops at once reports from inside Stop, re-entering the lock on this thread; the
    // relay then moves on from within that report.
    IEngine* pService = m_entries[nIndex].m_pService;
    // If the last service reports from inside Stop, OnServiceStopped empties the table during this
    // call; this reference keeps the engine alive until Stop returns.
    pService->AddRef();
    pService->Stop();
    pService->Release();
}

void STDMETHODCALLTYPE CServiceRegistry::Shutdown(HWND hWnd)
{
    if (hWnd == nullptr)
        return;
    bool bPost = false;
    {
        CSingleLock lock(&m_lock, TRUE);
        if (m_hNotifyWnd != nullptr || !m_bRunning)
            return;
        m_hNotifyWnd = hWnd;
        // With three services the index goes 2, 1, 0 and ends at -1. An empty table starts at -1,
        // so no report will come and the message is posted from here.
        m_nShutdownIndex = (int)m_entries.size() - 1;
        if (m_nShutdownIndex >= 0)
        {
            StopServiceAt(m_nShutdownIndex);
        }
        else
        {
            m_bRunning = false;
            bPost = true;
        }
    }
    if (bPost)
        ::PostMessageA(hWnd, MsgServicesStopped, 0, 0);
}

// The argument is not used: the entry at m_nShutdownIndex is taken as the one that stopped, so
// each service must report once, in turn.
void STDMETHODCALLTYPE CServiceRegistry::OnServiceStopped(IEngine*)
{
    std::vector<CServiceEntry> released;
    IEngine* pReporter = nullptr;
    HWND hPostTo = nullptr;
    {
        CSingleLock lock(&m_lock, TRUE);
        // Ignores reports from outside a shutdown and any that arrive after the last service has
        // been counted.
        if (m_hNotifyWnd == nullptr || m_nShutdownIndex < 0)
            return;
        pReporter = m_entries[m_nShutdownIndex].m_pService;
        pReporter->AddRef();
        // Must come before StopServiceAt, since a nested report reads the index to find its own
        // entry.
        --m_nShutdownIndex;
        if (m_nShutdownIndex < 0)
        {
            m_bRunning = false;
            released.swap(m_entries);
            hPostTo = m_hNotifyWnd;
        }
        else
        {
            StopServiceAt(m_nShutdownIndex);
        }
    }
    // The table's references go outside the lock: releasing an engine may wait for its thread to end.
    released.clear();
    if (hPostTo != nullptr)
        ::PostMessageA(hPostTo, MsgServicesStopped, 0, 0);
    pReporter->Release();
}

namespace {
std::atomic<CServiceRegistry*> g_pReplacement{ nullptr };

CServiceRegistry& ProcessRegistry()
{
    static CServiceRegistry s_registry;
    return s_registry;
}
}

// Ownership stays with the caller. When no replacement was set the process's own registry is
// returned, and passing that back later restores the same answer.
CServiceRegistry* CServiceRegistry::ReplaceInstance(CServiceRegistry* pRegistry)
{
    CServiceRegistry* pOld = g_pReplacement.exchange(pRegistry);
    return pOld != nullptr ? pOld : &ProcessRegistry();
}

BOOL GetServiceRegistry(IServiceRegistry** ppRegistry)
{
    if (ppRegistry == nullptr)
        return FALSE;
    CServiceRegistry* p = g_pReplacement.load();
    *ppRegistry = p != nullptr ? p : &ProcessRegistry();
    return TRUE;
}
