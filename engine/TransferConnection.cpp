/*
 * Carries one item's transfer over engine sockets: it connects, watches for idleness and tears
 * down. Open takes the state from new to connecting, and EnterReceiving takes it on to receiving.
 * The proxy is the client given to the socket engine, and it is built on this object's events
 * face. Ending has two steps: MarkClosed flags the end and asks the downloader for a scheduling
 * pass, while Close later gives up the sockets, the downloader's count and the item. The event
 * handlers answer FALSE once the item pointer is null.
 */
#include "engine/TransferConnection.h"

#include "core/Guid.h"
#include "core/IEngine.h"
#include "core/IServiceRegistry.h"
#include "core/ServiceIds.h"
#include "core/UrlText.h"
#include "engine/DownloadParams.h"
#include "engine/IDownloadItem.h"
#include "engine/IDownloader.h"
#include "engine/ISocketEngine.h"
#include "engine/SocketEventProxy.h"
#include "engine/TransferConnectionSettings.h"

CTransferConnection::CTransferConnection(IDownloadItem* item, DWORD rangeStart, DWORD rangeEnd)
    : m_pItem(item), m_iState(TransferNew), m_bClosed(FALSE), m_bCounted(FALSE), m_dwRangeStart(rangeStart),
      m_dwRangeEnd(rangeEnd), m_pDownloader(nullptr), m_pProxy(nullptr), m_bRegisterRefused(FALSE), m_nRefCount(0)
{
    if (m_pItem)
        m_pItem->AddRef();
    IServiceRegistry* registry = nullptr;
    IEngine* service = nullptr;
    // When the lookup fails, the downloader and the proxy both stay null. Construction still
    // succeeds, but Connect and Listen then return FALSE, so Open leaves the state at TransferNew.
    if (GetServiceRegistry(&registry) && registry && registry->GetService(SID_Downloader, &service) && service)
    {
        IDownloader* downloader = nullptr;
        if (SUCCEEDED(service->QueryInterface(IID_IDownloader, (void**)&downloader)))
            m_pDownloader = downloader;
        m_pProxy = new (std::nothrow) CSocketEventProxy(GetEventsFace(), service);
        if (m_pProxy)
            m_pProxy->AddRef();
        service->Release();
    }
}

CTransferConnection::~CTransferConnection()
{
    if (m_pProxy)
        m_pProxy->Release();
    if (m_pDownloader)
        m_pDownloader->Release();
    // Close empties this list only for a connection that was counted; sockets kept by any other
    // are released here.
    for (IEngineSocket* socket : m_sockets)
        socket->Release();
    if (m_pItem)
        m_pItem->Release();
}

void CTransferConnection::Open()
{
    // After a successful Open the state has left TransferNew, so a second call does nothing and
    // the downloader cannot count the connection twice.
    if (!m_pItem || m_iState != TransferNew)
        return;
    sockaddr_in* address = m_pItem->GetSockAddr();
    if (address && Connect(*address, FALSE))
    {
        m_iState = TransferConnecting;
        // Pairs AddConnection with the RemoveConnection in Close: only a connection that was added
        // is taken off the count.
        m_bCounted = TRUE;
        if (m_pDownloader)
            m_pDownloader->AddConnection();
    }
    else if (m_bRegisterRefused)
    {
        // The socket engine serves no more sockets: as good as a connect that failed.
        m_pItem->SetStatus(StatusCantConnect);
    }
}

STDMETHODIMP CTransferConnection::QueryInterface(REFIID riid, void** ppv)
{
    if (!ppv)
        return E_INVALIDARG;
    *ppv = nullptr;
    // The two bases are separate subobjects with their own vtables, so each interface needs its
    // own cast. IUnknown must give the same pointer on every query, because COM compares it to
    // tell objects apart.
    if (IsSameGuid(riid, IID_IUnknown) || IsSameGuid(riid, IID_ITransferConnection))
        *ppv = static_cast<ITransferConnection*>(this);
    else if (IsSameGuid(riid, IID_ISocketEvents))
        *ppv = static_cast<ISocketEvents*>(this);
    else
        return E_NOINTERFACE;
    AddRef();
    return S_OK;
}

STDMETHODIMP_(ULONG) CTransferConnection::AddRef()
{
    return (ULONG)InterlockedIncrement(&m_nRefCount);
}

STDMETHODIMP_(ULONG) CTransferConnection::Release()
{
    // The result is kept in a local because the members are gone after the delete.
    LONG n = InterlockedDecrement(&m_nRefCount);
    if (n == 0)
        delete this;
    return (ULONG)n;
}

BOOL STDMETHODCALLTYPE CTransferConnection::HasRange()
{
    // An end of 0 stands for no range; kOpenEnd is not 0, so a read of unknown length counts as a
    // range.
    return m_dwRangeEnd != 0 ? TRUE : FALSE;
}

BOOL STDMETHODCALLTYPE CTransferConnection::GetSocket(int index, IEngineSocket** out)
{
    // The caller gets a counted reference and has to release it; on FALSE, out is not written.
    if (!out || index < 0 || index >= (int)m_sockets.size())
        return FALSE;
    *out = m_sockets[index];
    (*out)->AddRef();
    return TRUE;
}

BOOL STDMETHODCALLTYPE CTransferConnection::GetItem(IDownloadItem** out)
{
    if (!out || !m_pItem)
        return FALSE;
    *out = m_pItem;
    m_pItem->AddRef();
    return TRUE;
}

BOOL CTransferConnection::Connect(const sockaddr_in& address, BOOL limited)
{
    if (!m_pProxy)
        return FALSE;
    ISocketEngine* engine = nullptr;
    if (!QuerySocketEngine(&engine))
        return FALSE;
    IEngineSocket* socket = nullptr;
    BOOL ok = engine->CreateConnected(m_pProxy->GetEventsFace(), address, &socket, limited);
    engine->Release();
    if (!ok || !socket)
        return FALSE;
    Log(FormatNetAddress(address, TRUE), LogTypeConnecting);
    // KeepSocket takes its own reference, so the one from creation is released on both outcomes.
    ok = KeepSocket(socket);
    socket->Release();
    return ok;
}

BOOL CTransferConnection::Listen(WORD* port)
{
    if (!m_pProxy)
        return FALSE;
    ISocketEngine* engine = nullptr;
    if (!QuerySocketEngine(&engine))
        return FALSE;
    IEngineSocket* socket = nullptr;
    BOOL ok = engine->CreateListening(m_pProxy->GetEventsFace(), port, &socket);
    engine->Release();
    if (!ok || !socket)
        return FALSE;
    // Ownership works as in Connect, but neither the state nor the downloader's count changes
    // here.
    ok = KeepSocket(socket);
    socket->Release();
    return ok;
}

BOOL CTransferConnection::KeepSocket(IEngineSocket* socket)
{
    if (!socket || !socket->IsValid())
        return FALSE;
    // Registering comes before the append, so the list holds only sockets whose event was
    // accepted.
    if (!socket->RegisterEvent())
    {
        // Lets Open tell this refusal from the other failures, for which it leaves the item's
        // status alone.
        m_bRegisterRefused = TRUE;
        socket->Detach();
        return FALSE;
    }
    socket->AddRef();
    m_sockets.push_back(socket);
    return TRUE;
}

BOOL CTransferConnection::SendText(const char* text, int length, int socketIndex)
{
    if (socketIndex < 0 || socketIndex >= (int)m_sockets.size())
        return FALSE;
    return m_sockets[socketIndex]->Send(text, length);
}

void CTransferConnection::MarkClosed()
{
    // The flag is still clear on the first call only, so OnRemoved runs once, whether the end
    // comes through here or through Close. The scheduling pass below is asked for on each call.
    if (!m_bClosed)
        OnRemoved();
    m_bClosed = TRUE;
    if (m_pDownloader)
        m_pDownloader->Schedule();
}

void CTransferConnection::EnterReceiving()
{
    // The old state is kept so that only the change into receiving asks for a scheduling pass;
    // repeated calls just set the status again.
    int old = m_iState;
    m_iState = TransferReceiving;
    if (old != TransferReceiving && m_pDownloader)
        m_pDownloader->Schedule();
    if (m_pItem)
        m_pItem->SetStatus(StatusDownloading);
}

void CTransferConnection::Log(const char* text, int type)
{
    if (m_pDownloader)
        m_pDownloader->Notify(EventLog, (DWORD_PTR)text, (DWORD_PTR)type);
}

void STDMETHODCALLTYPE CTransferConnection::CheckTimeout()
{
    if (m_iState == TransferNew || m_bClosed || !m_pItem)
        return;
    DWORD connectLimit = 0, transferLimit = 0;
    GetNetTimeouts(connectLimit, transferLimit);
    // The limit follows the state. With limits of 30 and 60, a socket idle for 31 seconds times
    // out while connecting but not afterwards; one idle for exactly the limit is still within it.
    DWORD limit = m_iState == TransferConnecting ? connectLimit : transferLimit;
    for (IEngineSocket* socket : m_sockets)
    {
        if (!socket->IsTimeoutEnabled() || socket->GetIdleSeconds() <= limit)
            continue;
        // One idle socket ends the whole connection, so the loop returns without looking at the
        // others.
        MarkClosed();
        m_pItem->SetStatus(StatusTimeout);
        Log(StripUrlPassword(m_pItem->GetOriginalURL()), LogTypeTimeout);
        return;
    }
}

void STDMETHODCALLTYPE CTransferConnection::Close()
{
    // Held across the close: the proxy and the sockets may hold the last references to this connection.
    AddRef();
    // A connection dropped before it ended by itself leaves what it joined (the FTP logged-in host list).
    if (!m_bClosed)
        OnRemoved();
    // Cleared below, so a second Close does not log or lower the downloader's count again.
    if (m_bCounted)
    {
        std::vector<IEngineSocket*> sockets;
        // The list is swapped out first: a call that comes back in while the sockets are let go
        // finds no sockets, and the loop walks a vector nobody else can change.
        sockets.swap(m_sockets);
        for (IEngineSocket* socket : sockets)
        {
            socket->Detach();
            socket->Release();
        }
        Log(" ", LogTypeConnectionClosed);
        if (m_pDownloader)
            m_pDownloader->RemoveConnection();
        m_bCounted = FALSE;
    }
    if (m_pProxy)
        m_pProxy->Detach();
    if (m_pItem)
    {
        IDownloadItem* item = m_pItem;
        // Cleared before the release, so code run by the release already sees a connection without
        // an item.
        m_pItem = nullptr;
        item->Release();
    }
    // May delete this object, so nothing may touch a member after it.
    Release();
}

BOOL STDMETHODCALLTYPE CTransferConnection::OnConnect(IEngineSocket* socket, BOOL ok)
{
    if (!IsLive())
        return FALSE;
    if (ok)
    {
        sockaddr_in peer;
        socket->GetPeerAddress(&peer);
        // Success is only logged. The state stays as it was, so the connect limit goes on applying
        // until the state changes.
        Log(FormatNetAddress(peer, TRUE), LogTypeConnected);
    }
    else
    {
        m_pItem->SetStatus(StatusCantConnect);
        MarkClosed();
    }
    return TRUE;
}

BOOL STDMETHODCALLTYPE CTransferConnection::OnAccept(IEngineSocket* socket)
{
    // Looks at the item only, so the answer is still TRUE between MarkClosed and Close, unlike
    // OnData.
    return m_pItem != nullptr;
}

BOOL STDMETHODCALLTYPE CTransferConnection::OnClose(IEngineSocket* socket)
{
    return m_pItem != nullptr;
}

BOOL STDMETHODCALLTYPE CTransferConnection::OnWritable(IEngineSocket* socket)
{
    return m_pItem != nullptr;
}

BOOL STDMETHODCALLTYPE CTransferConnection::OnData(IEngineSocket* socket, const char* data, int length)
{
    // Data is refused as soon as MarkClosed has run, even though the item is held until Close.
    return IsLive();
}

BOOL STDMETHODCALLTYPE CTransferConnection::OnError(IEngineSocket* socket, int code)
{
    return m_pItem != nullptr;
}
