/*
 * Wraps one TCP socket together with an event object that the socket engine waits on. A
 * constructor either starts a connection or opens a listener, and RegisterEvent hands the event to
 * the engine. EnumEvents then reads what happened and keeps the connected flag current, while
 * Receive and Send move the data and restart the idle clock. Accept turns a listener into the
 * connection it accepted, within the same object. The client pointer is shared between threads and
 * is read and replaced under its own lock.
 */
#include "engine/EngineSocket.h"

#include "core/Guid.h"

namespace
{
LONG g_nOpenSockets = 0;
const long kAllEvents = FD_READ | FD_WRITE | FD_OOB | FD_ACCEPT | FD_CONNECT | FD_CLOSE;
const DWORD kSendWaitMs = 10000;

// The error of a connection whose close event carries none. Wine reports a reset as a plain close (no
// error, and a read returns 0), but sending on a reset connection still fails with WSAECONNRESET; a
// zero-length send puts nothing on the wire, so a clean close is left as it is.
int ClosedConnectionError(SOCKET s)
{
    char none = 0;
    if (::send(s, &none, 0, 0) != SOCKET_ERROR)
        return 0;
    int error = WSAGetLastError();
    // A full send buffer says nothing about the connection being lost, so it counts as no error.
    return error == WSAEWOULDBLOCK ? 0 : error;
}
} // namespace

int GetOpenSocketCount()
{
    // Exchanging 0 for 0 never changes the value; it is used as an atomic read.
    return (int)InterlockedCompareExchange(&g_nOpenSockets, 0, 0);
}

// Must run first in each constructor: the destructor compares both handles with their invalid
// values to decide what to close, and it lowers the counter raised here.
void CEngineSocket::Init()
{
    InterlockedIncrement(&g_nOpenSockets);
    m_nRefCount = 1;
    m_hEvent = WSA_INVALID_EVENT;
    m_hSocket = INVALID_SOCKET;
    m_bValid = 0;
    m_bNotRegistered = 1;
    m_dwLastActivity = GetTickCount();
    ZeroMemory(&m_peer, sizeof(m_peer));
    m_bNoDataYet = 1;
    m_nPending = 0;
    m_bLimited = 1;
    m_bTimeoutEnabled = 1;
    m_bConnected = 0;
    m_pClient = nullptr;
}

bool CEngineSocket::MakeEvent()
{
    m_hEvent = WSACreateEvent();
    if (m_hEvent == WSA_INVALID_EVENT)
        return false;
    // WSAEventSelect also switches the socket to non-blocking mode, which connect, Receive and
    // Send rely on.
    return WSAEventSelect(m_hSocket, m_hEvent, kAllEvents) == 0;
}

CEngineSocket::CEngineSocket(const sockaddr_in& address, int receiveBuffer)
{
    Init();
    m_peer = address;
    m_hSocket = socket(AF_INET, SOCK_STREAM, IPPROTO_TCP);
    if (m_hSocket == INVALID_SOCKET || !MakeEvent())
        return;
    // Only a hint: a socket the system keeps at its own size works the same, with smaller reads.
    if (receiveBuffer > 0)
        setsockopt(m_hSocket, SOL_SOCKET, SO_RCVBUF, (const char*)&receiveBuffer, sizeof(receiveBuffer));
    // A non-blocking connect normally reports WSAEWOULDBLOCK; the outcome follows as FD_CONNECT. A
    // valid socket is therefore not yet a connected one.
    if (connect(m_hSocket, (const sockaddr*)&m_peer, sizeof(m_peer)) != 0 && WSAGetLastError() != WSAEWOULDBLOCK)
        return;
    m_bValid = 1;
}

CEngineSocket::CEngineSocket(WORD* port)
{
    Init();
    if (!port)
        return;
    m_hSocket = socket(AF_INET, SOCK_STREAM, IPPROTO_TCP);
    if (m_hSocket == INVALID_SOCKET)
        return;
    sockaddr_in any;
    ZeroMemory(&any, sizeof(any));
    any.sin_family = AF_INET;
    any.sin_addr.s_addr = htonl(INADDR_ANY);
    // Port 0 lets the system choose a free port, which getsockname reads back below.
    any.sin_port = 0;
    if (bind(m_hSocket, (const sockaddr*)&any, sizeof(any)) != 0 || listen(m_hSocket, 1) != 0 || !MakeEvent())
        return;
    sockaddr_in bound;
    int length = sizeof(bound);
    if (getsockname(m_hSocket, (sockaddr*)&bound, &length) != 0)
        return;
    *port = ntohs(bound.sin_port);
    // Set only after every step has succeeded; an early return leaves the object invalid, and the
    // destructor closes whatever was opened.
    m_bValid = 1;
}

CEngineSocket::~CEngineSocket()
{
    if (m_hSocket != INVALID_SOCKET)
        closesocket(m_hSocket);
    if (m_hEvent != WSA_INVALID_EVENT)
        WSACloseEvent(m_hEvent);
    InterlockedDecrement(&g_nOpenSockets);
    if (m_pClient)
        m_pClient->Release();
}

STDMETHODIMP CEngineSocket::QueryInterface(REFIID riid, void** ppv)
{
    if (!ppv)
        return E_INVALIDARG;
    *ppv = nullptr;
    if (IsSameGuid(riid, IID_IUnknown) || IsSameGuid(riid, IID_IEngineSocket))
    {
        *ppv = static_cast<IEngineSocket*>(this);
        AddRef();
        return S_OK;
    }
    return E_NOINTERFACE;
}

STDMETHODIMP_(ULONG) CEngineSocket::AddRef()
{
    return (ULONG)InterlockedIncrement(&m_nRefCount);
}

STDMETHODIMP_(ULONG) CEngineSocket::Release()
{
    LONG n = InterlockedDecrement(&m_nRefCount);
    if (n == 0)
        delete this;
    // Uses the local copy, since the object and its counter may be gone by now.
    return (ULONG)n;
}

void CEngineSocket::SetClient(ISocketEvents* client)
{
    // The new client gets its reference before the old one loses its own, so setting the same
    // client again cannot destroy it in between.
    if (client)
        client->AddRef();
    ISocketEvents* old;
    {
        CSingleLock lock(&m_clientLock, TRUE);
        old = m_pClient;
        m_pClient = client;
    }
    // Released outside the lock, so code run by the client's destruction does not execute while it
    // is held.
    if (old)
        old->Release();
}

void STDMETHODCALLTYPE CEngineSocket::GetPeerAddress(sockaddr_in* out)
{
    if (out)
        *out = m_peer;
}

CString STDMETHODCALLTYPE CEngineSocket::GetLocalAddressText()
{
    sockaddr_in local;
    int length = sizeof(local);
    if (m_hSocket == INVALID_SOCKET || getsockname(m_hSocket, (sockaddr*)&local, &length) != 0)
        return CString();
    // The address is in network byte order, so b[0] is the first part on any machine. Loopback
    // gives "127,0,0,1", the comma form used by FTP's PORT command.
    const BYTE* b = (const BYTE*)&local.sin_addr.s_addr;
    CString text;
    text.Format("%d,%d,%d,%d", b[0], b[1], b[2], b[3]);
    return text;
}

// Replaces the listening socket by the accepted one, with a new event and a new registration. If
// accept yields nothing, the listener stays as it was; if a later step fails, the object becomes
// invalid.
BOOL STDMETHODCALLTYPE CEngineSocket::Accept()
{
    sockaddr_in peer;
    int length = sizeof(peer);
    SOCKET accepted = accept(m_hSocket, (sockaddr*)&peer, &length);
    if (accepted == INVALID_SOCKET)
        return FALSE;
    ISocketEngine* engine = nullptr;
    BOOL haveEngine = QuerySocketEngine(&engine);
    AddRef();   // the engine's array may hold the last other reference
    // The engine must let go of the socket before its event is closed, or it would keep a dead
    // handle.
    if (haveEngine)
        engine->RemoveSocket(this);
    closesocket(m_hSocket);
    WSACloseEvent(m_hEvent);
    m_hEvent = WSA_INVALID_EVENT;
    m_hSocket = accepted;
    m_peer = peer;
    m_bNotRegistered = 1;
    // The accepted socket gets an event of its own, since the listener's has just been closed.
    BOOL ok = MakeEvent() ? TRUE : FALSE;
    if (ok)
    {
        if (haveEngine)
            engine->AddSocket(this);
        m_bConnected = 1;
        ok = RegisterEvent();
    }
    if (!ok)
        m_bValid = 0;
    if (engine)
        engine->Release();
    // Balances the AddRef above and may delete the object, so only the local result is used
    // afterwards.
    Release();
    return ok;
}

void STDMETHODCALLTYPE CEngineSocket::Kick()
{
    // Signals the event by hand, so its waiter looks at this socket again without new network
    // activity.
    if (m_hEvent != WSA_INVALID_EVENT && (HasPendingData() || m_bConnected))
        WSASetEvent(m_hEvent);
}

DWORD STDMETHODCALLTYPE CEngineSocket::GetIdleSeconds()
{
    // Unsigned subtraction stays right when the tick counter wraps: from 0xFFFFFF00 to 0x00000100
    // is 512 ms, giving 0 seconds. Fractions are dropped, so 2999 ms gives 2.
    return (DWORD)(GetTickCount() - m_dwLastActivity) / 1000;
}

int STDMETHODCALLTYPE CEngineSocket::Receive(char* buffer, int size)
{
    int n = recv(m_hSocket, buffer, size, 0);
    // A result of 0 is the peer's orderly close; it neither restarts the idle clock nor ends the
    // first-read state.
    if (n != 0)
    {
        m_dwLastActivity = GetTickCount();
        m_bNoDataYet = 0;
    }
    return n;
}

// Returns TRUE only when all bytes were handed to the system; after FALSE a part may already have
// gone out. If 3000 of 5000 bytes are taken, the next round sends 2000 from offset 3000.
BOOL STDMETHODCALLTYPE CEngineSocket::Send(const char* data, int length)
{
    if (!data && length != 0)
        return FALSE;
    m_dwLastActivity = GetTickCount();
    int sent = 0;
    DWORD start = GetTickCount();
    while (sent < length)
    {
        int n = send(m_hSocket, data + sent, length - sent, 0);
        if (n > 0)
        {
            sent += n;
            continue;
        }
        // The limit of 10 seconds runs from the start of the call and is not extended by partial
        // progress. Each wait lasts at most 100 ms before send is tried again.
        if (n == SOCKET_ERROR && WSAGetLastError() == WSAEWOULDBLOCK && GetTickCount() - start < kSendWaitMs)
        {
            // The send buffer is full: wait a little for room rather than hand a half request to the peer.
            fd_set writable;
            FD_ZERO(&writable);
            FD_SET(m_hSocket, &writable);
            timeval tv = {0, 100000};
            select(0, nullptr, &writable, nullptr, &tv);
            continue;
        }
        return FALSE;
    }
    m_dwLastActivity = GetTickCount();
    return TRUE;
}

BOOL STDMETHODCALLTYPE CEngineSocket::GetClient(ISocketEvents** out)
{
    if (!out)
        return FALSE;
    CSingleLock lock(&m_clientLock, TRUE);
    if (!m_pClient)
        return FALSE;
    // The reference is taken while the lock is held, so SetClient on another thread cannot release
    // the client first. The caller must release it.
    m_pClient->AddRef();
    *out = m_pClient;
    return TRUE;
}

BOOL STDMETHODCALLTYPE CEngineSocket::EnumEvents(WSANETWORKEVENTS* out)
{
    // The call also clears the socket's event record and resets the event object, so the caller
    // has to handle everything reported in out.
    if (!out || WSAEnumNetworkEvents(m_hSocket, m_hEvent, out) != 0)
        return FALSE;
    if ((out->lNetworkEvents & FD_CONNECT) && out->iErrorCode[FD_CONNECT_BIT] == 0)
        m_bConnected = 1;
    if (out->lNetworkEvents & FD_CLOSE) {
        m_bConnected = 0;
        // An error already reported with the close is kept; only a close without one is probed.
        if (out->iErrorCode[FD_CLOSE_BIT] == 0)
            out->iErrorCode[FD_CLOSE_BIT] = ClosedConnectionError(m_hSocket);
    }
    return TRUE;
}

BOOL STDMETHODCALLTYPE CEngineSocket::HasPendingData()
{
    // FIONREAD gives the number of bytes that can be read without taking them.
    u_long pending = 0;
    if (m_hSocket == INVALID_SOCKET || ioctlsocket(m_hSocket, FIONREAD, &pending) != 0)
        return FALSE;
    return pending > 0 ? TRUE : FALSE;
}

void STDMETHODCALLTYPE CEngineSocket::Detach()
{
    ISocketEngine* engine = nullptr;
    if (QuerySocketEngine(&engine))
    {
        engine->RemoveSocket(this);
        engine->Release();
    }
    // Drops the client reference now instead of leaving it to the destructor.
    SetClient(nullptr);
}

BOOL STDMETHODCALLTYPE CEngineSocket::RegisterEvent()
{
    // Stays FALSE when there is no engine, when it lacks the IEngine face or when it refuses the
    // handle.
    BOOL ok = FALSE;
    ISocketEngine* engine = nullptr;
    if (QuerySocketEngine(&engine))
    {
        IEngine* face = nullptr;
        if (SUCCEEDED(engine->QueryInterface(IID_IEngine, (void**)&face)) && face)
        {
            ok = face->AddHandle(m_hEvent, (DWORD)(DWORD_PTR)static_cast<IEngineSocket*>(this));
            face->Release();
        }
        engine->Release();
    }
    // A refused handle stays unregistered, so that removing the socket does not look for it.
    m_bNotRegistered = ok ? 0 : 1;
    return ok;
}

void STDMETHODCALLTYPE CEngineSocket::AddPendingNotification()
{
    // The counter is atomic, so notifications may be added and removed on different threads; each
    // addition needs its matching removal.
    InterlockedIncrement(&m_nPending);
}

void STDMETHODCALLTYPE CEngineSocket::RemovePendingNotification()
{
    InterlockedDecrement(&m_nPending);
}

int STDMETHODCALLTYPE CEngineSocket::GetPendingNotificationCount()
{
    return (int)InterlockedCompareExchange(&m_nPending, 0, 0);
}
