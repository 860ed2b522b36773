// ITransferConnection: one connection of a download, fetching one byte range (or the whole file) over its
// own sockets. Made by the download item's connection factory (CreateHttpTransfer, engine/HttpTransfer.h;
// the FTP transfer likewise) and held by the item.
//
// Threads: every operation runs on the downloader's thread (construction and Close from the item's and the
// downloader's code, the socket events through the downloader's command 7).
#pragma once

#include <winsock2.h>
#include <windows.h>
#include <unknwn.h>

#include "core/SocketEventSink.h"   // IID_ITransferConnection

struct IDownloadItem;
struct IEngineSocket;

// Connection states.
enum ETransferState
{
    TransferNew = 0,          // no socket (creation failed): the item drops the connection
    TransferConnecting = 1,   // socket created and counted by the downloader
    TransferRequestSent = 2,  // the protocol sent its first request or command
    TransferReceiving = 3,    // data of the file arrives
};

struct ITransferConnection : public IUnknown
{
    // The range end is not 0 (a connection made for 0..0 fetches the whole file).
    virtual BOOL STDMETHODCALLTYPE HasRange() = 0;
    virtual int STDMETHODCALLTYPE GetState() = 0;
    // The connection has ended (error, time-out, end of range or of reply); the item drops it.
    virtual BOOL STDMETHODCALLTYPE IsClosed() = 0;
    // The next file offset to be written, and the last byte of the range (inclusive; 0xFFFFFFFF: until the
    // server closes).
    virtual DWORD STDMETHODCALLTYPE GetRangeStart() = 0;
    virtual DWORD STDMETHODCALLTYPE GetRangeEnd() = 0;
    // end - start + 1.
    virtual DWORD STDMETHODCALLTYPE GetRangeLength() = 0;
    // The reply (header) has not been read yet.
    virtual BOOL STDMETHODCALLTYPE IsReplyPending() = 0;
    virtual int STDMETHODCALLTYPE GetSocketCount() = 0;
    virtual BOOL STDMETHODCALLTYPE GetSocket(int index, IEngineSocket** out) = 0;
    // The idle check, on every tick of the downloader's timer: Timeout after dwConnect seconds in state 1,
    // dwTransfer seconds in states 2 and 3.
    virtual void STDMETHODCALLTYPE CheckTimeout() = 0;
    // Drops the sockets and the item; afterwards every event still in flight is ignored. Called by the item.
    virtual void STDMETHODCALLTYPE Close() = 0;
    // The item with a reference; FALSE after Close.
    virtual BOOL STDMETHODCALLTYPE GetItem(IDownloadItem** out) = 0;
    // Called once when the connection ends: by MarkClosed, or by Close for a connection that had not ended
    // (the FTP connection leaves its logged-in host list).
    virtual void STDMETHODCALLTYPE OnRemoved() = 0;
};
