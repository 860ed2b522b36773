// CHttpTransfer: the transfer connection that fetches a file, or one byte range of it, over HTTP/1.0,
// directly or through the HTTP proxy of the settings. One request per connection; the reply header says what
// the download is (size, file name, web page, redirect, login wanted, errors) and the body is written into
// the file at the connection's range.
//
// Threads: downloader's thread only.
#pragma once

#include "engine/HttpReply.h"
#include "engine/TransferConnection.h"

class CHttpTransfer : public CTransferConnection
{
public:
    CHttpTransfer(IDownloadItem* item, DWORD rangeStart, DWORD rangeEnd);

    BOOL STDMETHODCALLTYPE IsReplyPending() override { return m_bReplyPending; }

    BOOL STDMETHODCALLTYPE OnWritable(IEngineSocket* socket) override;
    BOOL STDMETHODCALLTYPE OnData(IEngineSocket* socket, const char* data, int length) override;
    BOOL STDMETHODCALLTYPE OnClose(IEngineSocket* socket) override;
    BOOL STDMETHODCALLTYPE OnError(IEngineSocket* socket, int code) override;

private:
    void SendRequest();
    // The header is complete (or the server closed): acts on it, then writes the body bytes that followed.
    void HandleReply(const CHttpResponse& reply, const char* body, int bodyLength);
    // FALSE when the connection ends with the reply's header.
    BOOL HandleOk(const CHttpResponse& reply);
    BOOL HandlePartial(const CHttpResponse& reply);
    void WriteBody(const char* data, int length);
    // A whole-file transfer of unknown size whose body is complete ends the download.
    void FinishWholeFile();
    void Fail(DWORD status);

    BOOL m_bReplyPending;
    BOOL m_bRequestSent;
    BOOL m_bProbe;             // the request sent was a probe (no range, first connection)
    BOOL m_bReadError;         // a read failed: the close that follows is not a clean end
    BOOL m_bHasExpected;       // the reply announced its body length
    ULONGLONG m_ullExpected;
    ULONGLONG m_ullReceived;   // body bytes received
    CHttpReplyCollector m_collector;
};

// The connection factory's HTTP half: a new HTTP connection for the range (0, 0: the first, probing
// connection; rangeEnd 0xFFFFFFFF: to the end), already connecting. Returns it with one reference for the
// caller. When its socket could not be created, GetState() is 0: the caller closes and releases it.
ITransferConnection* CreateHttpTransfer(IDownloadItem* item, DWORD rangeStart, DWORD rangeEnd);
