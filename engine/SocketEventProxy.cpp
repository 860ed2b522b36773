/*
 * Turns each socket callback into a heap record queued on the owner engine, so the calling thread
 * never runs the real client's code. The event methods differ mainly in the type and value they
 * give Post, which builds and queues the record under the lock. OnData first reports the byte
 * count through the downloader that GetDownloader looks up and keeps. Detach clears the owner and
 * client under the same lock, after which both helpers find nulls and give up.
 */
#include "engine/SocketEventProxy.h"

#include <cstring>
#include <new>

#include "core/Guid.h"
#include "core/IEngine.h"
#include "core/IServiceRegistry.h"
#include "core/ServiceIds.h"
#include "engine/IDownloader.h"
#include "engine/ISocketEngine.h"
#include "engine/SocketEngine.h"

CSocketEventProxy::CSocketEventProxy(ISocketEvents* client, IEngine* owner)
    : m_nRefCount(0), m_pOwner(owner), m_pClient(client), m_pDownloader(nullptr)
{
    if (m_pOwner)
        m_pOwner->AddRef();
    if (m_pClient)
        m_pClient->AddRef();
}

// After Detach only the downloader reference is left to release here.
CSocketEventProxy::~CSocketEventProxy()
{
    if (m_pDownloader)
        m_pDownloader->Release();
    if (m_pClient)
        m_pClient->Release();
    if (m_pOwner)
        m_pOwner->Release();
}

STDMETHODIMP CSocketEventProxy::QueryInterface(REFIID riid, void** ppv)
{
    if (!ppv)
        return E_INVALIDARG;
    *ppv = nullptr;
    if (IsSameGuid(riid, IID_IUnknown) || IsSameGuid(riid, IID_ISocketEvents))
        *ppv = static_cast<ISocketEvents*>(this);
    else if (IsSameGuid(riid, IID_ISocketEventProxy))
        *ppv = static_cast<ISocketEventProxy*>(this);
    else
        return E_NOINTERFACE;
    // Both faces share one count, so either pointer keeps the whole object alive.
    AddRef();
    return S_OK;
}

STDMETHODIMP_(ULONG) CSocketEventProxy::AddRef()
{
    return (ULONG)InterlockedIncrement(&m_nRefCount);
}

STDMETHODIMP_(ULONG) CSocketEventProxy::Release()
{
    // The result is kept in a local because the member is gone after the delete.
    LONG n = InterlockedDecrement(&m_nRefCount);
    if (n == 0)
        delete this;
    return (ULONG)n;
}

void CSocketEventProxy::Post(int type, IEngineSocket* socket, DWORD value, const char* data, int length)
{
    // Held until the record is queued, not just for the null test: otherwise Detach could release
    // the client between the test and its use.
    CSingleLock lock(&m_lock, TRUE);
    if (!m_pOwner || !m_pClient)
        return;
    // Data is copied because the engine reuses its receive buffer for the next read. When no
    // record can be made, the event is dropped.
    CSocketNotification* record = type == SocketNotifyData
                                      ? NewSocketDataNotification(m_pClient, socket, data, length)
                                      : NewSocketNotification(type, m_pClient, socket);
    if (!record)
        return;
    record->m_dwValue = value;
    // Queued without waiting, since an owner thread blocked in Detach on this lock could never
    // serve the command. A refused record is still ours, and deleting it gives back its socket
    // reference and pending count.
    if (!m_pOwner->PostCommand(CmdSocketEvent, record, 0, FALSE))
        delete record;
}

BOOL STDMETHODCALLTYPE CSocketEventProxy::OnConnect(IEngineSocket* socket, BOOL ok)
{
    Post(SocketNotifyConnect, socket, ok ? 1 : 0, nullptr, 0);
    return TRUE;
}

BOOL STDMETHODCALLTYPE CSocketEventProxy::OnAccept(IEngineSocket* socket)
{
    Post(SocketNotifyAccept, socket, 0, nullptr, 0);
    return TRUE;
}

BOOL STDMETHODCALLTYPE CSocketEventProxy::OnClose(IEngineSocket* socket)
{
    Post(SocketNotifyClose, socket, 0, nullptr, 0);
    return TRUE;
}

BOOL STDMETHODCALLTYPE CSocketEventProxy::OnWritable(IEngineSocket* socket)
{
    Post(SocketNotifyWritable, socket, 0, nullptr, 0);
    return TRUE;
}

BOOL STDMETHODCALLTYPE CSocketEventProxy::OnData(IEngineSocket* socket, const char* data, int length)
{
    if (!data || length <= 0)
        return TRUE;
    // The downloader's listeners are called without the proxy's lock: one of them may call back into the
    // proxy (Detach) or wait for a thread that does.
    if (IDownloader* downloader = GetDownloader())
    {
        // A block of 1460 bytes reports 1460, whether or not Post then manages to queue it.
        downloader->Notify(EventTraffic, (DWORD_PTR)length, 0);
        downloader->Release();
    }
    Post(SocketNotifyData, socket, 0, data, length);
    return TRUE;
}

IDownloader* CSocketEventProxy::GetDownloader()
{
    {
        CSingleLock lock(&m_lock, TRUE);
        if (!m_pOwner || !m_pClient)
            return nullptr;
        if (m_pDownloader)
        {
            m_pDownloader->AddRef();
            return m_pDownloader;
        }
    }
    IDownloader* found = nullptr;
    IServiceRegistry* registry = nullptr;
    IEngine* service = nullptr;
    if (GetServiceRegistry(&registry) && registry && registry->GetService(SID_Downloader, &service) && service)
    {
        if (FAILED(service->QueryInterface(IID_IDownloader, (void**)&found)))
            found = nullptr;
        service->Release();
    }
    if (!found)
        return nullptr;
    // The lookup ran unlocked, so the member is tested again before it is set.
    CSingleLock lock(&m_lock, TRUE);
    if (!m_pDownloader)
    {
        m_pDownloader = found;   // the proxy's reference
        found->AddRef();         // the caller's
    }
    else
    {
        // Another event looked it up meanwhile: keep the first one.
        found->Release();
        found = m_pDownloader;
        found->AddRef();
    }
    return found;
}

BOOL STDMETHODCALLTYPE CSocketEventProxy::OnError(IEngineSocket* socket, int code)
{
    Post(SocketNotifyError, socket, (DWORD)code, nullptr, 0);
    return TRUE;
}

void STDMETHODCALLTYPE CSocketEventProxy::Detach()
{
    IEngine* owner;
    ISocketEvents* client;
    {
        // The pointers are moved to locals so that a final Release runs outside the lock. A second
        // call finds nulls and releases nothing.
        CSingleLock lock(&m_lock, TRUE);
        owner = m_pOwner;
        client = m_pClient;
        m_pOwner = nullptr;
        m_pClient = nullptr;
    }
    if (client)
        client->Release();
    if (owner)
        owner->Release();
}
