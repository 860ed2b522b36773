// CSocketEngine: the one engine thread that serves every TCP socket of the program (download connections,
// the FTP browser's control and data connections). Each socket signals through an event of its own in the
// engine's wait list; when it fires the engine reads the socket through the bandwidth limiter into one shared
// receive buffer and calls the socket's client (ISocketEvents). Clients on other threads are reached through
// a socket event proxy (engine/SocketEventProxy.h).
//
// Threads: servicing, the limiter, the socket array and the receive buffer belong to the engine thread.
// Other threads change the array only through commands 201/202, waiting for them (ISocketEngine); GetAt reads
// the array under a lock.
#pragma once

#include <winsock2.h>
#include <windows.h>

#include <vector>

#include "classlib/Sync.h"
#include "core/Engine.h"
#include "engine/BandwidthLimiter.h"
#include "engine/ISocketEngine.h"

// A data notification (SocketNotifyData) carrying a copy of length bytes of data, zero-terminated; null for an
// empty block or when memory is short. Any thread.
CSocketNotification* NewSocketDataNotification(ISocketEvents* client, IEngineSocket* socket, const char* data,
                                               int length);

class CSocketEngine : public CEngine, public ISocketEngine
{
    DECLARE_DYNCREATE(CSocketEngine)

public:
    CSocketEngine();
    ~CSocketEngine() override;

    // IUnknown: IUnknown and IEngine give the engine face, ISocketEngine this one; one shared count.
    STDMETHODIMP QueryInterface(REFIID riid, void** ppv) override;
    STDMETHODIMP_(ULONG) AddRef() override { return CEngine::AddRef(); }
    STDMETHODIMP_(ULONG) Release() override { return CEngine::Release(); }

    // ISocketEngine
    BOOL STDMETHODCALLTYPE CreateListening(ISocketEvents* client, WORD* port, IEngineSocket** out) override;
    BOOL STDMETHODCALLTYPE CreateConnected(ISocketEvents* client, const sockaddr_in& address,
                                           IEngineSocket** out, BOOL limited) override;
    void STDMETHODCALLTYPE RemoveSocket(IEngineSocket* socket) override;
    void STDMETHODCALLTYPE AddSocket(IEngineSocket* socket) override;
    BOOL STDMETHODCALLTYPE GetAt(int index, IEngineSocket** out) override;

    ISocketEngine* GetSocketEngineFace() { return static_cast<ISocketEngine*>(this); }

protected:
    void OnStart() override;
    void OnStop() override;
    void OnHandle(DWORD cookie) override;
    void OnCommand(int type, void* object, DWORD param) override;
    void OnDiscardCommand(int type, void* object, DWORD param) override;
    void OnTimer(CEngineTimer* timer) override;

private:
    void ServiceSocket(IEngineSocket* socket);
    // One read into the shared buffer, handed to the client; false when nothing more is to be read.
    bool ReadOnce(IEngineSocket* socket, ISocketEvents* client, int size);
    // Bytes the socket may read now: a full read for a first read or a socket that is not limited, else the
    // limiter's allowance (None or 0: nothing).
    int GetReadSize(IEngineSocket* socket);
    // Reads of a socket while it is not limited are kept apart: they are charged to the quota when the socket
    // turns limited (a download's connection reads its reply unlimited, then its body limited), and never when
    // it stays unlimited (the FTP browser, a probe closed after its header).
    void AddUnpaid(IEngineSocket* socket, DWORD bytes);
    void PayUnpaid(IEngineSocket* socket);
    void DropUnpaid(IEngineSocket* socket);
    void DropUnpaid(size_t index);
    int FindSocket(IEngineSocket* socket);
    // Sockets whose close was seen while data was still waiting: served again until the data is read.
    bool IsClosing(IEngineSocket* socket);
    void SetClosing(IEngineSocket* socket, bool closing);

    std::vector<IEngineSocket*> m_sockets;   // one reference per entry
    CCriticalSection m_arrayLock;            // guards m_sockets against GetAt on other threads
    CBandwidthLimiter m_limiter;
    CEngineTimer* m_pTimer;
    std::vector<IEngineSocket*> m_closing;   // one reference per entry; engine thread only
    struct CUnpaid
    {
        IEngineSocket* socket;   // one reference
        DWORD bytes;
    };
    std::vector<CUnpaid> m_unpaid;           // engine thread only
};
