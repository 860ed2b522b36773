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

private:
    bool IsProbe();
    void SendRequest();
    void HandleHeader(const char* body, int bodyLength);
    void HandleOk(const CHttpResponse& reply, const char* body, int bodyLength);
    void HandlePartial(const CHttpResponse& reply, const char* body, int bodyLength);
    void WriteBody(const char* data, int length);
    void Fail(DWORD status);

    BOOL m_bReplyPending;
    BOOL m_bRequestSent;
    CHttpReplyCollector m_collector;
    int m_iMethod;             // of the request sent (CHttpRequest methods)
    BOOL m_bProbe;             // the request sent was a probe
    BOOL m_bSizeChecked;       // a whole-file transfer of unknown size checks its length at the end
    ULONGLONG m_ullExpected;   // body bytes the reply announced (Content-Length), when m_bHasExpected
    BOOL m_bHasExpected;
    ULONGLONG m_ullReceived;   // body bytes received
};

// The connection factory's HTTP half: a new HTTP connection for the range (0, 0: the first, probing
// connection; rangeEnd 0xFFFFFFFF: to the end), already connecting. Returns it with one reference for the
// caller. When its socket could not be created, GetState() is 0: the caller closes and releases it.
ITransferConnection* CreateHttpTransfer(IDownloadItem* item, DWORD rangeStart, DWORD rangeEnd);
