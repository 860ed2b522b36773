/*
 * Dials, watches and hangs up the dial-up connection from one engine thread. The interface methods
 * post commands, and OnCommand carries them out on that thread, which also owns the current
 * request. A request is dialled at once when the dialler is idle, then retried from OnTimer until
 * it connects, is dropped or runs out of attempts. RAS reports through RasNotify, which posts the
 * result back, so that OnDialResult changes the state on the engine thread too. Other threads read
 * the dial state and request flag as atomics, and the connection handle is guarded by m_connLock.
 */
#include "engine/DialUpEngine.h"

#include <cstring>

#include "classlib/Thread.h"
#include "core/Guid.h"
#include "core/ServiceIds.h"
#include "core/ServiceRegistry.h"
#include "engine/DialUpLoginPrompt.h"
#include "engine/DialUpSettings.h"
#include "engine/IDownloader.h"
#include "engine/QueryDownloader.h"
#include "engine/RasApi.h"

namespace {

// String table entries of the log texts, with the texts used when the table is not there.
const UINT IdsDialUpConnected = 61215;
const UINT IdsDialUpFailed = 61216;
const UINT IdsDialUpDisconnected = 61217;

CString LoadText(UINT id, const char* pszDefault)
{
    CString cs;
    if (!cs.LoadString(id))
        cs = pszDefault;
    return cs;
}

// Cuts text that does not fit and still terminates it: "abcdef" into 5 bytes becomes "abcd". A
// null source gives an empty string.
void CopyText(char* pDest, size_t cbDest, const char* pszSource)
{
    if (!cbDest)
        return;
    size_t n = pszSource ? std::strlen(pszSource) : 0;
    if (n >= cbDest)
        n = cbDest - 1;
    if (n)
        std::memcpy(pDest, pszSource, n);
    pDest[n] = 0;
}

// SecureZeroMemory is used because a plain memset on a buffer about to go out of scope may be
// optimised away.
void WipeDialParams(RASDIALPARAMSA& params)
{
    ::SecureZeroMemory(params.szPassword, sizeof(params.szPassword));
}

}  // namespace

// ---- login hook ----

namespace {
// Held without ownership: the prompt object must outlive its time as the hook.
std::atomic<IDialUpLoginPrompt*> g_pLoginPrompt{nullptr};
}

// Returns the previous prompt, so a caller can put it back later. Null removes the hook.
IDialUpLoginPrompt* SetDialUpLoginPrompt(IDialUpLoginPrompt* pPrompt)
{
    return g_pLoginPrompt.exchange(pPrompt);
}

IDialUpLoginPrompt* GetDialUpLoginPrompt()
{
    return g_pLoginPrompt.load();
}

// ---- engine ----

IMPLEMENT_DYNCREATE(CDialUpEngine, CEngine)

CDialUpEngine::CDialUpEngine()
    : m_pRequest(nullptr),
      m_bHasRequest(false),
      m_nDialState(DialStateIdle),
      m_pDownloader(nullptr),
      m_hConn(0),
      m_hDialConn(0),
      m_bDialForRequest(false),
      m_nAttempts(0),
      m_dwLastAttemptEnd(::GetTickCount()),
      m_pTimer(nullptr)
{
}

CDialUpEngine::~CDialUpEngine()
{
    // A request still held when the engine ends is freed here; the downloader is normally released
    // in OnStop already.
    delete m_pRequest;
    if (m_pDownloader)
        m_pDownloader->Release();
}

STDMETHODIMP CDialUpEngine::QueryInterface(REFIID riid, void** ppv)
{
    if (!ppv)
        return E_INVALIDARG;
    if (IsSameGuid(riid, IID_IDialUpEngine)) {
        *ppv = static_cast<IDialUpEngine*>(this);
        AddRef();
        return S_OK;
    }
    return CEngine::QueryInterface(riid, ppv);
}

// Both interfaces share the reference count of CEngine.
STDMETHODIMP_(ULONG) CDialUpEngine::AddRef() { return CEngine::AddRef(); }
STDMETHODIMP_(ULONG) CDialUpEngine::Release() { return CEngine::Release(); }

// ---- interface (any thread) ----

void STDMETHODCALLTYPE CDialUpEngine::Dial(CDialRequest* pRequest)
{
    if (!pRequest)
        return;
    // A posted request belongs to the engine; one that could not be posted is freed here, so the
    // caller must not touch it after the call in either case.
    if (!PostCommand(CmdDial, pRequest, 0, FALSE))
        delete pRequest;
}

void STDMETHODCALLTYPE CDialUpEngine::HangUp(BOOL bWait)
{
    // With no connection and the dialler busy, the call is ignored. IsConnected also refreshes the
    // stored handle that DoHangUp will close.
    if (!IsConnected() && GetDialState() != DialStateIdle)
        return;
    PostCommand(CmdHangUp, nullptr, 0, bWait);
}

void STDMETHODCALLTYPE CDialUpEngine::CancelDial()
{
    // Withdraws the request without hanging up a dial under way; OnDialResult deals with its
    // outcome when it comes.
    PostCommand(CmdCancelDial, nullptr, 0, FALSE);
}

BOOL STDMETHODCALLTYPE CDialUpEngine::IsConnected()
{
    // Asks RAS anew at every call and updates the stored handle as a side effect.
    return RefreshConnection();
}

BOOL STDMETHODCALLTYPE CDialUpEngine::HasDialRequest()
{
    return m_bHasRequest.load() ? TRUE : FALSE;
}

int STDMETHODCALLTYPE CDialUpEngine::GetDialState()
{
    return m_nDialState.load();
}

void CDialUpEngine::SetConnection(HRASCONN hConn)
{
    // The handle is written by whichever thread calls IsConnected as well as by the engine thread.
    CSingleLock lock(&m_connLock, TRUE);
    m_hConn = hConn;
}

HRASCONN CDialUpEngine::GetConnection()
{
    CSingleLock lock(&m_connLock, TRUE);
    return m_hConn;
}

BOOL CDialUpEngine::RefreshConnection()
{
    CString csEntry = GetDialUpEntryName();
    HRASCONN hConn = 0;
    // The lookup runs outside m_connLock, which is taken just for storing the result.
    BOOL bFound = FindRasConnection(GetRasApi(), csEntry, &hConn);
    SetConnection(bFound ? hConn : 0);
    return bFound;
}

// ---- engine thread ----

void CDialUpEngine::OnStart()
{
    // The downloader may not be available yet; Log and OnDialResult ask again while the pointer is
    // null.
    QueryDownloader(&m_pDownloader, FALSE);
    m_pTimer = CreateTimer(TimerInterval);
}

void CDialUpEngine::OnStop()
{
    if (m_pDownloader) {
        m_pDownloader->Release();
        // Cleared so that the destructor does not release it a second time.
        m_pDownloader = nullptr;
    }
}

void CDialUpEngine::OnCommand(int nType, void* pObject, DWORD dwParam)
{
    switch (nType) {
    case CmdDial:
        TakeRequest((CDialRequest*)pObject);
        break;
    case CmdHangUp:
        DoHangUp();
        break;
    case CmdDialResult:
        // Here pObject is a yes/no flag, not an object, and dwParam carries the connection handle
        // as RasNotify packed it.
        OnDialResult(pObject != nullptr, (HRASCONN)(DWORD_PTR)dwParam);
        break;
    case CmdCancelDial:
        DropRequest();
        break;
    default:
        break;
    }
}

void CDialUpEngine::OnTimer(CEngineTimer* pTimer)
{
    // This is the retry path: it acts when a request is waiting and no dial or hang-up is running.
    if (pTimer != m_pTimer || !m_pRequest || m_nDialState.load() != DialStateIdle)
        return;
    DWORD dwDelay = m_pRequest->m_nDelay > 0 ? (DWORD)m_pRequest->m_nDelay * 1000 : 0;
    // Unsigned subtraction survives the wrap of the tick counter. With a delay of 5 seconds, an
    // end at 0xFFFFFF00 and a tick of 0x1400 give 5376, which is over 5000, so it dials.
    if (::GetTickCount() - m_dwLastAttemptEnd > dwDelay)
        StartAttempt();
}

void CDialUpEngine::OnDiscardCommand(int nType, void* pObject, DWORD)
{
    // Of the commands, CmdDial alone carries an object to free; the pointer of CmdDialResult is a
    // marker and must not be deleted.
    if (nType == CmdDial)
        delete (CDialRequest*)pObject;
}

void CDialUpEngine::TakeRequest(CDialRequest* pRequest)
{
    if (!pRequest)
        return;
    if (m_pRequest) {
        delete pRequest;   // one request at a time
        return;
    }
    m_pRequest = pRequest;
    m_bHasRequest = true;
    // The attempts belong to the request, so a new one starts from zero.
    m_nAttempts = 0;
    // While an earlier attempt is still under way the timer dials once it has ended.
    if (m_nDialState.load() == DialStateIdle)
        StartAttempt();
}

void CDialUpEngine::DropRequest()
{
    delete m_pRequest;
    m_pRequest = nullptr;
    m_bHasRequest = false;
    // Tells OnDialResult that the dial under way no longer serves a request. The dial state is
    // left alone, since that dial is still running.
    m_bDialForRequest = false;
}

void CDialUpEngine::EndFailedAttempt()
{
    // With a maximum of 3, attempts 1 and 2 keep the request and the third drops it. A maximum of
    // 0 or less still allows one attempt.
    if (m_pRequest && m_nAttempts.load() >= m_pRequest->m_nMaxAttempts)
        DropRequest();
    // The delay before a retry runs from the end of the failed attempt, not from its start.
    m_dwLastAttemptEnd = ::GetTickCount();
}

void CDialUpEngine::StartAttempt()
{
    if (!m_pRequest || m_nDialState.load() != DialStateIdle)
        return;
    // Counted before anything can fail, so that an attempt which gets no further than its
    // preparation also uses up one try.
    ++m_nAttempts;

    CString csEntry = GetDialUpEntryName();
    if (csEntry.IsEmpty()) {
        // Nothing to dial: the attempt counts as failed, so the request ends after its last attempt.
        EndFailedAttempt();
        return;
    }
    RASDIALPARAMSA params;
    EPrepareResult result = PrepareDialParams(csEntry, params);
    if (result != PrepareReady) {
        // The preparation can fail after a password was filled in, so the parameters are wiped on
        // this path too.
        WipeDialParams(params);
        if (result == PrepareDeclined) {
            // The user declined to log in: the request ends here rather than asking again at every tick.
            DropRequest();
            m_dwLastAttemptEnd = ::GetTickCount();
        } else {
            EndFailedAttempt();
        }
        return;
    }

    Log(csEntry, LogTypeDialing);
    IRasApi* pRas = GetRasApi();
    HRASCONN hConn = 0;
    // With a callback given, RasDial works in the background: zero means that the dial has
    // started, not that it is connected.
    DWORD rc = pRas->Dial(&params, &CDialUpEngine::RasNotify, &hConn);
    WipeDialParams(params);
    if (rc == 0) {
        // RasNotify may fire before these fields are set. That does no harm, because its result is
        // a posted command which this thread handles after StartAttempt has returned.
        m_hDialConn = hConn;
        m_bDialForRequest = true;
        m_nDialState = DialStateDialing;
        return;
    }
    // A dial that did not start still holds a connection handle that must be given back.
    if (hConn)
        pRas->HangUp(hConn);
    EndFailedAttempt();
}

// Fills the parameters in layers: what RAS has stored for the entry, then the user name and
// password from the settings where enabled, then the prompt's answer. Each later layer overwrites
// the earlier one. The caller wipes params whatever the result.
CDialUpEngine::EPrepareResult CDialUpEngine::PrepareDialParams(const CString& csEntry, RASDIALPARAMSA& params)
{
    IRasApi* pRas = GetRasApi();
    std::memset(&params, 0, sizeof(params));
    params.dwSize = sizeof(params);
    CopyText(params.szEntryName, sizeof(params.szEntryName), csEntry);
    BOOL bPasswordStored = FALSE;
    if (pRas->GetEntryDialParams(&params, &bPasswordStored) != 0)
        return PrepareFailed;

    CDialUpLogin login;
    GetDialUpLogin(login);
    if (login.m_bUseUserName)
        CopyText(params.szUserName, sizeof(params.szUserName), login.m_csUserName);
    if (login.m_bUsePassword)
        CopyText(params.szPassword, sizeof(params.szPassword), login.m_csPassword);
    login.Wipe();

    if (!bPasswordStored && !login.m_bUsePassword) {
        IDialUpLoginPrompt* pPrompt = GetDialUpLoginPrompt();
        // The prompt starts from the user name found so far.
        CString csUser(params.szUserName);
        CString csPassword;
        // Having no prompt installed counts as a refusal, which ends the request without further
        // attempts.
        if (!pPrompt || !pPrompt->PromptDialUpLogin(csUser, csPassword))
            return PrepareDeclined;
        CopyText(params.szUserName, sizeof(params.szUserName), csUser);
        CopyText(params.szPassword, sizeof(params.szPassword), csPassword);
        if (csPassword.GetLength() > 0)
            ::SecureZeroMemory(csPassword.GetBuffer(csPassword.GetLength()), csPassword.GetLength());
    }

    CString csPhone;
    if (!ReadPhoneNumber(csEntry, csPhone))
        return PrepareFailed;
    CopyText(params.szPhoneNumber, sizeof(params.szPhoneNumber), csPhone);
    return PrepareReady;
}

BOOL CDialUpEngine::ReadPhoneNumber(const CString& csEntry, CString& csPhone)
{
    // Room for the structure and for the extra data some systems append to it.
    IRasApi* pRas = GetRasApi();
    DWORD cbEntry = sizeof(RASENTRYA);
    DWORD rc = ERROR_NOT_ENOUGH_MEMORY;
    // The first round tries the plain structure size. If RAS finds it too small and asks for more,
    // the second round allocates what it asked for.
    for (int round = 0; round < 2; ++round) {
        BYTE* pBuffer = new (std::nothrow) BYTE[cbEntry];
        if (!pBuffer)
            return FALSE;
        std::memset(pBuffer, 0, cbEntry);
        RASENTRYA* pEntry = (RASENTRYA*)pBuffer;
        pEntry->dwSize = sizeof(RASENTRYA);
        // The call overwrites cbEntry with the size it needs, so the size offered is kept for the
        // comparison below.
        DWORD cbAsked = cbEntry;
        rc = pRas->GetEntryProperties(csEntry, pEntry, &cbEntry);
        if (rc == 0) {
            // Terminates the last character of the array, so that the copy cannot run past it.
            pEntry->szLocalPhoneNumber[RAS_MaxPhoneNumber] = 0;
            csPhone = pEntry->szLocalPhoneNumber;
        }
        delete[] pBuffer;
        if (rc != ERROR_BUFFER_TOO_SMALL || cbEntry <= cbAsked)
            break;
    }
    return rc == 0;
}

// RAS calls this with no object pointer, so the engine is looked up in the service registry; if it
// is not found, the report is dropped. No engine state is touched here, since the call does not
// come from the engine's command loop.
void WINAPI CDialUpEngine::RasNotify(HRASCONN hConn, UINT uMsg, RASCONNSTATE state, DWORD dwError,
                                     DWORD dwExtendedError)
{
    // Intermediate states are skipped: what counts is an error or the final connected state.
    if (dwError == 0 && state != RASCS_Connected)
        return;
    IServiceRegistry* pRegistry = nullptr;
    if (!GetServiceRegistry(&pRegistry) || !pRegistry)
        return;
    IEngine* pEngine = nullptr;
    if (!pRegistry->GetService(SID_DialUpEngine, &pEngine) || !pEngine)
        return;
    BOOL bConnected = dwError == 0;
    pEngine->PostCommand(CmdDialResult, bConnected ? (void*)1 : nullptr, (DWORD)(DWORD_PTR)hConn, FALSE);
    pEngine->Release();
}

void CDialUpEngine::OnDialResult(BOOL bConnected, HRASCONN hConn)
{
    // Only the dial under way is answered: a late report of an attempt that was already given up (hung up
    // or failed at once) changes nothing.
    if (m_nDialState.load() != DialStateDialing || !hConn || hConn != m_hDialConn)
        return;
    // Evaluated before the flag is cleared. A request that arrived after a cancel, while the old
    // dial was still running, is not charged with that dial's failure: the flag is false then, and
    // the timer dials for it later.
    bool bForRequest = m_bDialForRequest && m_pRequest;
    m_nDialState = DialStateIdle;
    m_hDialConn = 0;
    m_bDialForRequest = false;

    if (bConnected) {
        SetConnection(hConn);
        m_nAttempts = 0;
        if (!m_pDownloader)
            QueryDownloader(&m_pDownloader, FALSE);
        if (m_pDownloader)
            m_pDownloader->Notify(EventConnected, 0, 0);
        Log(LoadText(IdsDialUpConnected, "Dial-Up connection established"), LogTypeDialUpConnected);
        // Any held request is satisfied by the connection, even one that this dial was not started
        // for.
        DropRequest();
        m_dwLastAttemptEnd = ::GetTickCount();
        return;
    }

    // Every failed dial is hung up, or its resources stay allocated in the service.
    GetRasApi()->HangUp(hConn);
    SetConnection(0);
    if (!bForRequest)
        return;   // the request was cancelled meanwhile: nothing waits for this result
    Log(LoadText(IdsDialUpFailed, "Dial-Up connection failed"), LogTypeDialUpFailed);
    EndFailedAttempt();
}

void CDialUpEngine::DoHangUp()
{
    // Visible to other threads at once, so the auto-dial tick holds back while the line is going
    // down.
    m_nDialState = DialStateHangingUp;
    IRasApi* pRas = GetRasApi();
    HRASCONN hConn = GetConnection();
    if (hConn)
        pRas->HangUp(hConn);
    // The stored connection and the dial under way can be the same handle, which must not be hung
    // up twice.
    if (m_hDialConn && m_hDialConn != hConn)
        pRas->HangUp(m_hDialConn);   // a dial under way ends with the hang-up
    m_hDialConn = 0;
    m_bDialForRequest = false;

    DWORD dwStart = ::GetTickCount();
    // The line takes time to go down, so the entry is polled every 100 ms until it is gone or
    // HangUpWait has passed. The engine thread handles no other command meanwhile.
    while (hConn && ::GetTickCount() - dwStart < HangUpWait) {
        if (!RefreshConnection())
            break;
        ::Sleep(100);
    }
    Log(LoadText(IdsDialUpDisconnected, "Dial-Up connection disconnected"), LogTypeDialUpDisconnected);
    // The polling may have stored the handle again, so it is cleared last, before the state
    // returns to idle.
    SetConnection(0);
    m_nDialState = DialStateIdle;
}

void CDialUpEngine::Log(const char* pszText, int nType)
{
    if (!m_pDownloader)
        QueryDownloader(&m_pDownloader, FALSE);
    // The text travels as a bare pointer; strings from LoadText are temporaries that live until
    // Log returns.
    if (m_pDownloader)
        m_pDownloader->Notify(EventLog, (DWORD_PTR)pszText, (DWORD_PTR)nType);
}

IEngine* StartDialUpEngine()
{
    // Created suspended: OnStart does not run until the thread is resumed. The result is null when
    // no thread could be created.
    CDialUpEngine* pEngine = (CDialUpEngine*)AfxBeginThread(RUNTIME_CLASS(CDialUpEngine), THREAD_PRIORITY_NORMAL,
                                                            0, CREATE_SUSPENDED);
    return pEngine ? pEngine->GetEngineFace() : nullptr;
}
