// CTransferConnection: the common base of the protocol connections (HTTP, FTP). It owns the connection's
// sockets and its socket event proxy, the state and the byte range, the idle time-out check and the orderly
// close, and reports to its download item and to the downloader.
//
// Threads: downloader's thread only (construction, Close, the socket events through command 7).
// Lifetime: reference counted, the count starts at 0 (the creator adds the first reference); the item holds
// one, and the downloader's dispatch of a notification holds one while it runs.
#pragma once

#include <winsock2.h>
#include <windows.h>
#include <unknwn.h>

#include <vector>

#include "classlib/String.h"
#include "engine/ITransferConnection.h"
#include "core/SocketEventSink.h"

struct IDownloadItem;
struct IDownloader;
struct IEngineSocket;
class CSocketEventProxy;

// The range end of a connection that reads to the end of a file of unknown size.
const DWORD kOpenEnd = 0xFFFFFFFF;

class CTransferConnection : public ITransferConnection, public ISocketEvents
{
public:
    // IUnknown: IUnknown and ITransferConnection give the first face, ISocketEvents the second.
    STDMETHODIMP QueryInterface(REFIID riid, void** ppv) override;
    STDMETHODIMP_(ULONG) AddRef() override;
    STDMETHODIMP_(ULONG) Release() override;

    // ITransferConnection
    BOOL STDMETHODCALLTYPE HasRange() override;
    int STDMETHODCALLTYPE GetState() override { return m_iState; }
    BOOL STDMETHODCALLTYPE IsClosed() override { return m_bClosed; }
    DWORD STDMETHODCALLTYPE GetRangeStart() override { return m_dwRangeStart; }
    DWORD STDMETHODCALLTYPE GetRangeEnd() override { return m_dwRangeEnd; }
    DWORD STDMETHODCALLTYPE GetRangeLength() override { return m_dwRangeEnd - m_dwRangeStart + 1; }
    BOOL STDMETHODCALLTYPE IsReplyPending() override { return FALSE; }
    int STDMETHODCALLTYPE GetSocketCount() override { return (int)m_sockets.size(); }
    BOOL STDMETHODCALLTYPE GetSocket(int index, IEngineSocket** out) override;
    void STDMETHODCALLTYPE CheckTimeout() override;
    void STDMETHODCALLTYPE Close() override;
    BOOL STDMETHODCALLTYPE GetItem(IDownloadItem** out) override;
    void STDMETHODCALLTYPE OnRemoved() override {}

    // ISocketEvents: OnConnect logs and fails the connection on a connect error; the others only answer
    // whether the connection is still live. The protocol classes replace them.
    BOOL STDMETHODCALLTYPE OnConnect(IEngineSocket* socket, BOOL ok) override;
    BOOL STDMETHODCALLTYPE OnAccept(IEngineSocket* socket) override;
    BOOL STDMETHODCALLTYPE OnClose(IEngineSocket* socket) override;
    BOOL STDMETHODCALLTYPE OnWritable(IEngineSocket* socket) override;
    BOOL STDMETHODCALLTYPE OnData(IEngineSocket* socket, const char* data, int length) override;
    BOOL STDMETHODCALLTYPE OnError(IEngineSocket* socket, int code) override;

    ITransferConnection* GetConnectionFace() { return static_cast<ITransferConnection*>(this); }
    ISocketEvents* GetEventsFace() { return static_cast<ISocketEvents*>(this); }

    // Connects to the item's address (GetSockAddr). Call once, right after construction and after the
    // creator has taken its reference. When the socket exists the state is 1 and the downloader counts the
    // connection; otherwise the state stays 0 and the item drops the connection.
    void Open();

protected:
    CTransferConnection(IDownloadItem* item, DWORD rangeStart, DWORD rangeEnd);
    virtual ~CTransferConnection();

    // A socket to address through the socket engine, with the proxy as client; logs "Connecting".
    BOOL Connect(const sockaddr_in& address, BOOL limited);
    // A listening socket; port receives its port (host order).
    BOOL Listen(WORD* port);
    // Appends a valid socket to the list and registers its event; a socket that is not valid, or whose event
    // the engine refuses, is left out (FALSE).
    BOOL KeepSocket(IEngineSocket* socket);
    BOOL SendText(const char* text, int length, int socketIndex);
    // Ends the connection: OnRemoved, closed flag, a scheduling pass.
    void MarkClosed();
    // State 3 (a scheduling pass when it was not 3 already) and status Downloading.
    void EnterReceiving();
    // A log entry (EventLog) through the downloader.
    void Log(const char* text, int type);
    // The item is held and the connection has not closed.
    bool IsLive() const { return m_pItem != nullptr && !m_bClosed; }

    IDownloadItem* m_pItem;                 // counted; cleared by Close
    std::vector<IEngineSocket*> m_sockets;  // counted
    int m_iState;
    BOOL m_bClosed;
    BOOL m_bCounted;
    DWORD m_dwRangeStart;
    DWORD m_dwRangeEnd;
    IDownloader* m_pDownloader;             // counted
    CSocketEventProxy* m_pProxy;            // counted
    BOOL m_bRegisterRefused;                // a socket was made but the engine could not serve it

private:
    LONG m_nRefCount;
};
