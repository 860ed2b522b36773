#include "engine/SocketEngine.h"

#include <cstring>
#include <new>

#include "core/Guid.h"
#include "core/IServiceRegistry.h"
#include "core/ServiceIds.h"
#include "engine/EngineSocket.h"
#include "engine/HostLookup.h"
#include "engine/TransferConnectionSettings.h"

IMPLEMENT_DYNCREATE(CSocketEngine, CEngine)

namespace
{
// The one receive buffer, used on the socket engine thread only.
char g_receiveBuffer[SocketReceiveBufferSize];
const int kMaxRead = SocketReceiveBufferSize - 1;
const int kMaxPendingNotifications = 9;
const DWORD kTimerMs = 200;
// Receive buffer of a new connection when the traffic mode lets a socket read full blocks: room for more than
// two reads, so that the data of one full read is waiting each time the socket is serviced.
const int kLargeReceiveBuffer = 1024 * 1024;
// In a limited mode, one window of quota (and no less than this): the reads that are not held back (a first
// read, a reply read before the socket turns limited) take what is waiting, so a buffer the system lets grow
// would make them bursts of many windows; and the server is not let run far ahead of what is passed on.
const int kMinLimitedReceiveBuffer = 16384;

int ReceiveBufferFor(DWORD quota)
{
    DWORD window = (quota > 0x7FFFFFFF ? 0x7FFFFFFF : quota) / 5;
    if (window >= (DWORD)SocketReceiveBufferSize)
        return kLargeReceiveBuffer;
    if (window == 0)
        return 0;   // the Stopped mode: left to the system
    return window > (DWORD)kMinLimitedReceiveBuffer ? (int)window : kMinLimitedReceiveBuffer;
}

// Copies of received blocks on their way to the owner thread. Blocks from this size up are taken from a small
// pool of receive-sized blocks: a fresh heap block of that size costs its page faults again on every read.
const int kPooledCopyMin = 64 * 1024;
const size_t kMaxFreeBlocks = 8;

class CBlockPool
{
public:
    char* Take()
    {
        {
            CSingleLock lock(&m_lock, TRUE);
            if (!m_free.empty())
            {
                char* block = m_free.back();
                m_free.pop_back();
                return block;
            }
        }
        return new (std::nothrow) char[SocketReceiveBufferSize];
    }
    void Give(char* block)
    {
        {
            CSingleLock lock(&m_lock, TRUE);
            if (m_free.size() < kMaxFreeBlocks)
            {
                m_free.push_back(block);
                return;
            }
        }
        delete[] block;
    }

private:
    CCriticalSection m_lock;
    std::vector<char*> m_free;
};

// Never destroyed: records still in flight at exit may give their blocks back.
CBlockPool& BlockPool()
{
    static CBlockPool* pool = new CBlockPool;
    return *pool;
}

// The record of one socket event: the socket half (its reference and its pending count) is held here.
class CEngineSocketNotification : public CSocketNotification
{
public:
    CEngineSocketNotification(int type, ISocketEvents* client, IEngineSocket* socket)
        : CSocketNotification(type, client, socket)
    {
        if (m_pSocket)
        {
            m_pSocket->AddRef();
            m_pSocket->AddPendingNotification();
        }
    }
    ~CEngineSocketNotification() override
    {
        if (m_bPooled && m_pData)
        {
            BlockPool().Give(m_pData);
            m_pData = nullptr;
        }
        if (m_pSocket)
        {
            m_pSocket->RemovePendingNotification();
            m_pSocket->Release();
        }
    }

    bool m_bPooled = false;   // m_pData is a block of the pool
};
} // namespace

CSocketNotification* NewSocketNotification(int type, ISocketEvents* client, IEngineSocket* socket)
{
    return new (std::nothrow) CEngineSocketNotification(type, client, socket);
}

CSocketNotification* NewSocketDataNotification(ISocketEvents* client, IEngineSocket* socket, const char* data,
                                               int length)
{
    if (!data || length <= 0)
        return nullptr;
    bool pooled = length >= kPooledCopyMin && length < SocketReceiveBufferSize;
    char* copy = pooled ? BlockPool().Take() : new (std::nothrow) char[length + 1];
    if (!copy)
        return nullptr;
    memcpy(copy, data, length);
    copy[length] = 0;
    CEngineSocketNotification* record = new (std::nothrow) CEngineSocketNotification(SocketNotifyData, client, socket);
    if (!record)
    {
        if (pooled)
            BlockPool().Give(copy);
        else
            delete[] copy;
        return nullptr;
    }
    record->m_pData = copy;
    record->m_nLength = length;
    record->m_bPooled = pooled;
    return record;
}

IEngine* StartSocketEngine()
{
    CSocketEngine* engine = (CSocketEngine*)AfxBeginThread(RUNTIME_CLASS(CSocketEngine), THREAD_PRIORITY_NORMAL,
                                                            0, CREATE_SUSPENDED);
    return engine ? engine->GetEngineFace() : nullptr;
}

BOOL QuerySocketEngine(ISocketEngine** out)
{
    if (!out)
        return FALSE;
    IServiceRegistry* registry = nullptr;
    if (!GetServiceRegistry(&registry) || !registry)
        return FALSE;
    IEngine* service = nullptr;
    if (!registry->GetService(SID_SocketEngine, &service) || !service)
        return FALSE;
    ISocketEngine* engine = nullptr;
    HRESULT hr = service->QueryInterface(IID_ISocketEngine, (void**)&engine);
    service->Release();
    if (FAILED(hr) || !engine)
        return FALSE;
    *out = engine;
    return TRUE;
}

CSocketEngine::CSocketEngine() : m_pTimer(nullptr)
{
}

CSocketEngine::~CSocketEngine()
{
    for (IEngineSocket* socket : m_sockets)
        socket->Release();
    m_sockets.clear();
    for (IEngineSocket* socket : m_closing)
        socket->Release();
    m_closing.clear();
    for (CUnpaid& entry : m_unpaid)
        entry.socket->Release();
    m_unpaid.clear();
}

STDMETHODIMP CSocketEngine::QueryInterface(REFIID riid, void** ppv)
{
    if (!ppv)
        return E_INVALIDARG;
    if (IsSameGuid(riid, IID_ISocketEngine))
    {
        *ppv = static_cast<ISocketEngine*>(this);
        AddRef();
        return S_OK;
    }
    return CEngine::QueryInterface(riid, ppv);
}

BOOL STDMETHODCALLTYPE CSocketEngine::CreateListening(ISocketEvents* client, WORD* port, IEngineSocket** out)
{
    if (!client || !out)
        return FALSE;
    CEngineSocket* socket = new (std::nothrow) CEngineSocket(port);
    if (!socket)
        return FALSE;
    socket->SetClient(client);
    *out = socket;
    // A socket that failed is not added: its creator's release frees it (and its open-socket count).
    if (socket->IsValid())
        AddSocket(socket);
    return TRUE;
}

BOOL STDMETHODCALLTYPE CSocketEngine::CreateConnected(ISocketEvents* client, const sockaddr_in& address,
                                                      IEngineSocket** out, BOOL limited)
{
    if (!client || !out)
        return FALSE;
    CEngineSocket* socket = new (std::nothrow) CEngineSocket(address, ReceiveBufferFor(GetNetTransferQuota()));
    if (!socket)
        return FALSE;
    socket->SetLimited(limited);
    socket->SetClient(client);
    *out = socket;
    if (socket->IsValid())
        AddSocket(socket);
    return TRUE;
}

void STDMETHODCALLTYPE CSocketEngine::RemoveSocket(IEngineSocket* socket)
{
    if (!socket)
        return;
    socket->AddRef();
    if (!PostCommand(CmdRemoveSocket, socket, 0, TRUE))
        socket->Release();
}

void STDMETHODCALLTYPE CSocketEngine::AddSocket(IEngineSocket* socket)
{
    if (!socket)
        return;
    socket->AddRef();
    if (!PostCommand(CmdAddSocket, socket, 0, TRUE))
        socket->Release();
}

BOOL STDMETHODCALLTYPE CSocketEngine::GetAt(int index, IEngineSocket** out)
{
    if (!out)
        return FALSE;
    CSingleLock lock(&m_arrayLock, TRUE);
    if (index < 0 || index >= (int)m_sockets.size() || !m_sockets[index])
        return FALSE;
    *out = m_sockets[index];
    (*out)->AddRef();
    return TRUE;
}

int CSocketEngine::FindSocket(IEngineSocket* socket)
{
    for (size_t i = 0; i < m_sockets.size(); i++)
        if (m_sockets[i] == socket)
            return (int)i;
    return -1;
}

void CSocketEngine::OnStart()
{
    m_pTimer = CreateTimer(kTimerMs);
}

void CSocketEngine::OnStop()
{
    if (m_pTimer)
        KillTimer(m_pTimer);
    m_pTimer = nullptr;
}

void CSocketEngine::OnCommand(int type, void* object, DWORD param)
{
    switch (type)
    {
    case CmdAddSocket:
    {
        IEngineSocket* socket = (IEngineSocket*)object;
        if (!socket)
            break;
        {
            CSingleLock lock(&m_arrayLock, TRUE);
            if (FindSocket(socket) < 0)
            {
                socket->AddRef();
                m_sockets.push_back(socket);
            }
        }
        socket->Release();
        break;
    }
    case CmdRemoveSocket:
    {
        IEngineSocket* socket = (IEngineSocket*)object;
        if (!socket)
            break;
        IEngineSocket* removed = nullptr;
        {
            CSingleLock lock(&m_arrayLock, TRUE);
            int index = FindSocket(socket);
            if (index >= 0)
            {
                removed = m_sockets[index];
                m_sockets.erase(m_sockets.begin() + index);
            }
        }
        if (removed)
        {
            SetClosing(removed, false);
            DropUnpaid(removed);
            if (!removed->IsEventUnregistered())
                RemoveHandle(removed->GetEventHandle(), TRUE);
            removed->Release();
        }
        socket->Release();
        break;
    }
    case CmdDeliverResolve:
        DeliverHostResolve((CHostResolveRequest*)object);
        break;
    default:
        break;
    }
}

void CSocketEngine::OnDiscardCommand(int type, void* object, DWORD)
{
    // The sockets' posters wait for their commands; a lookup result is ours.
    if (type == CmdDeliverResolve)
        delete (CHostResolveRequest*)object;
}

void CSocketEngine::OnHandle(DWORD cookie)
{
    IEngineSocket* socket = (IEngineSocket*)(DWORD_PTR)cookie;
    if (!socket)
        return;
    socket->AddRef();
    ServiceSocket(socket);
    socket->Release();
}

bool CSocketEngine::ReadOnce(IEngineSocket* socket, ISocketEvents* client, int size)
{
    int n = socket->Receive(g_receiveBuffer, size);
    if (n == SOCKET_ERROR)
    {
        if (WSAGetLastError() != WSAEWOULDBLOCK)
            client->OnError(socket, 1);
        return false;
    }
    if (n <= 0)
        return false;
    g_receiveBuffer[n] = 0;
    if (socket->IsLimited())
        m_limiter.Count((DWORD)n, GetNetTransferQuota());
    else
        AddUnpaid(socket, (DWORD)n);
    client->OnData(socket, g_receiveBuffer, n);
    return true;
}

int CSocketEngine::GetReadSize(IEngineSocket* socket)
{
    if (socket->IsFirstRead() || !socket->IsLimited())
        return kMaxRead;
    PayUnpaid(socket);
    int size = m_limiter.GetAllowance(GetTickCount(), GetNetTransferQuota(), GetOpenSocketCount());
    return size > kMaxRead ? kMaxRead : size;
}

void CSocketEngine::ServiceSocket(IEngineSocket* socket)
{
    if (socket->GetPendingNotificationCount() > kMaxPendingNotifications)
    {
        Sleep(1);
        return;
    }
    ISocketEvents* client = nullptr;
    if (!socket->GetClient(&client) || !client)
        return;

    WSANETWORKEVENTS events;
    ZeroMemory(&events, sizeof(events));
    if (!socket->EnumEvents(&events))
    {
        client->OnError(socket, 0);
        ZeroMemory(&events, sizeof(events));
    }
    long bits = events.lNetworkEvents;
    if (bits & FD_CONNECT)
        client->OnConnect(socket, events.iErrorCode[FD_CONNECT_BIT] == 0 ? TRUE : FALSE);
    if (bits & FD_ACCEPT)
        client->OnAccept(socket);

    bool closing = (bits & FD_CLOSE) != 0 || IsClosing(socket);
    if ((bits & FD_CLOSE) && events.iErrorCode[FD_CLOSE_BIT] != 0)
        client->OnError(socket, SocketErrorClosed);
    if (closing)
    {
        // What the peer sent before closing is read before the close is reported, one read per service, so
        // that a slow owner still holds the reads back. A limited socket reads it within the quota too: its
        // whole receive buffer at once would be a burst at the end of every section.
        int size = socket->HasPendingData() ? GetReadSize(socket) : 0;
        if (size > 0)
            ReadOnce(socket, client, size);
        if (socket->HasPendingData())
        {
            SetClosing(socket, true);
            // Held back: the timer's kick serves it again once there is credit.
            if (size > 0)
                WSASetEvent(socket->GetEventHandle());
            client->Release();
            return;
        }
        SetClosing(socket, false);
    }
    else if (socket->HasPendingData())
    {
        int size = GetReadSize(socket);
        if (size > 0)
            ReadOnce(socket, client, size);
    }

    if (socket->IsConnected())
        client->OnWritable(socket);
    if (closing)
        client->OnClose(socket);
    client->Release();
}

void CSocketEngine::AddUnpaid(IEngineSocket* socket, DWORD bytes)
{
    for (CUnpaid& entry : m_unpaid)
    {
        if (entry.socket == socket)
        {
            // Kept from wrapping: the limiter keeps a debt to a few seconds of quota anyway.
            entry.bytes = entry.bytes + bytes < entry.bytes ? 0xFFFFFFFF : entry.bytes + bytes;
            return;
        }
    }
    socket->AddRef();
    m_unpaid.push_back({socket, bytes});
}

void CSocketEngine::PayUnpaid(IEngineSocket* socket)
{
    for (size_t i = 0; i < m_unpaid.size(); i++)
    {
        if (m_unpaid[i].socket == socket)
        {
            m_limiter.Count(m_unpaid[i].bytes, GetNetTransferQuota());
            DropUnpaid(i);
            return;
        }
    }
}

void CSocketEngine::DropUnpaid(IEngineSocket* socket)
{
    for (size_t i = 0; i < m_unpaid.size(); i++)
        if (m_unpaid[i].socket == socket)
            return DropUnpaid(i);
}

void CSocketEngine::DropUnpaid(size_t index)
{
    m_unpaid[index].socket->Release();
    m_unpaid.erase(m_unpaid.begin() + index);
}

bool CSocketEngine::IsClosing(IEngineSocket* socket)
{
    for (IEngineSocket* s : m_closing)
        if (s == socket)
            return true;
    return false;
}

void CSocketEngine::SetClosing(IEngineSocket* socket, bool closing)
{
    for (size_t i = 0; i < m_closing.size(); i++)
    {
        if (m_closing[i] == socket)
        {
            if (!closing)
            {
                m_closing[i]->Release();
                m_closing.erase(m_closing.begin() + i);
            }
            return;
        }
    }
    if (closing)
    {
        socket->AddRef();
        m_closing.push_back(socket);
    }
}

void CSocketEngine::OnTimer(CEngineTimer* timer)
{
    if (timer != m_pTimer)
        return;
    // Every tick, also while the limiter has no credit: a debt can last seconds, and connected sockets get
    // their OnWritable from these services. A held-back read asks the limiter again and is refused cheaply.
    std::vector<IEngineSocket*> sockets;
    {
        CSingleLock lock(&m_arrayLock, TRUE);
        sockets = m_sockets;
        for (IEngineSocket* socket : sockets)
            socket->AddRef();
    }
    for (IEngineSocket* socket : sockets)
    {
        socket->Kick();
        socket->Release();
    }
}
