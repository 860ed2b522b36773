// The socket engine's faces: ISocketEngine (the service under SID_SocketEngine) and IEngineSocket (one
// non-blocking TCP socket served by that engine).
//
// Threads: the engine services sockets and calls their clients (ISocketEvents, core/SocketEventSink.h) on its
// own thread only. CreateConnected, CreateListening, AddSocket and RemoveSocket wait for the engine thread:
// never call them on the socket engine thread (host-lookup sinks, which run there, create no sockets).
// IEngineSocket operations may be called from the owner's thread; the flags are single bytes and the counts
// are interlocked.
#pragma once

#include <winsock2.h>
#include <windows.h>
#include <unknwn.h>

#include "classlib/String.h"
#include "core/SocketEventSink.h"

// {0191992C-00F3-44E7-AC61-5528FCFBF354}
inline const IID IID_ISocketEngine =
    {0x0191992C, 0x00F3, 0x44E7, {0xAC, 0x61, 0x55, 0x28, 0xFC, 0xFB, 0xF3, 0x54}};
// {71F354BD-8EAA-41A3-9C27-D5CDFB7A12AF}
inline const IID IID_IEngineSocket =
    {0x71F354BD, 0x8EAA, 0x41A3, {0x9C, 0x27, 0xD5, 0xCD, 0xFB, 0x7A, 0x12, 0xAF}};

// Commands of the socket engine (IEngine::PostCommand).
enum ESocketEngineCommand
{
    CmdAddSocket = 201,       // object IEngineSocket* (the post's reference, released by the engine)
    CmdRemoveSocket = 202,    // object IEngineSocket* (likewise)
    CmdDeliverResolve = 203,  // object CHostResolveRequest* (engine/HostLookup.h), freed by the engine
};

// Size of the one receive buffer of the socket engine; a read takes at most one byte less, and the byte
// after the data is set to zero.
const int SocketReceiveBufferSize = 409600;

// No download opens a new connection while this many sockets (or more) are open.
const int MaxOpenSocketsForNewConnection = 60;

struct IEngineSocket : public IUnknown
{
    virtual void STDMETHODCALLTYPE GetPeerAddress(sockaddr_in* out) = 0;
    // The local IPv4 address as "%d,%d,%d,%d" (network order), for the FTP PORT command; empty on failure.
    virtual CString STDMETHODCALLTYPE GetLocalAddressText() = 0;
    // A listening socket accepts its one peer and becomes the data socket (same object, client and flags).
    virtual BOOL STDMETHODCALLTYPE Accept() = 0;
    // Creation and connect (or listen) succeeded.
    virtual BOOL STDMETHODCALLTYPE IsValid() = 0;
    // Sets the event again when data is waiting or the socket is connected, so the engine serves it again.
    virtual void STDMETHODCALLTYPE Kick() = 0;
    // Seconds since the last send or the last read that returned something other than 0.
    virtual DWORD STDMETHODCALLTYPE GetIdleSeconds() = 0;
    // One recv; socket engine thread.
    virtual int STDMETHODCALLTYPE Receive(char* buffer, int size) = 0;
    // Delivers the whole buffer or reports failure. FALSE for a null buffer with a non-zero length.
    virtual BOOL STDMETHODCALLTYPE Send(const char* data, int length) = 0;
    // The client with a reference; FALSE when there is none.
    virtual BOOL STDMETHODCALLTYPE GetClient(ISocketEvents** out) = 0;
    virtual HANDLE STDMETHODCALLTYPE GetEventHandle() = 0;
    // WSAEnumNetworkEvents (resets the event); keeps the connected flag. A close comes with its error in
    // iErrorCode[FD_CLOSE_BIT] (WSAECONNRESET for a reset) even where the platform leaves it out. Socket
    // engine thread.
    virtual BOOL STDMETHODCALLTYPE EnumEvents(WSANETWORKEVENTS* out) = 0;
    virtual BOOL STDMETHODCALLTYPE HasPendingData() = 0;
    virtual BOOL STDMETHODCALLTYPE IsConnected() = 0;
    // Takes the socket out of the engine (waits for the engine thread), then drops the client.
    virtual void STDMETHODCALLTYPE Detach() = 0;
    // No read has returned anything yet.
    virtual BOOL STDMETHODCALLTYPE IsFirstRead() = 0;
    // Puts the socket's event into the engine's wait list. FALSE when the engine is missing or its wait list
    // is full (at most 63 sockets): the socket is then never served and its creator treats it as failed.
    virtual BOOL STDMETHODCALLTYPE RegisterEvent() = 0;
    virtual BOOL STDMETHODCALLTYPE IsEventUnregistered() = 0;
    virtual void STDMETHODCALLTYPE AddPendingNotification() = 0;
    virtual void STDMETHODCALLTYPE RemovePendingNotification() = 0;
    virtual int STDMETHODCALLTYPE GetPendingNotificationCount() = 0;
    // Reads after the first one go through the bandwidth limiter.
    virtual void STDMETHODCALLTYPE SetLimited(BOOL limited) = 0;
    virtual BOOL STDMETHODCALLTYPE IsLimited() = 0;
    // The owner's idle check applies to this socket.
    virtual void STDMETHODCALLTYPE SetTimeoutEnabled(BOOL enabled) = 0;
    virtual BOOL STDMETHODCALLTYPE IsTimeoutEnabled() = 0;
};

struct ISocketEngine : public IUnknown
{
    // A listening socket on any address and a free port (written in host order), with the client set. The
    // caller owns the reference handed out and registers the event (RegisterEvent) once it has kept it. A
    // socket that could not be created is handed out all the same (IsValid FALSE) but is not added to the
    // engine, so releasing it frees it. FALSE only for a null client or out pointer.
    virtual BOOL STDMETHODCALLTYPE CreateListening(ISocketEvents* client, WORD* port, IEngineSocket** out) = 0;
    // A socket connecting to address, as above; limited sets its limited flag.
    virtual BOOL STDMETHODCALLTYPE CreateConnected(ISocketEvents* client, const sockaddr_in& address,
                                                   IEngineSocket** out, BOOL limited) = 0;
    // Command 202 / 201, waiting for the engine thread.
    virtual void STDMETHODCALLTYPE RemoveSocket(IEngineSocket* socket) = 0;
    virtual void STDMETHODCALLTYPE AddSocket(IEngineSocket* socket) = 0;
    // The socket at an index of the engine's array, with a reference; any thread.
    virtual BOOL STDMETHODCALLTYPE GetAt(int index, IEngineSocket** out) = 0;
};

// A socket notification record for an owner engine's command 7: it holds a reference to the client and to the
// socket and counts as one pending notification of the socket until it is deleted. Null when memory is short.
CSocketNotification* NewSocketNotification(int type, ISocketEvents* client, IEngineSocket* socket);

// The number of live socket objects of the process (any owner, valid or not).
int GetOpenSocketCount();

// Creates the socket engine suspended (register it under SID_SocketEngine to start it). Returns its IEngine
// face with the creator's reference, or null.
struct IEngine;
IEngine* StartSocketEngine();

// The socket engine's interface from the service registry, with a reference; FALSE when not registered.
BOOL QuerySocketEngine(ISocketEngine** out);
