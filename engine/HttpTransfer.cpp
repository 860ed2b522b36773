#include "engine/HttpTransfer.h"

#include "engine/DownloadParams.h"
#include "engine/HttpRequest.h"
#include "engine/IDownloadItem.h"
#include "engine/IDownloader.h"
#include "engine/ISocketEngine.h"
#include "engine/TransferConnectionSettings.h"

ITransferConnection* CreateHttpTransfer(IDownloadItem* item, DWORD rangeStart, DWORD rangeEnd)
{
    CHttpTransfer* connection = new (std::nothrow) CHttpTransfer(item, rangeStart, rangeEnd);
    if (!connection)
        return nullptr;
    connection->AddRef();
    connection->Open();
    return connection->GetConnectionFace();
}

CHttpTransfer::CHttpTransfer(IDownloadItem* item, DWORD rangeStart, DWORD rangeEnd)
    : CTransferConnection(item, rangeStart, rangeEnd), m_bReplyPending(TRUE), m_bRequestSent(FALSE),
      m_bProbe(FALSE), m_bReadError(FALSE), m_bHasExpected(FALSE), m_ullExpected(0), m_ullReceived(0)
{
}

void CHttpTransfer::Fail(DWORD status)
{
    if (m_pItem)
        m_pItem->SetStatus(status);
    MarkClosed();
}

BOOL STDMETHODCALLTYPE CHttpTransfer::OnWritable(IEngineSocket* socket)
{
    if (!IsLive() || m_bRequestSent)
        return m_pItem != nullptr;
    SendRequest();
    return TRUE;
}

void CHttpTransfer::SendRequest()
{
    m_bRequestSent = TRUE;
    CDownloadParams* params = m_pItem->GetParams();
    if (!params)
    {
        MarkClosed();
        return;
    }
    CHttpRequest request;
    BOOL rangesReset = m_pItem->IsRangesReset();
    if (params->m_dwFlags & DownloadFlagWholeFile)
        request.m_iMethod = HttpWholeFile;
    else if (m_dwRangeStart == 0 && m_dwRangeEnd == 0 && !rangesReset)
        request.m_iMethod = HttpProbe;
    else
        request.m_iMethod = HttpRange;
    if (request.m_iMethod == HttpWholeFile || (request.m_iMethod == HttpRange && rangesReset))
    {
        // The whole file, from its first byte: the connection writes exactly what it asks for.
        DWORD size = m_pItem->GetSize();
        m_dwRangeStart = 0;
        m_dwRangeEnd = size ? size - 1 : kOpenEnd;
    }
    m_bProbe = request.m_iMethod == HttpProbe;

    request.m_csHost = params->m_csServer;
    request.m_wPort = params->m_wPort;
    request.m_csObject = params->m_csObject;
    request.m_csReferer = params->m_csPrevServer;
    request.m_iScheme = params->m_iScheme;
    request.m_bUseLogin = params->m_login.IsUsed();
    request.m_csUser = params->m_login.GetUser();
    request.m_csPassword = params->m_login.GetPassword();
    request.m_dwRangeStart = m_dwRangeStart;
    request.m_dwRangeEnd = m_dwRangeEnd;
    CString proxyHost;
    int proxyPort = 0;
    request.m_bUseProxy = GetNetHttpProxy(proxyHost, proxyPort);

    CString text = request.Format();
    if (!SendText(text, text.GetLength(), 0))
    {
        MarkClosed();
        return;
    }
    Log(request.Format(TRUE), LogTypeSent);
    m_iState = TransferRequestSent;
}

BOOL STDMETHODCALLTYPE CHttpTransfer::OnData(IEngineSocket* socket, const char* data, int length)
{
    if (!IsLive() || !data || length <= 0)
        return FALSE;
    if (!m_bReplyPending)
    {
        WriteBody(data, length);
        return TRUE;
    }
    int bodyOffset = 0;
    switch (m_collector.Add(data, length, bodyOffset))
    {
    case CHttpReplyCollector::NeedMore:
        return TRUE;
    case CHttpReplyCollector::Complete:
    {
        m_bReplyPending = FALSE;
        CHttpResponse reply;
        reply.Parse(m_collector.GetText(), m_collector.GetText().GetLength());
        HandleReply(reply, data + bodyOffset, length - bodyOffset);
        return TRUE;
    }
    default:
        // No status line, or no end of the header within the bound.
        m_bReplyPending = FALSE;
        Log(m_collector.GetText(), LogTypeReceived);
        Fail(StatusFailed);
        return TRUE;
    }
}

BOOL STDMETHODCALLTYPE CHttpTransfer::OnError(IEngineSocket* socket, int code)
{
    // A failed read, or a close with an error (a reset), is left to the idle time-out and the close; it
    // only marks the end as not clean.
    if (code == SocketErrorRead || code == SocketErrorClosed)
        m_bReadError = TRUE;
    return m_pItem != nullptr;
}

void CHttpTransfer::HandleReply(const CHttpResponse& reply, const char* body, int bodyLength)
{
    Log(reply.m_csText, LogTypeReceived);
    if (!reply.m_bParsed)
    {
        Fail(StatusFailed);
        return;
    }
    switch (reply.m_iStatus)
    {
    case 200:
        if (HandleOk(reply))
            WriteBody(body, bodyLength);
        break;
    case 206:
        if (HandlePartial(reply))
            WriteBody(body, bodyLength);
        break;
    case 300:
    case 301:
    case 302:
    {
        CString location;
        if (reply.GetHeader("Location", location))
        {
            m_pItem->Redirect(location);
            MarkClosed();
        }
        else
        {
            // Nowhere to go: asking again at once would repeat the same reply for ever, so this counts as a
            // transient server error and the retry limit ends it.
            Fail(StatusServerError);
        }
        break;
    }
    case 401:
        m_pItem->RequestAuthorization();
        MarkClosed();
        break;
    case 403:
        Fail(StatusForbidden);
        break;
    case 404:
        Fail(StatusFileNotFound);
        break;
    case 503:
    {
        int connections = m_pItem->GetConnectionCount();
        if (connections > 1)
        {
            m_pItem->SetConnectionLimit(connections - 1);
            MarkClosed();
        }
        else
        {
            Fail(StatusServerError);
        }
        break;
    }
    case 500:
    case 501:
    case 502:
        Fail(StatusServerError);
        break;
    default:
        Fail(StatusFailed);
        break;
    }
}

BOOL CHttpTransfer::HandleOk(const CHttpResponse& reply)
{
    CDownloadParams* params = m_pItem->GetParams();
    CString disposition;
    if (params && params->m_iClientID != ClientSearch && !m_pItem->IsFileOpen() &&
        reply.GetHeader("Content-Disposition", disposition))
    {
        CString name = CHttpResponse::FileNameFromDisposition(disposition);
        if (!name.IsEmpty())
            m_pItem->SetFileName(name);
    }
    BOOL html = reply.IsHtml();
    BOOL rangesReset = m_pItem->IsRangesReset();
    // A page served in place of the file: the download follows the page with one whole-file transfer.
    // Only a transfer that is not already that one closes here, so a page can never make the download loop.
    if (html && !rangesReset && !IsNetWebPageUrl(m_pItem->GetOriginalURL()))
    {
        MarkClosed();
        m_pItem->ResetRanges();
        m_pItem->MarkHtmlPage();
        return FALSE;
    }
    BOOL probe = m_bProbe;
    BOOL sizeKnown = FALSE;
    ULONGLONG length = 0;
    BOOL hasLength = reply.GetHeaderSize("Content-Length", length);
    if (probe && !html && hasLength)
    {
        if (!m_pItem->SetFileSize(length))
        {
            MarkClosed();
            return FALSE;
        }
        sizeKnown = TRUE;
    }
    if (params && (params->m_dwFlags & DownloadFlagWholeFile))
        probe = FALSE;
    if (!sizeKnown)
    {
        DWORD known = m_pItem->GetSize();
        if (!probe && hasLength && known != 0 && length != known)
        {
            // The server ignored the range and sent a file of another size: it changed since the size was
            // learnt. What was written belongs to the old file, so the new size drops it, and this reply,
            // the whole new file, is written from its first byte.
            if (!m_pItem->SetFileSize(length) || m_pItem->IsFinished())
            {
                MarkClosed();
                return FALSE;
            }
        }
        m_pItem->ResetRanges();
        if (probe)
        {
            MarkClosed();
            return FALSE;
        }
        DWORD size = m_pItem->GetSize();
        m_dwRangeStart = 0;
        m_dwRangeEnd = size ? size - 1 : kOpenEnd;
    }
    else if (probe)
    {
        MarkClosed();
        return FALSE;
    }
    m_bHasExpected = hasLength;
    m_ullExpected = length;
    return TRUE;
}

BOOL CHttpTransfer::HandlePartial(const CHttpResponse& reply)
{
    if (m_bProbe)
    {
        MarkClosed();
        return FALSE;
    }
    ULONGLONG first = 0, last = 0;
    LONGLONG total = 0;
    if (reply.GetContentRange(first, last, total))
    {
        DWORD size = m_pItem->GetSize();
        if (total >= 0 && size != 0 && (ULONGLONG)total != size)
        {
            // The file changed on the server: the item drops what it has and starts again.
            m_pItem->SetFileSize((ULONGLONG)total);
            MarkClosed();
            return FALSE;
        }
        if (first != m_dwRangeStart)
        {
            // The bytes would land at the wrong offset.
            Fail(StatusFailed);
            return FALSE;
        }
        m_bHasExpected = TRUE;
        m_ullExpected = last - first + 1;
    }
    else
    {
        ULONGLONG length = 0;
        if (reply.GetHeaderSize("Content-Length", length))
        {
            m_bHasExpected = TRUE;
            m_ullExpected = length;
        }
    }
    return TRUE;
}

void CHttpTransfer::WriteBody(const char* data, int length)
{
    if (!IsLive())
        return;
    m_pItem->SetSuperStatus(StatusNone);
    if (!data || length <= 0)
        return;
    ULONGLONG count = (ULONGLONG)length;
    if (m_dwRangeEnd != kOpenEnd)
    {
        ULONGLONG room = m_dwRangeStart > m_dwRangeEnd ? 0 : (ULONGLONG)m_dwRangeEnd - m_dwRangeStart + 1;
        if (count > room)
            count = room;
    }
    if (m_bHasExpected)
    {
        ULONGLONG remaining = m_ullExpected > m_ullReceived ? m_ullExpected - m_ullReceived : 0;
        if (count > remaining)
            count = remaining;
    }
    if (count == 0)
    {
        MarkClosed();
        return;
    }
    EnterReceiving();
    if (!m_sockets.empty())
        m_sockets[0]->SetLimited(TRUE);
    if (!m_pItem || !m_pItem->WriteData(m_dwRangeStart, data, (DWORD)count))
    {
        MarkClosed();
        return;
    }
    m_dwRangeStart += (DWORD)count;
    m_ullReceived += count;
    BOOL wholeUnknown = m_dwRangeEnd == kOpenEnd && m_pItem->IsRangesReset();
    BOOL bodyComplete = m_bHasExpected && m_ullReceived >= m_ullExpected;
    if (wholeUnknown && bodyComplete)
    {
        FinishWholeFile();
        return;
    }
    if ((m_dwRangeEnd != kOpenEnd && m_dwRangeStart > m_dwRangeEnd) || bodyComplete || count < (ULONGLONG)length)
        MarkClosed();
}

void CHttpTransfer::FinishWholeFile()
{
    IDownloadItem* item = m_pItem;
    item->AddRef();
    MarkClosed();
    item->FollowHtmlPage();
    item->Release();
}

BOOL STDMETHODCALLTYPE CHttpTransfer::OnClose(IEngineSocket* socket)
{
    if (!IsLive())
        return FALSE;
    if (m_bReplyPending)
    {
        m_bReplyPending = FALSE;
        if (m_collector.IsEmpty())
        {
            // Closed before any reply: a transient failure, so that the retry rules apply.
            Fail(StatusAborted);
            return TRUE;
        }
        CHttpResponse reply;
        reply.Parse(m_collector.GetText(), m_collector.GetText().GetLength());
        HandleReply(reply, nullptr, 0);
        if (!IsLive())
            return TRUE;
    }
    if (m_pItem->IsRangesReset() && m_dwRangeEnd == kOpenEnd)
    {
        // A transfer of unknown size ends the download only when its body is complete.
        if (!m_bReadError && (!m_bHasExpected || m_ullReceived >= m_ullExpected))
        {
            FinishWholeFile();
            return TRUE;
        }
        Fail(StatusAborted);
        return TRUE;
    }
    MarkClosed();
    return TRUE;
}
