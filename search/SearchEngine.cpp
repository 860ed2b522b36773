#include "search/SearchEngine.h"

#include <algorithm>

#include "core/Guid.h"
#include "engine/IDownloadItem.h"
#include "engine/IDownloader.h"
#include "engine/QueryDownloader.h"
#include "search/SearchParams.h"
#include "search/SearchSession.h"

IMPLEMENT_DYNCREATE(CSearchEngine, CEngine)

CSearchEngine::CSearchEngine() : m_pDownloader(nullptr) {}

CSearchEngine::~CSearchEngine()
{
    if (m_pDownloader)
        m_pDownloader->Release();
}

STDMETHODIMP CSearchEngine::QueryInterface(REFIID riid, void** ppv)
{
    if (!ppv)
        return E_INVALIDARG;
    if (IsSameGuid(riid, IID_ISearchEngine)) {
        *ppv = static_cast<ISearchEngine*>(this);
        AddRef();
        return S_OK;
    }
    if (IsSameGuid(riid, IID_IDownloadEvents)) {
        *ppv = static_cast<IDownloadEvents*>(this);
        AddRef();
        return S_OK;
    }
    return CEngine::QueryInterface(riid, ppv);
}

STDMETHODIMP_(ULONG) CSearchEngine::AddRef() { return CEngine::AddRef(); }
STDMETHODIMP_(ULONG) CSearchEngine::Release() { return CEngine::Release(); }

BOOL CSearchEngine::StartSearch(CSearchParams* params, CSearchSession** out)
{
    if (out)
        *out = nullptr;
    if (!params)
        return FALSE;
    if (IsEngineThread()) {
        ExecuteStart(params);
        if (out)
            *out = params->m_pSession;
        return TRUE;
    }
    HANDLE done = ::CreateEventA(nullptr, TRUE, FALSE, nullptr);
    HANDLE thread = nullptr;
    if (!done || !::DuplicateHandle(::GetCurrentProcess(), m_hThread, ::GetCurrentProcess(), &thread, SYNCHRONIZE,
                                    FALSE, 0)) {
        if (done)
            ::CloseHandle(done);
        delete params;
        return FALSE;
    }
    params->m_hStarted = done;
    if (!PostCommand(CmdStartSearch, params, 0, FALSE)) {
        ::CloseHandle(done);
        ::CloseHandle(thread);
        delete params;
        return FALSE;
    }
    // Serve messages sent to this thread while waiting: the results sink may send to a window of it.
    HANDLE handles[2] = {done, thread};
    bool started = false;
    for (;;) {
        DWORD r = ::MsgWaitForMultipleObjects(2, handles, FALSE, INFINITE, QS_SENDMESSAGE);
        if (r == WAIT_OBJECT_0) {
            started = true;
            break;
        }
        if (r == WAIT_OBJECT_0 + 1) {
            // The loop ended: the command ran before, or was dropped and the parameters are still ours.
            started = ::WaitForSingleObject(done, 0) == WAIT_OBJECT_0;
            break;
        }
        MSG msg;
        ::PeekMessageA(&msg, nullptr, 0, 0, PM_NOREMOVE | PM_QS_SENDMESSAGE);
    }
    ::CloseHandle(thread);
    ::CloseHandle(done);
    if (!started) {
        delete params;
        return FALSE;
    }
    if (out)
        *out = params->m_pSession;   // the session owns the parameters and outlives them being read here
    return TRUE;
}

void CSearchEngine::OnEvent(int event, DWORD_PTR arg1, DWORD_PTR)
{
    if (event != EventStatusChanged && event != EventSuperStatusChanged && event != EventRelocationProgress)
        return;
    IDownloadItem* download = (IDownloadItem*)arg1;
    if (!download || download->GetClientID() != ClientSearch)
        return;
    download->AddRef();
    if (!PostCommand(CmdSearchDownloadEvent, (void*)(DWORD_PTR)event, (DWORD)(DWORD_PTR)download, FALSE))
        download->Release();
}

void CSearchEngine::OnStart()
{
    IDownloader* downloader = nullptr;
    if (QueryDownloader(&downloader, FALSE) && downloader) {
        m_pDownloader = downloader;
        m_pDownloader->Advise(static_cast<IDownloadEvents*>(this));
    }
}

void CSearchEngine::OnStop()
{
    // Sessions still running end here, while the downloader still runs, so that no hidden page download
    // outlives the search.
    std::vector<CSearchSession*> running;
    running.swap(m_sessions);
    for (CSearchSession* session : running)
        session->Stop(TRUE);
    if (m_pDownloader) {
        m_pDownloader->Unadvise(static_cast<IDownloadEvents*>(this));
        m_pDownloader->Release();
        m_pDownloader = nullptr;
    }
}

void CSearchEngine::OnCommand(int nType, void* pObject, DWORD dwParam)
{
    switch (nType) {
    case CmdStartSearch:
        ExecuteStart((CSearchParams*)pObject);
        break;
    case CmdSearchDownloadEvent: {
        IDownloadItem* download = (IDownloadItem*)(DWORD_PTR)dwParam;
        ExecuteDownloadEvent((int)(DWORD_PTR)pObject, download);
        if (download)
            download->Release();
        break;
    }
    case CmdStopSearch:
        ExecuteStop((CSearchSession*)pObject, dwParam != 0);
        break;
    default:
        break;
    }
}

void CSearchEngine::OnDiscardCommand(int nType, void*, DWORD dwParam)
{
    // The starter of a search keeps its parameters until it learns that the search started; a session to
    // stop is still in the session list, which OnStop ends.
    if (nType == CmdSearchDownloadEvent && dwParam)
        ((IDownloadItem*)(DWORD_PTR)dwParam)->Release();
}

void CSearchEngine::ExecuteStart(CSearchParams* params)
{
    if (!params)
        return;
    HANDLE done = params->m_hStarted;
    params->m_hStarted = nullptr;
    CSearchSession* session = new CSearchSession(params, this);
    params->m_pSession = session;
    if (session->Begin())
        m_sessions.push_back(session);
    // After this the poster owns the session; nothing here touches it any more.
    if (done)
        ::SetEvent(done);
}

void CSearchEngine::ExecuteDownloadEvent(int event, IDownloadItem* download)
{
    // A scanner may end its session's part (and the session may finish) while it handles the event; the
    // download belongs to one scanner only, so the walk ends with the first that takes it.
    std::vector<CSearchSession*> sessions = m_sessions;
    for (CSearchSession* session : sessions) {
        if (!IsRunning(session))
            continue;
        if (session->OnDownloadEvent(event, download))
            return;
    }
}

void CSearchEngine::ExecuteStop(CSearchSession* session, BOOL setFlag)
{
    if (!session || !IsRunning(session))
        return;
    Forget(session);
    session->Stop(setFlag);
}

bool CSearchEngine::IsRunning(CSearchSession* session) const
{
    return std::find(m_sessions.begin(), m_sessions.end(), session) != m_sessions.end();
}

void CSearchEngine::Forget(CSearchSession* session)
{
    m_sessions.erase(std::remove(m_sessions.begin(), m_sessions.end(), session), m_sessions.end());
}

void CSearchEngine::OnSessionFinished(CSearchSession* session)
{
    Forget(session);
}

void CSearchEngine::PostStop(CSearchSession* session, BOOL setFlag)
{
    PostCommand(CmdStopSearch, session, setFlag ? 1 : 0, FALSE);
}

IEngine* StartSearchEngine()
{
    CSearchEngine* engine = (CSearchEngine*)AfxBeginThread(RUNTIME_CLASS(CSearchEngine), THREAD_PRIORITY_NORMAL, 0,
                                                           CREATE_SUSPENDED);
    return engine ? engine->GetEngineFace() : nullptr;
}
