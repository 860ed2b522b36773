#include "engine/FtpTransfer.h"

#include "core/ProxyInfo.h"
#include "core/Settings.h"
#include "engine/DownloadParams.h"
#include "engine/FtpLoggedInHosts.h"
#include "engine/FtpReplyValues.h"
#include "engine/IDownloadItem.h"
#include "engine/IDownloader.h"
#include "engine/ISocketEngine.h"
#include "engine/TransferConnectionSettings.h"

ITransferConnection* CreateFtpTransfer(IDownloadItem* item, DWORD rangeStart, DWORD rangeEnd)
{
    CFtpTransfer* connection = new (std::nothrow) CFtpTransfer(item, rangeStart, rangeEnd);
    if (!connection)
        return nullptr;
    connection->AddRef();
    connection->Open();
    return connection->GetConnectionFace();
}

CFtpTransfer::CFtpTransfer(IDownloadItem* item, DWORD rangeStart, DWORD rangeEnd)
    : CTransferConnection(item, rangeStart, rangeEnd), m_bReplyPending(TRUE), m_bRequestSent(FALSE),
      m_eLastCommand(CmdNone), m_bReady(FALSE), m_bPasswordWanted(FALSE), m_bDataOpen(FALSE),
      m_eMode(ModeRange), m_bPassive(FALSE), m_bTransferring(FALSE), m_bAwaitingEnd(FALSE),
      m_bWantSize(FALSE), m_bDataClosed(FALSE), m_bTransferDone(FALSE)
{
    m_bPassive = GetFTP_ProxyInfo().m_bPasv;
    if (!m_pItem)
        return;
    CDownloadParams* params = m_pItem->GetParams();
    BOOL wholeFlag = params && (params->m_dwFlags & DownloadFlagWholeFile);
    BOOL rangesReset = m_pItem->IsRangesReset();
    if (rangeStart == 0 && rangeEnd == 0 && (wholeFlag || rangesReset))
    {
        // One transfer from the first byte; its end is the known size, else the server's close.
        m_eMode = ModeWholeFile;
        DWORD size = m_pItem->GetSize();
        m_dwRangeStart = 0;
        m_dwRangeEnd = size ? size - 1 : kOpenEnd;
    }
    else if (rangeStart == 0 && rangeEnd == 0)
    {
        m_eMode = ModeProbe;
    }
}

void CFtpTransfer::Fail(DWORD status)
{
    if (m_pItem)
        m_pItem->SetStatus(status);
    MarkClosed();
}

void STDMETHODCALLTYPE CFtpTransfer::OnRemoved()
{
    RemoveLoggedIn(GetConnectionFace());
}

BOOL CFtpTransfer::SendCommand(ECommand command, const CString& text)
{
    // A line end inside a command would end it early and start another one.
    if (text.FindOneOf("\r\n") >= 0 || text.Str().find('\0') != std::string::npos)
    {
        Fail(StatusFailed);
        return FALSE;
    }
    CString line = text + "\r\n";
    if (!SendText(line, line.GetLength(), 0))
    {
        MarkClosed();
        return FALSE;
    }
    Log(command == CmdPass ? CString("PASS ********") : text, LogTypeSent);
    m_eLastCommand = command;
    m_bReady = FALSE;
    m_bRequestSent = TRUE;
    if (m_iState < TransferRequestSent)
        m_iState = TransferRequestSent;
    return TRUE;
}

void CFtpTransfer::SendNextCommand()
{
    while (IsLive() && m_bReady && !m_sockets.empty())
    {
        CDownloadParams* params = m_pItem->GetParams();
        if (!params)
        {
            MarkClosed();
            return;
        }
        const CLoginInfo& login = params->m_login;
        CString text;
        switch (m_eLastCommand)
        {
        case CmdNone:
        {
            CString user = login.IsUsed() ? login.GetUser() : CString("anonymous");
            CFTPProxyInfo proxy = GetFTP_ProxyInfo();
            if (proxy.IsValid())
                text.Format("USER %s@%s", (const char*)user, (const char*)m_pItem->GetServer());
            else
                text.Format("USER %s", (const char*)user);
            SendCommand(CmdUser, text);
            return;
        }
        case CmdUser:
            if (!m_bPasswordWanted)
            {
                // Logged in without a password: on as if PASS had been answered.
                m_eLastCommand = CmdPass;
                continue;
            }
            text = "PASS ";
            text += login.IsUsed() ? login.GetPassword() : GetDownloadAnonymousPassword();
            SendCommand(CmdPass, text);
            return;
        case CmdPass:
            SendCommand(CmdType, "TYPE I");
            return;
        case CmdType:
        {
            if (m_bPassive)
            {
                SendCommand(CmdPasv, "PASV");
                return;
            }
            CString local = m_sockets[0]->GetLocalAddressText();
            WORD port = 0;
            if (local.IsEmpty() || !Listen(&port) || m_sockets.size() < 2)
            {
                Fail(StatusFailed);
                return;
            }
            text.Format("PORT %s,%d,%d", (const char*)local, port / 256, port % 256);
            SendCommand(CmdPort, text);
            return;
        }
        case CmdPasv:
        case CmdPort:
            text.Format("REST %u", (unsigned)m_dwRangeStart);
            SendCommand(CmdRest, text);
            return;
        case CmdRest:
            SendCommand(CmdRetr, "RETR " + m_pItem->GetObjectPath());
            return;
        case CmdRetr:
            if (m_bWantSize)
            {
                m_bWantSize = FALSE;
                SendCommand(CmdSize, "SIZE " + m_pItem->GetObjectPath());
            }
            else
            {
                m_bReady = FALSE;
            }
            return;
        case CmdSize:
            m_bReady = FALSE;
            return;
        }
        return;
    }
}

BOOL STDMETHODCALLTYPE CFtpTransfer::OnWritable(IEngineSocket* socket)
{
    if (IsControl(socket))
        SendNextCommand();
    return m_pItem != nullptr;
}

BOOL STDMETHODCALLTYPE CFtpTransfer::OnConnect(IEngineSocket* socket, BOOL ok)
{
    if (!IsLive())
        return m_pItem != nullptr;
    CTransferConnection::OnConnect(socket, ok);
    if (!ok || !IsLive())
        return m_pItem != nullptr;
    if (IsData(socket))
    {
        // The passive data connection is there: the restart offset goes out next.
        m_bReplyPending = FALSE;
        m_bDataOpen = TRUE;
        m_bReady = TRUE;
        SendNextCommand();
    }
    // A connected control socket waits for the server's 220.
    return TRUE;
}

BOOL STDMETHODCALLTYPE CFtpTransfer::OnAccept(IEngineSocket* socket)
{
    if (!IsLive())
        return m_pItem != nullptr;
    if (!IsData(socket))
        return TRUE;
    if (!socket->Accept())
    {
        Fail(StatusFailed);
        return TRUE;
    }
    // The file must come from the server the control connection talks to, not from whoever connects first.
    sockaddr_in peer, server;
    memset(&peer, 0, sizeof peer);
    memset(&server, 0, sizeof server);
    socket->GetPeerAddress(&peer);
    m_sockets[0]->GetPeerAddress(&server);
    if (peer.sin_addr.s_addr != server.sin_addr.s_addr)
    {
        Log(FormatNetAddress(peer, TRUE), LogTypeConnectionClosed);
        Fail(StatusFailed);
        return TRUE;
    }
    Log(FormatNetAddress(peer, TRUE), LogTypeConnected);
    socket->SetLimited(TRUE);
    m_bReplyPending = FALSE;
    return TRUE;
}

BOOL STDMETHODCALLTYPE CFtpTransfer::OnData(IEngineSocket* socket, const char* data, int length)
{
    if (!IsLive() || !data || length <= 0)
        return m_pItem != nullptr;
    if (IsData(socket))
    {
        WriteFileData(data, length);
        return TRUE;
    }
    if (!IsControl(socket))
        return TRUE;   // a data socket this connection has dropped
    m_reader.Append(data, length);
    CString reply;
    while (IsLive() && m_reader.TakeReply(&reply))
        HandleReply(reply);
    SendNextCommand();
    return TRUE;
}

void CFtpTransfer::HandleReply(const CString& text)
{
    CFtpReply reply(text);
    Log(text, LogTypeReceived);
    int code = GetFtpReplyCode(reply);
    if (code >= 0)
        HandleCode(code, reply);
}

void CFtpTransfer::HandleCode(int code, const CFtpReply& reply)
{
    if (code == 421 || code == 530)
    {
        OnRefused(code);
        return;
    }
    if (m_eLastCommand == CmdSize && code >= 200)
    {
        OnSizeReply(code, reply);
        return;
    }
    if (m_bAwaitingEnd)
    {
        // The end of the transfer the probe dropped (complete or aborted): the size is asked next.
        if (code >= 200)
        {
            m_bAwaitingEnd = FALSE;
            m_bWantSize = TRUE;
            m_bReady = TRUE;
        }
        return;
    }
    switch (code)
    {
    case 220:
        if (m_eLastCommand == CmdNone)
            m_bReady = TRUE;
        break;
    case 331:
        if (m_eLastCommand == CmdUser)
        {
            m_bPasswordWanted = TRUE;
            m_bReady = TRUE;
        }
        break;
    case 230:
        if (m_eLastCommand == CmdUser || m_eLastCommand == CmdPass)
        {
            m_bReady = TRUE;
            AddLoggedIn(GetConnectionFace(), m_pItem->GetServer());
        }
        break;
    case 200:
    case 250:
        m_bReady = TRUE;
        break;
    case 226:
        if (m_eMode == ModeWholeFile && m_bTransferring)
        {
            m_bTransferDone = TRUE;
            CheckWholeFileEnd();
        }
        else
        {
            m_bReady = TRUE;
        }
        break;
    case 227:
        if (m_eLastCommand == CmdPasv)
            OpenPassiveData(reply);
        break;
    case 350:
        if (m_eLastCommand == CmdRest)
            m_bReady = TRUE;
        break;
    case 125:
    case 150:
        if (m_eLastCommand == CmdRetr)
            OnTransferStarting(reply);
        break;
    case 425:
        Fail(StatusCantConnect);
        break;
    case 426:
        Fail(StatusAborted);
        break;
    case 550:
        Fail(StatusNotAvailable);
        break;
    default:
        Fail(StatusFailed);
        break;
    }
}

void CFtpTransfer::OpenPassiveData(const CFtpReply& reply)
{
    BYTE address[4];
    WORD port = 0;
    if (!ParseFtpPassiveReply(reply.GetText(), address, &port) || port == 0)
    {
        Fail(StatusFailed);
        return;
    }
    // The data connection goes to the host of the control connection (the server, or the proxy): a reply
    // must not send the downloader to another host, and servers behind address translation name one that
    // cannot be reached.
    sockaddr_in target;
    memset(&target, 0, sizeof target);
    m_sockets[0]->GetPeerAddress(&target);
    target.sin_family = AF_INET;
    target.sin_port = htons(port);
    if (!Connect(target, TRUE) || m_sockets.size() < 2)
        Fail(StatusCantConnect);
}

void CFtpTransfer::OnTransferStarting(const CFtpReply& reply)
{
    m_bTransferring = TRUE;
    if (m_eMode == ModeProbe)
    {
        ULONGLONG size = 0;
        if (ParseFtpTransferSize(reply.GetText(), &size))
        {
            m_pItem->SetFileSize(size);
            MarkClosed();
            return;
        }
        // No size here: the data is not wanted, the size is asked once the transfer has ended.
        DropDataSocket();
        m_bAwaitingEnd = TRUE;
        return;
    }
    // The control connection stays silent while the data flows.
    m_bReady = TRUE;
    m_sockets[0]->SetTimeoutEnabled(FALSE);
}

void CFtpTransfer::OnSizeReply(int code, const CFtpReply& reply)
{
    ULONGLONG size = 0;
    if (code == 213)
    {
        for (int i = 0; i < reply.GetCount(); ++i)
        {
            if (reply.GetCode(i) == 213 && ParseFtpSizeReply(reply.GetLine(i), &size))
            {
                m_pItem->SetFileSize(size);
                MarkClosed();
                return;
            }
        }
    }
    FallBackToWholeFile();
}

void CFtpTransfer::FallBackToWholeFile()
{
    // The next connection of the download fetches the whole file at once (it sees the ranges reset).
    m_pItem->ResetRanges();
    MarkClosed();
}

void CFtpTransfer::OnRefused(int code)
{
    RemoveLoggedIn(GetConnectionFace());
    int connections = m_pItem->GetConnectionCount();
    if (connections > 1)
        m_pItem->SetConnectionLimit(connections - 1);
    else if (code == 421 || IsLoggedIn(m_pItem->GetServer()))
        m_pItem->SetStatus(StatusTemporarilyUnavailable);   // busy, not refused: tried again later
    else
        m_pItem->RequestAuthorization();
    MarkClosed();
}

void CFtpTransfer::DropDataSocket()
{
    if (m_sockets.size() < 2)
        return;
    IEngineSocket* socket = m_sockets[1];
    m_sockets.erase(m_sockets.begin() + 1);
    socket->Detach();
    socket->Release();
    m_bDataOpen = FALSE;
}

void CFtpTransfer::WriteFileData(const char* data, int length)
{
    if (m_eMode == ModeProbe)
        return;   // the probe only learns the size
    EnterReceiving();
    if (!IsLive())
        return;
    m_pItem->SetSuperStatus(StatusNone);
    ULONGLONG count = (ULONGLONG)length;
    if (m_dwRangeEnd != kOpenEnd)
    {
        ULONGLONG room = m_dwRangeStart > m_dwRangeEnd ? 0 : (ULONGLONG)m_dwRangeEnd - m_dwRangeStart + 1;
        if (count > room)
            count = room;
    }
    if (count == 0)
    {
        MarkClosed();
        return;
    }
    if (!m_pItem->WriteData(m_dwRangeStart, data, (DWORD)count))
    {
        MarkClosed();
        return;
    }
    m_dwRangeStart += (DWORD)count;
    if (m_dwRangeEnd != kOpenEnd && m_dwRangeStart > m_dwRangeEnd)
        MarkClosed();
}

void CFtpTransfer::CheckWholeFileEnd()
{
    if (!m_bDataClosed || !m_bTransferDone || !IsLive())
        return;
    IDownloadItem* item = m_pItem;
    item->AddRef();
    MarkClosed();
    item->FollowHtmlPage();   // not a page: the download is finished
    item->Release();
}

BOOL STDMETHODCALLTYPE CFtpTransfer::OnClose(IEngineSocket* socket)
{
    if (!IsLive())
        return m_pItem != nullptr;
    if (IsData(socket))
    {
        m_bDataClosed = TRUE;
        m_bDataOpen = FALSE;
        if (m_eMode == ModeWholeFile && m_dwRangeEnd == kOpenEnd)
        {
            // The end of a file of unknown size: complete once the server confirms it (bounded by the idle check).
            m_sockets[0]->SetTimeoutEnabled(TRUE);
            CheckWholeFileEnd();
            return TRUE;
        }
        // Closed before the range was complete (a complete range has closed the connection already).
        if (m_eMode != ModeProbe)
            Fail(StatusAborted);
        return TRUE;
    }
    if (!IsControl(socket))
        return TRUE;
    if (m_bTransferring && m_sockets.size() > 1 && !m_bDataClosed)
        return TRUE;   // the data goes on; its own close or the idle check ends it
    Fail(StatusAborted);
    return TRUE;
}

BOOL STDMETHODCALLTYPE CFtpTransfer::OnError(IEngineSocket* socket, int code)
{
    // Errors are left to the idle check.
    return m_pItem != nullptr;
}
