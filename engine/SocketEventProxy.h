// CSocketEventProxy: the socket client that the socket engine calls for a socket whose owner lives on another
// engine thread. Each event becomes a socket notification posted to the owner engine as command 7, which
// calls the real client on the owner's thread. Every received block is also reported to the downloader as
// traffic (EventTraffic).
//
// Threads: the ISocketEvents operations run on the socket engine thread; Detach on the owner's thread. The
// proxy's lock orders the two: a record is either posted before Detach or not at all. The traffic report
// is made without the lock, so the downloader's listeners may call back into the proxy.
#pragma once

#include <winsock2.h>
#include <windows.h>
#include <unknwn.h>

#include "classlib/Sync.h"
#include "core/SocketEventSink.h"

struct IEngine;
struct IDownloader;

// {FEF81823-CF45-4839-8280-56D91FD23A5A}
inline const IID IID_ISocketEventProxy =
    {0xFEF81823, 0xCF45, 0x4839, {0x82, 0x80, 0x56, 0xD9, 0x1F, 0xD2, 0x3A, 0x5A}};

struct ISocketEventProxy : public IUnknown
{
    // Drops the owner and the real client: every later event is ignored. Call it before dropping the sockets.
    virtual void STDMETHODCALLTYPE Detach() = 0;
};

class CSocketEventProxy final : public ISocketEvents, public ISocketEventProxy
{
public:
    // Keeps a reference to the client and the owner. The reference count starts at 0: the creator adds the
    // first reference.
    CSocketEventProxy(ISocketEvents* client, IEngine* owner);

    // IUnknown (IUnknown and ISocketEvents give the first face, ISocketEventProxy the second)
    STDMETHODIMP QueryInterface(REFIID riid, void** ppv) override;
    STDMETHODIMP_(ULONG) AddRef() override;
    STDMETHODIMP_(ULONG) Release() override;

    // ISocketEvents, socket engine thread; always TRUE.
    BOOL STDMETHODCALLTYPE OnConnect(IEngineSocket* socket, BOOL ok) override;
    BOOL STDMETHODCALLTYPE OnAccept(IEngineSocket* socket) override;
    BOOL STDMETHODCALLTYPE OnClose(IEngineSocket* socket) override;
    BOOL STDMETHODCALLTYPE OnWritable(IEngineSocket* socket) override;
    BOOL STDMETHODCALLTYPE OnData(IEngineSocket* socket, const char* data, int length) override;
    BOOL STDMETHODCALLTYPE OnError(IEngineSocket* socket, int code) override;

    // ISocketEventProxy
    void STDMETHODCALLTYPE Detach() override;

    ISocketEvents* GetEventsFace() { return static_cast<ISocketEvents*>(this); }

private:
    ~CSocketEventProxy();
    void Post(int type, IEngineSocket* socket, DWORD value, const char* data, int length);
    // The downloader with a reference for the caller (looked up on first use and kept); null when the proxy
    // is detached or no downloader is registered.
    IDownloader* GetDownloader();

    LONG m_nRefCount;
    CCriticalSection m_lock;
    IEngine* m_pOwner;
    ISocketEvents* m_pClient;
    IDownloader* m_pDownloader;
};
