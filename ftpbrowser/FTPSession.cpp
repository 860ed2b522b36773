/*
 * Drives one command at a time through lookup, connection and transfer as a state machine that
 * never blocks. Start makes a command current, and Step moves it on: first an asynchronous lookup,
 * then a control connection. From there the socket events carry it further, and they match their
 * socket against m_pControl and m_pData to tell which connection they concern. Success, failure,
 * cancelling and time-out all end in Finish, which closes the data connection, reports the status
 * and clears the state for the next command. Reset decides whether the logged-in connection
 * survives that.
 */
#include "ftpbrowser/FTPSession.h"

#include <cstring>

#include "core/IServiceRegistry.h"
#include "core/LogTypes.h"
#include "core/ServiceIds.h"
#include "core/UrlUtils.h"
#include "engine/ISocketEngine.h"
#include "engine/SocketEventProxy.h"
#include "ftpbrowser/FTPCommand.h"
#include "ftpbrowser/FTPSessionOptions.h"

namespace {

// Control connections made for one command before it fails: the server that closes at once must not keep
// the queue waiting.
const int MaxConnectAttempts = 3;

// The engine comes back with a reference that the caller must release; null means it could not be
// found.
IEngine* LookUpFTPEngine()
{
    IServiceRegistry* pRegistry = nullptr;
    IEngine* pEngine = nullptr;
    if (!GetServiceRegistry(&pRegistry) || !pRegistry->GetService(SID_FTPEngine, &pEngine))
        return nullptr;
    return pEngine;
}

}  // namespace

CFTPResolveResult::CFTPResolveResult(CFTPSession* pSession, const CHostResolveRequest& request)
    : m_pSession(pSession), m_csHost(request.m_csHost), m_iResult(request.m_iResult), m_address(request.m_address)
{
    // The reference keeps the session alive while the result waits in the engine's queue, even if
    // its creator lets go of it meanwhile.
    if (m_pSession != nullptr)
        m_pSession->AddRef();
}

CFTPResolveResult::~CFTPResolveResult()
{
    if (m_pSession != nullptr)
        m_pSession->Release();
}

CFTPSession::CFTPSession()
    : m_nRefCount(1), m_pControl(nullptr), m_pData(nullptr), m_nLookupState(0), m_nPort(21), m_bWaiting(1),
      m_bReplyPending(0), m_bTransferComplete(0), m_bLoggedIn(0), m_bDataReady(0), m_pProxy(nullptr),
      m_bBusy(FALSE), m_pCurrent(nullptr), m_pLogSink(nullptr), m_nConnectAttempts(0), m_llFileSize(0),
      m_llFileSent(0)
{
    std::memset(&m_address, 0, sizeof(m_address));
    // Reset tests and releases the pointers, so they must already be null from the initialiser
    // list.
    Reset(true);
}

CFTPSession::~CFTPSession()
{
    Reset(true);
    DetachProxy();
}

STDMETHODIMP CFTPSession::QueryInterface(REFIID riid, void** ppv)
{
    if (ppv == nullptr)
        return E_INVALIDARG;
    if (IsEqualIID(riid, IID_IUnknown) || IsEqualIID(riid, IID_ISocketEvents))
        *ppv = static_cast<ISocketEvents*>(this);
    else if (IsEqualIID(riid, IID_IHostResolveSink))
        *ppv = static_cast<IHostResolveSink*>(this);
    else
    {
        *ppv = nullptr;
        return E_NOINTERFACE;
    }
    AddRef();
    return S_OK;
}

STDMETHODIMP_(ULONG) CFTPSession::AddRef()
{
    return (ULONG)::InterlockedIncrement(&m_nRefCount);
}

STDMETHODIMP_(ULONG) CFTPSession::Release()
{
    // The count is kept in a local because the object may be gone by the time it is returned.
    LONG n = ::InterlockedDecrement(&m_nRefCount);
    if (n == 0)
        delete this;
    return (ULONG)n;
}

// A full reset forgets the site, the login and the looked-up address and drops both connections. A
// partial one clears only what belongs to the command, so the next command for the same site needs
// no new lookup. Neither touches the proxy, which Connect replaces and Close detaches.
void CFTPSession::Reset(bool bFull)
{
    m_bBusy = FALSE;
    m_pCurrent = nullptr;
    m_listing = CFtpListLineSplitter();
    m_bTransferComplete = 0;
    m_csTransferEndReply.Empty();
    m_bDataReady = 0;
    m_nConnectAttempts = 0;
    m_llFileSize = m_llFileSent = 0;
    DropData();
    if (bFull)
    {
        m_csHost.Empty();
        m_csUser.Empty();
        m_csPassword.Empty();
        m_nLookupState = 0;
        DropControl();
        SetLogSink(nullptr);
        return;
    }
    // Between commands the login is kept; the next command starts with its own operation.
    if (m_pControl != nullptr && m_bLoggedIn && !m_csLastCommand.IsEmpty() && !m_bReplyPending)
    {
        // TYPE is the last step of the login, so this puts the session where it stood when the
        // login had just been completed, with nothing awaited. Without it the last command of the
        // finished operation would still be on record.
        m_csLastCommand = "TYPE";
        m_bWaiting = 0;
    }
    else
        DropControl();
}

void CFTPSession::DropControl()
{
    if (m_pControl != nullptr)
    {
        // The member is cleared before the calls, so that an event raised while the socket is
        // being detached no longer matches m_pControl and is ignored.
        IEngineSocket* p = m_pControl;
        m_pControl = nullptr;
        p->Detach();
        p->Release();
    }
    m_replies.Reset();
    m_csLastCommand.Empty();
    m_bWaiting = 1;
    m_bReplyPending = 0;
    m_bLoggedIn = 0;
}

void CFTPSession::DropData()
{
    if (m_pData != nullptr)
    {
        IEngineSocket* p = m_pData;
        m_pData = nullptr;
        p->Detach();
        p->Release();
    }
    m_bDataReady = 0;
}

void CFTPSession::DetachProxy()
{
    if (m_pProxy != nullptr)
    {
        CSocketEventProxy* p = m_pProxy;
        m_pProxy = nullptr;
        p->Detach();
        p->Release();
    }
}

void CFTPSession::SetLogSink(IFTPLogSink* pSink)
{
    // The new sink is counted before the old one is released: when both are the same object, the
    // other order could destroy it.
    if (pSink != nullptr)
        pSink->AddRef();
    if (m_pLogSink != nullptr)
        m_pLogSink->Release();
    m_pLogSink = pSink;
}

void CFTPSession::WriteLog(const char* pszText, int nType)
{
    if (m_pLogSink != nullptr)
        m_pLogSink->WriteLog(pszText != nullptr ? pszText : "", nType);
}

void CFTPSession::Start(CFTPCommand* pCommand)
{
    if (m_bBusy || pCommand == nullptr)
        return;
    // The login is kept only for the same site, port and user: a command never runs on another's login.
    if (m_csHost.CompareNoCase(pCommand->m_csSite) != 0 || m_nPort != pCommand->m_nPort ||
        m_csUser != pCommand->m_csUser || m_csPassword != pCommand->m_csPassword)
        Reset(true);
    // Set only after the reset above, which clears the current command, the host and the login. If
    // the site is unchanged, m_nLookupState stays 2 and the address is reused; if the control
    // connection was kept as well, Step has nothing to do.
    m_pCurrent = pCommand;
    ::InterlockedExchange(&pCommand->m_nStatus, FTPStatusRunning);
    m_bBusy = TRUE;
    m_csHost = pCommand->m_csSite;
    m_nPort = pCommand->m_nPort;
    m_csUser = pCommand->m_csUser;
    m_csPassword = pCommand->m_csPassword;
    m_nConnectAttempts = 0;
    SetLogSink(pCommand->m_pLogSink);
    Step();
}

// Acts in just two states: 0 starts a lookup, and 2 without a control connection connects. While a
// lookup runs (1) or a connection exists it does nothing, so it can be called at any time on the
// engine thread.
void CFTPSession::Step()
{
    if (m_pCurrent == nullptr)
        return;
    if (m_nLookupState == 0)
    {
        std::memset(&m_address, 0, sizeof(m_address));
        m_address.sin_family = AF_INET;
        m_address.sin_port = htons(m_nPort);
        m_address.sin_addr.s_addr = inet_addr(m_csHost);
        // Set before the request goes out, because OnHostResolvedHere accepts a result only in
        // state 1. A failed lookup goes back to 0, so that the next command looks the host up
        // again.
        m_nLookupState = 1;
        SetLogSink(m_pCurrent->m_pLogSink);
        CString text;
        text.Format("Looking for site %s", (const char*)m_csHost);
        WriteLog(text, LogTypeLookingForSite);
        if (!ResolveHostAsync(m_address, m_csHost, static_cast<IHostResolveSink*>(this)))
        {
            m_nLookupState = 0;
            WriteLog("Host is not found", LogTypeSiteNotFound);
            Finish(3, "Host is not found");
        }
        return;
    }
    if (m_nLookupState == 2 && m_pControl == nullptr)
        Connect();
}

void STDMETHODCALLTYPE CFTPSession::OnHostResolved(CHostResolveRequest* pRequest)
{
    if (pRequest == nullptr)
        return;
    IEngine* pEngine = LookUpFTPEngine();
    if (pEngine == nullptr)
        return;
    CFTPResolveResult* pResult = new CFTPResolveResult(this, *pRequest);
    // Once posted, the result belongs to the receiver of the command; only a refused post leaves
    // it to be deleted here.
    if (!pEngine->PostCommand(CmdFTPHostResolved, pResult, 0, FALSE))
        delete pResult;
    pEngine->Release();
}

void CFTPSession::OnHostResolvedHere(const CFTPResolveResult& result)
{
    // A lookup for a site the session has since left behind is dropped.
    if (m_nLookupState != 1 || m_csHost.CompareNoCase(result.m_csHost) != 0)
        return;
    if (result.m_iResult != 1)
    {
        m_nLookupState = 0;
        WriteLog("Host is not found", LogTypeSiteNotFound);
        Finish(3, "Host is not found");
        return;
    }
    m_nLookupState = 2;
    m_address = result.m_address;
    // The result's address has just replaced the whole structure, so the port must be put in
    // again.
    m_address.sin_port = htons(m_nPort);
    CString text;
    text.Format("Host found %s", (const char*)FormatSockAddr(&m_address, FALSE));
    WriteLog(text, LogTypeSiteFound);
    Step();
}

void CFTPSession::Connect()
{
    if (m_pCurrent == nullptr)
        return;
    // The count is cleared when a command starts or ends, but not when a connection is lost during
    // login. With a limit of 3, the first three calls connect and the fourth fails the command,
    // which stops endless reconnecting.
    if (++m_nConnectAttempts > MaxConnectAttempts)
    {
        Finish(3, "Can't connect");
        return;
    }
    ISocketEngine* pSockets = nullptr;
    IEngine* pEngine = LookUpFTPEngine();
    if (!QuerySocketEngine(&pSockets) || pSockets == nullptr || pEngine == nullptr)
    {
        if (pEngine != nullptr)
            pEngine->Release();
        WriteLog("Connect failed", LogTypeCantConnect);
        Finish(3, "Can't connect");
        return;
    }
    DetachProxy();
    m_pProxy = new CSocketEventProxy(static_cast<ISocketEvents*>(this), pEngine);
    m_pProxy->AddRef();
    pEngine->Release();
    SetLogSink(m_pCurrent->m_pLogSink);
    CString text;
    text.Format("Connecting to %s", (const char*)FormatSockAddr(&m_address, FALSE));
    WriteLog(text, LogTypeConnecting);
    // A new connection starts with no replies, no last command and no login. Waiting is set
    // because the server speaks first in FTP, and nothing may be sent before its greeting.
    m_replies.Reset();
    m_csLastCommand.Empty();
    m_bWaiting = 1;
    m_bReplyPending = 0;
    m_bLoggedIn = 0;
    IEngineSocket* pSocket = nullptr;
    pSockets->CreateConnected(m_pProxy->GetEventsFace(), m_address, &pSocket, FALSE);
    pSockets->Release();
    // Stored before RegisterEvent, since the event handlers recognise the control connection by
    // this pointer.
    m_pControl = pSocket;
    if (m_pControl == nullptr || !m_pControl->IsValid() || !m_pControl->RegisterEvent())
    {
        WriteLog("Connect failed", LogTypeCantConnect);
        DropControl();
        Finish(3, "Can't connect");
    }
}

void CFTPSession::Close()
{
    Reset(true);
    DetachProxy();
}

void CFTPSession::Cancel(int nId)
{
    if (m_pCurrent != nullptr && m_pCurrent->m_nId == nId)
        Finish(4);
}

// Does nothing without a current command, so a second call for the same command is harmless. The
// order matters: ABOR depends on m_pData still being set, and the command gets its status before
// Reset clears m_pCurrent and makes the session free for the next one.
void CFTPSession::Finish(int nStatus, const char* pszText)
{
    CFTPCommand* pCommand = m_pCurrent;
    if (pCommand == nullptr)
        return;
    if (pszText != nullptr)
        pCommand->m_csResult = pszText;
    if (nStatus == 4)
    {
        CString text;
        text.Format("%s cancelled", (const char*)pCommand->GetName());
        WriteLog(text, LogTypeNote);
        if (pCommand->m_nType == FTPCommandUpload && m_pData != nullptr)
            SendCommand("ABOR");
    }
    DropData();
    pCommand->Finish(nStatus);
    Reset(false);
}

void CFTPSession::TimeOut()
{
    WriteLog("Timeout expired", LogTypeTimeout);
    // Dropped before Finish, so that the partial reset finds no connection to keep and the next
    // command connects anew.
    DropControl();
    Finish(3, "Timeout expired");
}

void CFTPSession::CheckTimeout()
{
    if (m_pCurrent == nullptr)
        return;
    CFTPSessionOptions options = GetFTPSessionOptions();
    // With a data connection open only its own idle time counts, because the control connection is
    // normally silent during a long transfer. The comparison is strict: with a limit of 60, 60
    // idle seconds pass and 61 fail. A kept login between commands is not timed here, as there is
    // no current command.
    if (m_pData != nullptr)
    {
        if (m_pData->GetIdleSeconds() > options.dwTransferTimeout)
            TimeOut();
        return;
    }
    if (m_pControl == nullptr)
        return;
    if (!m_pControl->IsConnected())
    {
        if (m_pControl->GetIdleSeconds() > options.dwConnectTimeout)
            TimeOut();
    }
    else if ((m_bWaiting || m_bReplyPending) && m_pControl->GetIdleSeconds() > options.dwTransferTimeout)
        TimeOut();
}

BOOL STDMETHODCALLTYPE CFTPSession::OnConnect(IEngineSocket* pSocket, BOOL bOk)
{
    if (pSocket == nullptr)
        return TRUE;
    if (pSocket == m_pControl)
    {
        if (bOk)
            WriteLog("Connected", LogTypeConnected);
        else
        {
            WriteLog("Connect failed", LogTypeCantConnect);
            DropControl();
            Finish(3, "Can't connect");
            SetLogSink(nullptr);
        }
    }
    else if (pSocket == m_pData && !bOk)
        Finish(3, "Could not establish connection");
    return TRUE;
}

BOOL STDMETHODCALLTYPE CFTPSession::OnAccept(IEngineSocket* pSocket)
{
    if (pSocket == nullptr || pSocket != m_pData)
        return TRUE;
    if (!m_pData->Accept())
    {
        Finish(3, "Could not establish connection");
        return TRUE;
    }
    // The data must come from the host the control connection talks to, not from whoever connects first.
    sockaddr_in peer, server;
    std::memset(&peer, 0, sizeof(peer));
    std::memset(&server, 0, sizeof(server));
    m_pData->GetPeerAddress(&peer);
    if (m_pControl != nullptr)
        m_pControl->GetPeerAddress(&server);
    // Only the addresses are compared, since the data connection has a port of its own. On a
    // mismatch Finish drops the socket before any data is taken from it.
    if (m_pControl == nullptr || peer.sin_addr.s_addr != server.sin_addr.s_addr)
    {
        CString text;
        text.Format("Data connection from %s refused", (const char*)FormatSockAddr(&peer, TRUE));
        WriteLog(text, LogTypeConnectionClosed);
        Finish(3, "Could not establish connection");
        return TRUE;
    }
    WriteLog("Data connection accepted", LogTypeConnected);
    m_pData->Kick();
    return TRUE;
}

BOOL STDMETHODCALLTYPE CFTPSession::OnClose(IEngineSocket* pSocket)
{
    if (pSocket == nullptr)
        return TRUE;
    if (pSocket == m_pData)
    {
        // The last line of a listing may come without a line end.
        CStringArray lines;
        // The remaining lines are handled before Finish, whose reset replaces the splitter and
        // clears the current command.
        m_listing.Finish(lines);
        for (int i = 0; i < lines.GetSize(); ++i)
            HandleListLine(lines[i]);
        WriteLog("Data connection closed", LogTypeConnectionClosed);
        DropData();
        // The closing and the end reply may come in either order. If the 226 came first, the
        // command succeeds here with that text; if not, it stays current and waits for the reply.
        if (m_bTransferComplete)
            Finish(2, m_csTransferEndReply);
    }
    else if (pSocket == m_pControl)
    {
        WriteLog("Control connection closed", LogTypeConnectionClosed);
        OnControlLost();
    }
    return TRUE;
}

void CFTPSession::OnControlLost()
{
    // A command whose operation was under way cannot be told whether it took effect: it fails. One that
    // was still logging in is tried again on a new connection (Step connects).
    bool bUnderWay = m_pCurrent != nullptr && (m_pData != nullptr || (m_bReplyPending && m_bLoggedIn));
    // This clears m_bReplyPending and m_bLoggedIn, so bUnderWay has to be worked out first. In the
    // retry case the command stays current and the lookup state stays 2, which is what lets the
    // next Step connect again, within the limit on attempts.
    DropControl();
    if (bUnderWay)
        Finish(3, "Control connection closed");
    else
        SetLogSink(m_pCurrent != nullptr ? m_pCurrent->m_pLogSink : nullptr);
}

BOOL STDMETHODCALLTYPE CFTPSession::OnError(IEngineSocket*, int)
{
    return TRUE;
}
