// CDownloadItem: faces, construction, status rules, requests, address resolution, redirects, matching and
// the item's node of the list file.
#include "engine/DownloadItem.h"

#include "core/Guid.h"
#include "core/IEngine.h"
#include "core/PropertyTree.h"
#include "core/ServiceIds.h"
#include "core/IServiceRegistry.h"
#include "core/DownloadCategory.h"
#include "core/FindInfo.h"
#include "core/ProxyInfo.h"
#include "core/Settings.h"
#include "core/TrafficMode.h"
#include "core/UrlText.h"
#include "core/ViewFilter.h"
#include "core/UrlUtils.h"
#include "engine/ITransferConnection.h"

namespace {

// Redirects and followed pages allowed per start before the download fails.
const int kMaxRedirects = 10;

} // namespace

// ---------------------------------------------------------------------------------------------------------
// Faces

HRESULT CHostResolveFace::QueryInterface(REFIID riid, void** ppv) { return m_pOwner->QueryInterface(riid, ppv); }
// The face has no count of its own: a reference taken on it counts on the item, so a pending
// lookup that holds one keeps the whole download alive.
ULONG CHostResolveFace::AddRef() { return m_pOwner->AddRef(); }
ULONG CHostResolveFace::Release() { return m_pOwner->Release(); }

void CHostResolveFace::OnHostResolved(CHostResolveRequest* request)
{
    // A result code of 1 is the one success; other codes are passed on as a failed lookup, with
    // whatever address the request holds.
    if (request)
        m_pOwner->OnHostResolved(request->m_csHost, &request->m_address, request->m_iResult == 1);
}

HRESULT CDownloadPersistFace::QueryInterface(REFIID riid, void** ppv) { return m_pOwner->QueryInterface(riid, ppv); }
ULONG CDownloadPersistFace::AddRef() { return m_pOwner->AddRef(); }
ULONG CDownloadPersistFace::Release() { return m_pOwner->Release(); }
BOOL CDownloadPersistFace::Save(CPropertyTree& tree) { return m_pOwner->SaveToTree(tree); }
BOOL CDownloadPersistFace::Load(CPropertyTree& tree) { return m_pOwner->LoadFromTree(tree); }

HRESULT CDownloadItem::QueryInterface(REFIID riid, void** ppv)
{
    if (!ppv)
        return E_INVALIDARG;
    *ppv = nullptr;
    // IUnknown is answered with the IDownloadItem face, so two callers asking for IUnknown get the
    // same pointer and can compare items by it.
    if (IsSameGuid(riid, IID_IUnknown) || IsSameGuid(riid, IID_IDownloadItem))
        *ppv = static_cast<IDownloadItem*>(this);
    else if (IsSameGuid(riid, IID_IHostResolveSink))
        *ppv = static_cast<IHostResolveSink*>(&m_resolveFace);
    else if (IsSameGuid(riid, IID_IDownloadItemPersist))
        *ppv = static_cast<IDownloadItemPersist*>(&m_persistFace);
    else
        return E_NOINTERFACE;
    AddRef();
    return S_OK;
}

ULONG CDownloadItem::AddRef()
{
    return (ULONG)++m_lRefs;
}

ULONG CDownloadItem::Release()
{
    // The new count is kept in a local because the item's members are gone after the delete.
    long n = --m_lRefs;
    if (n == 0)
        delete this;
    return (ULONG)n;
}

// ---------------------------------------------------------------------------------------------------------
// Construction

CDownloadItem::CDownloadItem(IDownloader* owner, const CDownloadParams* params)
    : m_resolveFace(this), m_persistFace(this)
{
    Construct(owner);
    if (params)
        m_params = *params;
    // The copy also brought over the caller's result fields. They are reset so that the item's own
    // parameters do not point back at the caller's result.
    m_params.SetResultItem(nullptr);
    m_params.m_iResultID = -1;
    m_iID = m_pOwner ? m_pOwner->GetFreeID() : 0;
    InitFromParams();
    // Sent last, when ID and category are set, because sinks run inside this call. The count is
    // already 1, so a sink that takes and releases a reference does not destroy the item halfway
    // through construction.
    Notify(EventItemAdded, (DWORD_PTR)static_cast<IDownloadItem*>(this), 0);
}

// Builds the item from its list-file node. Unlike the other constructor it announces nothing, and
// a node that cannot be read leaves m_bLoaded at 0, which is how the creator can tell.
CDownloadItem::CDownloadItem(IDownloader* owner, CPropertyTree& tree)
    : m_resolveFace(this), m_persistFace(this)
{
    Construct(owner);
    bool ok = false;
    // An exception leaving a constructor would skip the destructor, and the critical section and
    // the owner's reference would leak. It is therefore turned into a failed load.
    try {
        ok = LoadFromTree(tree) != FALSE;
    } catch (...) {
        ok = false;
    }
    if (!ok)
        return;
    InitFromParams();
    CheckComplete();
    // Phase 2 here means that the node held a usable file size. Together with saved ranges that
    // makes the item a partial download whose file has to be checked.
    if (m_dwStatus != StatusFinished && m_iPhase == 2 && GetRangeCount() > 0)
        CheckPartialFile();
}

void CDownloadItem::Construct(IDownloader* owner)
{
    ::InitializeCriticalSection(&m_lock);
    // The count starts at 1: this first reference belongs to whoever created the item.
    m_lRefs = 1;
    m_hFile = INVALID_HANDLE_VALUE;
    m_bLoaded = 0;
    memset(&m_address, 0, sizeof m_address);
    // 0xFFFFFFFF stands for an unknown size throughout the item; GetSize reports it as 0.
    m_dwFileSize = 0xFFFFFFFF;
    m_iPhase = 0;
    m_iAddressState = 0;
    m_dwStatus = StatusWaiting;
    m_dwPrevStatus = StatusWaiting;
    m_dwSuperStatus = StatusNone;
    m_iWebPage = 0;
    m_dwStatusTick = ::GetTickCount();
    m_dwTransferStart = 0xFFFFFFFF;
    m_dwReceived = 0;
    m_dwElapsed = 0;
    m_iAuthorizationCancelled = 0;
    m_iRenameCancelled = 0;
    // Attempts count from 1, so the first try is already included when SetStatus compares with the
    // retry setting.
    m_iAttempt = 1;
    m_bWholeFile = 0;
    m_dwBytesDone = 0;
    m_pOwner = owner;
    // The item keeps its downloader alive until the destructor gives this reference back.
    if (m_pOwner)
        m_pOwner->AddRef();
    m_iID = -1;
    m_iCategory = -1;
    m_iConnectionLimit = -1;
    m_dwRelocDone = 0;
    m_dwRelocTotal = 0;
    m_iListIndex = -1;
    m_bOverwrite = 0;
    m_bPromptCancelled = 0;
    m_iRedirects = 0;
}

void CDownloadItem::InitFromParams()
{
    DetectCategory();
    if (m_params.m_dwFlags & DownloadFlagWholeFile)
        ResetRanges();
    // Set after category and ranges are ready; both constructors come through here on success.
    m_bLoaded = 1;
}

CDownloadItem::~CDownloadItem()
{
    CloseTargetFile();
    // Connections are closed before they are released, since another holder may keep one alive
    // longer. The lock is deleted last, after all calls that might still need it.
    for (int i = 0; i < m_connections.GetSize(); ++i) {
        m_connections[i]->Close();
        m_connections[i]->Release();
    }
    m_connections.RemoveAll();
    if (m_pOwner)
        m_pOwner->Release();
    ::DeleteCriticalSection(&m_lock);
}

// ---------------------------------------------------------------------------------------------------------
// Getters (any thread: text fields are copied under the item lock)

// The parameters keep the original URL as given (a restart takes the login from it again); what leaves the
// download is without the password.
CString CDownloadItem::GetOriginalURL() { CDownloadItemLock l(&m_lock); return StripUrlPassword(m_params.m_csOriginalURL); }
CString CDownloadItem::GetURL() { CDownloadItemLock l(&m_lock); return m_params.m_csURL; }
CString CDownloadItem::GetServer() { CDownloadItemLock l(&m_lock); return m_params.m_csServer; }
CString CDownloadItem::GetFileName() { CDownloadItemLock l(&m_lock); return m_params.m_csFileName; }
CString CDownloadItem::GetLocalPath() { CDownloadItemLock l(&m_lock); return m_params.GetLocalPath(); }
CString CDownloadItem::GetLocalFolder() { CDownloadItemLock l(&m_lock); return m_params.m_csLocalFolder; }
CString CDownloadItem::GetObjectPath() { CDownloadItemLock l(&m_lock); return m_params.m_csObject; }
// Callers cannot tell an unknown size from an empty file by this value, as both give 0.
DWORD CDownloadItem::GetSize() { return m_dwFileSize == 0xFFFFFFFF ? 0 : m_dwFileSize; }
DWORD CDownloadItem::GetBytesDone() { return m_dwBytesDone; }
BOOL CDownloadItem::IsRangesReset() { return m_bWholeFile; }
BOOL CDownloadItem::IsFinished() { return m_dwStatus == StatusFinished; }
BOOL CDownloadItem::HasError() { return IsErrorStatus(m_dwStatus) || IsErrorStatus(m_dwSuperStatus); }
BOOL CDownloadItem::IsPaused() { return m_dwStatus == StatusPaused; }
BOOL CDownloadItem::CanPause() { return (m_dwStatus & StatusFlagCanPause) != 0; }
BOOL CDownloadItem::IsPausedWithoutError() { return IsPaused() && !IsErrorStatus(m_dwSuperStatus); }
BOOL CDownloadItem::NeedsConnection() { return (m_dwStatus & StatusFlagNeedsNetwork) != 0; }
int CDownloadItem::GetClientID() { return m_params.m_iClientID; }
BOOL CDownloadItem::IsAuthorizationCancelled() { return m_iAuthorizationCancelled; }
void CDownloadItem::SetRenameCancelled() { m_iRenameCancelled = 1; }
BOOL CDownloadItem::IsRenameCancelled() { return m_iRenameCancelled; }
int CDownloadItem::GetPriority() { return m_params.m_iPriority; }
sockaddr_in* CDownloadItem::GetSockAddr() { return &m_address; }
int CDownloadItem::GetAttempt() { return m_iAttempt; }
BOOL CDownloadItem::IsFileOpen() { return m_hFile != INVALID_HANDLE_VALUE; }
int CDownloadItem::GetCategory() { return m_iCategory; }
// The announced size is dropped along with the mark, so the length counts as unknown from here on.
void CDownloadItem::MarkHtmlPage() { m_iWebPage = 1; m_dwFileSize = 0xFFFFFFFF; }
DWORD CDownloadItem::GetPreviousStatus() { return m_dwPrevStatus; }
DWORD CDownloadItem::GetStatus() { return m_dwStatus; }
DWORD CDownloadItem::GetSuperStatus() { return m_dwSuperStatus; }
int CDownloadItem::GetAddressState() { return m_iAddressState; }
DWORD CDownloadItem::GetStatusTick() { return m_dwStatusTick; }
CDownloadParams* CDownloadItem::GetParams() { return &m_params; }
int CDownloadItem::GetID() { return m_iID; }
void CDownloadItem::SetConnectionLimit(int limit) { m_iConnectionLimit = limit; }
int CDownloadItem::GetListIndex() { return m_iListIndex; }
void CDownloadItem::SetListIndex(int index) { m_iListIndex = index; }
void CDownloadItem::SetOverwrite(BOOL overwrite) { m_bOverwrite = overwrite ? 1 : 0; }
BOOL CDownloadItem::IsPromptCancelled() { return m_bPromptCancelled; }
void CDownloadItem::SetPromptCancelled(BOOL cancelled) { m_bPromptCancelled = cancelled ? 1 : 0; }

void CDownloadItem::CopyParams(CDownloadParams& out)
{
    CDownloadItemLock l(&m_lock);
    out = m_params;
}

// The item's own limit can lower the general one but not raise it. With a general limit of 5, an
// own limit of 3 gives 3, 8 gives 5, and -1 (none set) gives 5.
int CDownloadItem::GetConnectionLimit()
{
    int limit = (int)GetMaxSectPerDownload();
    if (m_iConnectionLimit != -1 && m_iConnectionLimit <= limit)
        limit = m_iConnectionLimit;
    return limit;
}

void CDownloadItem::GetRelocationProgress(DWORD* done, DWORD* total)
{
    if (done)
        *done = m_dwRelocDone;
    if (total)
        *total = m_dwRelocTotal;
}

// Both numbers are stored before the event goes out, because the event carries just the item and
// sinks fetch the progress through GetRelocationProgress.
void CDownloadItem::SetRelocationProgress(DWORD done, DWORD total)
{
    m_dwRelocDone = done;
    m_dwRelocTotal = total;
    Notify(EventRelocationProgress, (DWORD_PTR)static_cast<IDownloadItem*>(this), 0);
}

void CDownloadItem::Notify(int event, DWORD_PTR arg1, DWORD_PTR arg2)
{
    if (m_pOwner)
        m_pOwner->Notify(event, arg1, arg2);
}

void CDownloadItem::LogEntry(LPCSTR text, int type)
{
    Notify(EventLog, (DWORD_PTR)text, (DWORD_PTR)type);
}

// Uses the getter rather than the parameter field, so that a password in the URL does not reach
// the log.
void CDownloadItem::LogWithURL(int type)
{
    CString url = GetOriginalURL();   // without the password
    LogEntry(url, type);
}

// ---------------------------------------------------------------------------------------------------------
// Status rules

void CDownloadItem::SetStatus(DWORD code)
{
    // Setting the same status again has no effect at all: no event, no new tick and no scheduling.
    // Code that needs one of these after a repeat must ask for it itself.
    if (code == m_dwStatus)
        return;
    // A transient error may be absorbed here, leaving the status unchanged. With no connection
    // open it goes straight through and is not counted as an attempt.
    if (IsErrorStatus(code) && (code & StatusFlagTransient)) {
        int connections = GetConnectionCount();
        if (connections == 1) {
            IncrementAttempt();
            // With dwRetry at 3, the first two errors raise the attempt to 2 and 3 and are
            // swallowed; the third raises it to 4 and becomes the status.
            if ((DWORD)m_iAttempt <= GetTimeoutParams().dwRetry)
                return;
        } else if (connections > 1) {
            // Other connections are still working on the file, so the failure of one does not
            // change the download's status or its attempt count.
            return;
        }
    }
    m_dwPrevStatus = m_dwStatus.load();
    m_dwStatus = code;
    m_dwStatusTick = ::GetTickCount();
    // The difference is unsigned and stays right when the tick count wraps. A transfer start of
    // 0xFFFFFFFF means that no transfer began, and the elapsed time is left alone.
    if (code == StatusFinished && m_dwTransferStart != 0xFFFFFFFF)
        m_dwElapsed = (::GetTickCount() - m_dwTransferStart) / 1000;
    Notify(EventStatusChanged, (DWORD_PTR)static_cast<IDownloadItem*>(this), code);
    // A new status can free or claim a place among the running downloads, so the downloader is
    // asked to look again after the sinks have been told.
    if (m_pOwner)
        m_pOwner->Schedule();
}

void CDownloadItem::SetSuperStatus(DWORD code)
{
    // The super status gives the reason behind the main one. It changes without scheduling, so a
    // caller that wants the item started must change the main status too.
    if (code == m_dwSuperStatus)
        return;
    m_dwSuperStatus = code;
    m_dwStatusTick = ::GetTickCount();
    Notify(EventSuperStatusChanged, (DWORD_PTR)static_cast<IDownloadItem*>(this), code);
}

void CDownloadItem::IncrementAttempt()
{
    ++m_iAttempt;
    // The status itself is unchanged; the event is sent so that listeners read the new attempt
    // number.
    Notify(EventStatusChanged, (DWORD_PTR)static_cast<IDownloadItem*>(this), m_dwStatus);
}

void CDownloadItem::SetPriority(int priority)
{
    // A finished download has nothing left to schedule, so its priority stays fixed.
    if (IsFinished() || priority == m_params.m_iPriority)
        return;
    m_params.m_iPriority = priority;
    if (m_pOwner)
        m_pOwner->Schedule();
    Notify(EventPriorityChanged, (DWORD_PTR)static_cast<IDownloadItem*>(this), 0);
}

void CDownloadItem::SetFileName(LPCSTR name)
{
    {
        CDownloadItemLock l(&m_lock);
        m_params.SetFileName(name);
    }
    // Consent to overwrite was given for the old name and must not carry over to a file that
    // happens to have the new one. It is cleared before SetStatus, which may schedule the item.
    m_bOverwrite = 0;
    SetStatus(StatusWaiting);
}

void CDownloadItem::RequestAuthorization()
{
    // Once the user has refused a login, later demands are answered with the same refusal instead
    // of another prompt, until StartOver clears the flag.
    if (m_iAuthorizationCancelled) {
        CancelAuthorization();
        return;
    }
    // The reason first, so whoever sees the prompt status also sees why.
    SetSuperStatus(StatusUnauthorized);
    SetStatus(StatusWaitForUser);
}

// ---------------------------------------------------------------------------------------------------------
// Requests

CDownloadRequest::CDownloadRequest(IDownloadItem* item, int type, DWORD value)
    : m_pItem(nullptr), m_iType(type), m_dwValue(value)
{
    memset(&m_address, 0, sizeof m_address);
    SetItem(item);
}

CDownloadRequest::~CDownloadRequest()
{
    SetItem(nullptr);
}

void CDownloadRequest::SetItem(IDownloadItem* item)
{
    // The new item is referenced before the old one is released, so setting the item already held
    // cannot drop its last reference in between.
    if (item)
        item->AddRef();
    if (m_pItem)
        m_pItem->Release();
    m_pItem = item;
}

// The public controls below change nothing themselves. They post a request without waiting, and
// ExecuteRequest does the work later, so the status may still be the old one when they return.
void CDownloadItem::Pause() { PostRequest(new CDownloadRequest(this, RequestPause), FALSE); }
void CDownloadItem::Resume() { PostRequest(new CDownloadRequest(this, RequestResume), FALSE); }
void CDownloadItem::Start(BOOL onlyIfTransient)
{
    // A value of 1 restricts the start to downloads that stopped for a transient reason;
    // ExecuteRequest tests it when the request runs, not now.
    PostRequest(new CDownloadRequest(this, RequestStart, onlyIfTransient ? 1 : 0), FALSE);
}
void CDownloadItem::Restart() { PostRequest(new CDownloadRequest(this, RequestRestart), FALSE); }
void CDownloadItem::CancelAuthorization() { PostRequest(new CDownloadRequest(this, RequestCancelAuthorization), FALSE); }
void CDownloadItem::Overwrite() { PostRequest(new CDownloadRequest(this, RequestOverwrite), FALSE); }

void CDownloadItem::Move(LPCSTR path, BOOL isFolder)
{
    if (!path || m_dwStatus == StatusMoving)
        return;
    CString target = path;
    if (isFolder) {
        // The empty test comes first because the index would otherwise be -1. Both "D:\Files" and
        // "D:\Files\" lead to "D:\Files\a.zip" for a file named a.zip.
        if (target.IsEmpty() || target[target.GetLength() - 1] != '\\')
            target += '\\';
        target += GetFileName();
    }
    CDownloadRequest* request = new CDownloadRequest(this, RequestMove);
    request->m_csPath = target;
    PostRequest(request, FALSE);
}

// Takes ownership of the request in every case: it is handed to the downloader's queue or deleted
// here. Callers must not touch it afterwards.
void CDownloadItem::PostRequest(CDownloadRequest* request, BOOL wait)
{
    if (!request)
        return;
    IEngine* engine = nullptr;
    // Without an owner, or with one that is no engine, there is no queue to run the request, and
    // it is dropped silently.
    if (!m_pOwner || FAILED(m_pOwner->QueryInterface(IID_IEngine, (void**)&engine)) || !engine) {
        delete request;
        return;
    }
    // The request's reference keeps the item alive while it waits in the queue, even if everyone
    // else lets go.
    request->SetItem(this);
    if (!engine->PostCommand(CmdExecuteRequest, request, 0, wait))
        delete request;   // the engine has ended: the request stays ours
    engine->Release();
}

// Carries out a posted request. Conditions are tested here rather than when posting, because the
// status may have changed while the request was queued. The request is not deleted here.
void CDownloadItem::ExecuteRequest(CDownloadRequest* request)
{
    if (!request)
        return;
    switch (request->m_iType) {
    case RequestSetLogin:
        {
            // The login is several strings, and CopyParams may be reading them from another
            // thread.
            CDownloadItemLock l(&m_lock);
            m_params.m_login.Set(1, request->m_csUserName, request->m_csPassword);
        }
        m_iPhase = 0;
        // A paused download takes the new login but stays paused; it is used after the resume.
        if (!IsPaused()) {
            SetStatus(StatusWaiting);
            SetSuperStatus(StatusNone);
        }
        break;
    case RequestCancelAuthorization:
        // The flag is set before the status, so a listener reacting to the event already finds the
        // login marked as refused.
        m_iAuthorizationCancelled = 1;
        SetStatus(StatusUnauthorized);
        SetSuperStatus(StatusNone);
        break;
    case RequestPause:
        if (CanPause()) {
            SetStatus(StatusPaused);
            LogWithURL(LogTypeDownloadPaused);
        }
        break;
    case RequestResume:
        if (IsPaused()) {
            SetStatus(StatusWaiting);
            // A resume is a fresh wish to go on, so a prompt cancelled earlier may be shown again.
            m_bPromptCancelled = 0;
            LogWithURL(LogTypeDownloadResumed);
        }
        break;
    case RequestStart:
        if (IsFinished())
            break;
        // For a restricted start it is enough that either status is transient: a waiting item
        // whose super status holds a transient error still starts over.
        if (request->m_dwValue && !(m_dwStatus & StatusFlagTransient) && !(m_dwSuperStatus & StatusFlagTransient))
            break;
        StartOver();
        break;
    case RequestDelete:
        {
            // Logged while the item is still intact, before anything is stopped or removed.
            LogWithURL(LogTypeDownloadDeleted);
            if (m_dwStatus == StatusMoving)
                CancelRelocation();
            Stop();
            // Remembered before closing, since IsFileOpen is false afterwards. The file is deleted
            // just when it was open and the download is unfinished; a finished file stays on disk.
            bool wasOpen = IsFileOpen();
            CloseTargetFile();
            if (!IsFinished() && wasOpen)
                DeleteTargetFile();
        }
        break;
    case RequestMove:
        StartMove(request->m_csPath);
        break;
    case RequestOverwrite:
        // Set before SetStatus wakes the scheduler, so the next start already finds the permission
        // to replace the existing file.
        m_bOverwrite = 1;
        SetSuperStatus(StatusNone);
        SetStatus(StatusWaiting);
        break;
    case RequestRestart:
        // Transfers stop before the file is closed and its ranges are dropped, as a running
        // connection could still be writing to it.
        Stop();
        if (IsFileOpen()) {
            CloseTargetFile();
            DeleteTargetFile();
        }
        DropRanges();
        m_dwFileSize = 0xFFFFFFFF;
        // Written directly, without an event. It makes the change to StatusWaiting in StartOver a
        // real one, and lets a finished download run again, which RequestStart refuses.
        m_dwStatus = StatusNone;
        StartOver();
        break;
    case RequestHostResolved:
        ApplyHostResolved(request);
        break;
    default:
        break;
    }
}

// Puts the item back to its state before the first connection, apart from ranges and file size,
// which are kept so that a partial file can be continued. RequestRestart discards those first.
void CDownloadItem::StartOver()
{
    Stop();
    m_iAuthorizationCancelled = 0;
    m_iRenameCancelled = 0;
    m_iAddressState = 0;
    m_bWholeFile = (m_params.m_dwFlags & DownloadFlagWholeFile) ? 1 : 0;
    SetStatus(StatusWaiting);
    SetSuperStatus(StatusNone);
    m_iPhase = 0;
    m_iWebPage = 0;
    m_iRedirects = 0;
    {
        CDownloadItemLock l(&m_lock);
        // Going back to the original URL undoes earlier redirects. The local copy keeps the
        // argument independent of the parameters that SetURL is changing.
        CString original = m_params.m_csOriginalURL;
        m_params.SetURL(original);
    }
    m_iAttempt = 1;
    m_bPromptCancelled = 0;
    // Asked again because SetStatus scheduled before phase, URL and counters were reset, or not at
    // all if the item was already waiting.
    if (m_pOwner)
        m_pOwner->Schedule();
}

void CDownloadItem::Shutdown()
{
    // A relocation is cancelled before the transfers are stopped. This runs directly on the
    // caller's thread instead of going through the request queue.
    if (m_dwStatus == StatusMoving)
        CancelRelocation();
    Stop();
}

// ---------------------------------------------------------------------------------------------------------
// Address

void CDownloadItem::ResolveAddress()
{
    // Finds the address to connect to, which is the proxy's when one applies. The address state
    // goes from 0 (unknown) to 1 (lookup running) or, for a numeric address, straight to 2
    // (known).
    CHTTPProxyInfo http = GetHTTP_ProxyInfo();
    CFTPProxyInfo ftp = GetFTP_ProxyInfo();
    CString host;
    int port;
    {
        CDownloadItemLock l(&m_lock);
        host = m_params.m_csServer;
        port = m_params.m_wPort;
    }
    bool httpValid = http.IsValid() != FALSE;
    // FTP goes through the HTTP proxy when its mode says so and that proxy is valid. Otherwise an
    // FTP download tries the FTP proxy and then the server itself; an HTTP download never uses the
    // FTP proxy.
    bool viaHttp = m_params.m_iScheme == SchemeHttp || (httpValid && ftp.m_eMode == FTPProxyViaHTTP);
    if (viaHttp) {
        if (httpValid) {
            host = http.m_csAddr;
            port = http.m_iPort;
        }
    } else if (ftp.IsValid()) {
        host = ftp.m_csAddr;
        port = ftp.m_iPort;
    }
    memset(&m_address, 0, sizeof m_address);
    m_address.sin_family = AF_INET;
    m_address.sin_port = htons((u_short)port);
    m_address.sin_addr.s_addr = inet_addr(host);
    if (m_address.sin_addr.s_addr == INADDR_NONE && host != "255.255.255.255") {
        // Host and state are recorded before the lookup starts, because ApplyHostResolved accepts
        // an answer by these two values.
        m_csResolving = host;
        m_iAddressState = 1;
        SetStatus(StatusLookingForSite);
        LogEntry(host, LogTypeLookingForSite);
        // If the lookup cannot even be started, no answer will come. The state returns to 0 so
        // that a later try does not wait for one.
        if (!ResolveHostAsync(m_address, host, &m_resolveFace)) {
            m_iAddressState = 0;
            SetStatus(StatusSiteNotFound);
        }
    } else {
        m_iAddressState = 2;
    }
}

void CDownloadItem::OnHostResolved(LPCSTR host, const sockaddr_in* address, BOOL resolved)
{
    // Socket engine thread: only carry the result over to the downloader's thread.
    CDownloadRequest* request = new CDownloadRequest(this, RequestHostResolved, resolved ? 1 : 0);
    // The host travels in the request's path field, so the receiver can tell which lookup the
    // answer belongs to.
    request->m_csPath = host ? host : "";
    if (address)
        request->m_address = *address;
    PostRequest(request, FALSE);
}

void CDownloadItem::ApplyHostResolved(CDownloadRequest* request)
{
    if (m_iAddressState != 1 || request->m_csPath != m_csResolving)
        return;   // a stale answer: the download was restarted or redirected meanwhile
    CString text = request->m_csPath;
    if (request->m_dwValue) {
        text.AppendFormat(" (%s)", (const char*)FormatSockAddr(&request->m_address, FALSE));
        LogEntry(text, LogTypeSiteFound);
        // Just the IP address is taken over. Family and port were set by ResolveAddress and would
        // be lost if the whole structure were copied.
        m_address.sin_addr = request->m_address.sin_addr;
        m_iAddressState = 2;
        // A download paused during the lookup keeps its pause, but the address found is already
        // stored for the resume.
        if (!IsPaused())
            SetStatus(StatusWaiting);
    } else {
        LogEntry(text, LogTypeSiteNotFound);
        // Back to 0, so that the next start looks the name up again.
        m_iAddressState = 0;
        if (!IsPaused())
            SetStatus(StatusSiteNotFound);
    }
}

// ---------------------------------------------------------------------------------------------------------
// Redirects

bool CDownloadItem::IsDuplicateURL(const CString& url)
{
    // Without a downloader there is no list to search, and the item can be compared just with
    // itself.
    if (!m_pOwner)
        return GetURL().CompareNoCase(url) == 0 || GetOriginalURL().CompareNoCase(url) == 0;
    int count = m_pOwner->GetCount();
    for (int i = 0; i < count; ++i) {
        IDownloadItem* item = nullptr;
        // GetAt hands out a counted reference, which is released before the result is used so that
        // neither way out of the loop leaks it.
        if (!m_pOwner->GetAt(i, &item))
            continue;
        bool same = item->GetURL().CompareNoCase(url) == 0 || item->GetOriginalURL().CompareNoCase(url) == 0;
        item->Release();
        if (same)
            return true;
    }
    // The item may not be in the list, so it is compared separately. A redirect to its own address
    // therefore counts as a duplicate.
    if (GetURL().CompareNoCase(url) == 0 || GetOriginalURL().CompareNoCase(url) == 0)
        return true;
    return false;
}

void CDownloadItem::Redirect(LPCSTR location)
{
    if (!location)
        return;
    CString target = location;
    CString prefix = m_params.m_iScheme == SchemeFtp ? "ftp://" : "http://";
    CString hostPort;
    {
        CDownloadItemLock l(&m_lock);
        hostPort = m_params.m_csServer;
        WORD defaultPort = m_params.m_iScheme == SchemeFtp ? 21 : 80;
        // The port is written out just when it is set and unusual: 8080 gives "host:8080", while
        // 80 for HTTP, 21 for FTP and the unset value 0xFFFF add nothing.
        if (m_params.m_wPort != 0xFFFF && m_params.m_wPort != defaultPort)
            hostPort.AppendFormat(":%u", (unsigned)m_params.m_wPort);
    }
    if (target.Left(1) == "/" || target.Left(1) == "\\") {
        target = prefix + hostPort + target;
    } else if (target.Left(4).CompareNoCase("ftp:") == 0 || target.Left(5).CompareNoCase("http:") == 0) {
        // absolute already
    } else if (target.Find("://") > 0 && target.Find("://") < target.FindOneOf("/?#")) {
        SetStatus(StatusFailed);   // a scheme we do not speak (https, ...): the URL stays as it was
        return;
    } else {
        target = prefix + hostPort + "/" + target;
    }

    // The target is parsed into separate parameters first, so a bad address fails the download
    // without damaging its present URL.
    CDownloadParams probe;
    if (!probe.SetURL(target)) {
        SetStatus(StatusFailed);
        return;
    }
    // Both spellings are compared, the text as received and the form SetURL made of it, since the
    // list may hold either.
    if (IsDuplicateURL(target) || IsDuplicateURL(probe.m_csURL)) {
        SetStatus(StatusDuplicate);
        return;
    }
    // The increment comes first: ten redirects pass and the eleventh fails. StartOver resets the
    // count, a plain resume does not.
    if (++m_iRedirects > kMaxRedirects) {
        SetStatus(StatusFailed);
        return;
    }
    {
        CDownloadItemLock l(&m_lock);
        CLoginInfo own;
        // Servers must be compared before SetURL replaces the old one. A login contained in the
        // target itself was meant for the new server and is left to SetURL.
        own.ParseFromURL(target);
        if (probe.m_csServer.CompareNoCase(m_params.m_csServer) != 0 && !own.IsUsed())
            m_params.m_login = CLoginInfo();   // a login is never sent on to another server
        m_params.SetURL(target);
    }
    // The new URL may name another host, so phase and address are cleared before SetStatus lets
    // the scheduler pick the item up.
    m_iPhase = 0;
    m_iAddressState = 0;
    SetStatus(StatusWaiting);
    SetSuperStatus(StatusRedirecting);
}

// ---------------------------------------------------------------------------------------------------------
// Categories, finds and view filters

void CDownloadItem::DetectCategory()
{
    // The extension decides first and the folder second; with neither matching, the category stays
    // -1.
    m_iCategory = -1;
    CString name = GetFileName();
    CString folder = GetLocalFolder();
    int dot = name.ReverseFind('.');
    // Just the last part counts: "a.tar.gz" gives "gz", and a name without a dot gives an empty
    // extension.
    CString ext = dot >= 0 ? name.Mid(dot + 1) : CString();
    ext.MakeLower();
    // The extension must be a whole word of a category's list ("mp" is not "mp3"), as for a new download.
    int byExtension = FindCategoryByExtension(ext);
    if (byExtension >= 0) {
        m_iCategory = byExtension;
        return;
    }
    int count = GetCategoryCount();
    for (int i = 0; i < count; ++i) {
        CDownloadCategory category = ::GetCategory(i);
        // The first category with this folder wins when several share it.
        if (category.m_csFolder.CompareNoCase(folder) == 0) {
            m_iCategory = i;
            return;
        }
    }
}

BOOL CDownloadItem::MatchesFilter(CViewFilterArray* filters)
{
    if (!filters)
        return FALSE;
    // An empty filter list means no restriction, whereas a missing one matches nothing.
    if (filters->GetSize() == 0)
        return TRUE;
    // Values of one kind are alternatives, while the two kinds must both be met. With categories 1
    // and 2 and the status paused, a finished item of category 2 is rejected.
    bool anyCategory = false, categoryHit = false, anyStatus = false, statusHit = false;
    // Read once, so that a status changing on another thread cannot be judged differently by two
    // filters.
    DWORD status = m_dwStatus;
    for (int i = 0; i < filters->GetSize(); ++i) {
        CViewFilter* filter = filters->GetAt(i);
        if (!filter)
            continue;
        // One such filter anywhere in the list overrides the others, even if they have already
        // failed to match.
        if (filter->m_iType == ViewFilterAll)
            return TRUE;
        bool isCategory = filter->m_iType == ViewFilterCategories;
        bool isStatus = filter->m_iType == ViewFilterStatus;
        if (isCategory)
            anyCategory = true;
        if (isStatus)
            anyStatus = true;
        for (int v = 0; v < filter->m_aValues.GetSize(); ++v) {
            DWORD value = filter->m_aValues[v];
            if (isCategory && (int)value == m_iCategory)
                categoryHit = true;
            if (isStatus && value == status)
                statusHit = true;
        }
    }
    if (anyCategory && !categoryHit)
        return FALSE;
    if (anyStatus && !statusHit)
        return FALSE;
    return TRUE;
}

BOOL CDownloadItem::MatchesFind(CFindInfo* find)
{
    if (!find)
        return FALSE;
    // Each state the item is in must be allowed. A paused download with an error needs bPaused,
    // bFailed and bNotFinished together.
    if ((IsPaused() && !find->bPaused) || (HasError() && !find->bFailed) ||
        (IsFinished() && !find->bFinished) || (!IsFinished() && !find->bNotFinished))
        return FALSE;
    CString text = find->csText;
    text.MakeLower();
    // Without a search text the state alone decides.
    if (text.IsEmpty())
        return TRUE;
    CString name = GetFileName();
    CString server = GetServer();
    name.MakeLower();
    server.MakeLower();
    if (find->bFilename && name.Find(text) >= 0)
        return TRUE;
    if (find->bServer && server.Find(text) >= 0)
        return TRUE;
    // Also reached when neither field was selected, so a text without a place to look finds
    // nothing.
    return FALSE;
}

// ---------------------------------------------------------------------------------------------------------
// List file node

BOOL CDownloadItem::SaveToTree(CPropertyTree& tree)
{
    CDownloadParams params;
    // Works on a copy taken under the lock, so the lock is not held while the tree is written.
    CopyParams(params);
    if (!params.Save(tree))
        return FALSE;
    tree.AddNumber("ID", (UINT)m_iID);
    if (m_dwFileSize != 0xFFFFFFFF && !tree.AddNumber("Head_FSize", m_dwFileSize))
        return FALSE;
    // Statuses are stored as row numbers, not codes. One that is not persistent is left out, and
    // the item comes back as StatusWaiting, the default from Construct.
    if (m_dwStatus & StatusFlagPersistent)
        tree.AddNumber("Status", (UINT)GetStatusRow(m_dwStatus));
    if (m_dwSuperStatus & StatusFlagPersistent)
        tree.AddNumber("SuperStatus", (UINT)GetStatusRow(m_dwSuperStatus));
    if (m_iAuthorizationCancelled)
        tree.AddNumber("AuthorizationCancelled", 1);
    if (m_iRenameCancelled)
        tree.AddNumber("RenameCancelled", 1);
    CByteRangeArray ranges;
    {
        CDownloadItemLock l(&m_lock);
        // Copied under the lock because transfers may change the ranges while the list is being
        // saved.
        ranges.Copy(m_ranges);
    }
    return SaveRangeList(tree, ranges);
}

BOOL CDownloadItem::LoadFromTree(CPropertyTree& tree)
{
    // The parameters are the one part whose failure rejects the node. Keys missing further down
    // leave the defaults set by Construct.
    if (!m_params.Load(tree))
        return FALSE;
    int value = -1;
    // Without an ID the entry keeps -1: the list being loaded gives it a free one.
    if (!tree.GetNumber("ID", &value) || value < 0)
        value = -1;
    m_iID = value;
    // The tree returns an int, so a size above 2 GB arrives negative: 3000000000 reads as
    // -1294967296, and the cast restores it. Zero and 0xFFFFFFFF count as unknown and leave the
    // phase at 0.
    if (tree.GetNumber("Head_FSize", &value) && (DWORD)value != 0 && (DWORD)value != 0xFFFFFFFF) {
        m_dwFileSize = (DWORD)value;
        m_iPhase = 2;
    }
    if (tree.GetNumber("Status", &value))
        m_dwStatus = GetStatusCode(value);
    if (tree.GetNumber("SuperStatus", &value))
        m_dwSuperStatus = GetStatusCode(value);
    if (tree.GetNumber("AuthorizationCancelled", &value))
        m_iAuthorizationCancelled = value;
    if (tree.GetNumber("RenameCancelled", &value))
        m_iRenameCancelled = value;
    // The size has been read by now, and the saved ranges are clipped before they are compacted,
    // so compacting works on ranges already cut back.
    LoadRangeList(tree, m_ranges);
    ClipLoadedRanges();
    CompactRanges();
    return TRUE;
}
