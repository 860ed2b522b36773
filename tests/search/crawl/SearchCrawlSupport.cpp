/*
 * Supports crawl tests that run the real search engine and downloader against a local proxy. Tests
 * write pages, login pages and redirects as files named after host and path, and read the proxy's
 * log to see what was requested. CSearchStack sends HTTP through that proxy, starts the engine and
 * registers it, then takes everything down in reverse. CResultRecorder is the sink that copies
 * results and page starts under a lock, so the test thread can read them while the engine works. A
 * session should be handed to Destroy before its stack goes away.
 */
#include "SearchCrawlSupport.h"

#include <cstdlib>

#include "core/Engine.h"
#include "core/Guid.h"
#include "core/IServiceRegistry.h"
#include "core/ProxyInfo.h"
#include "core/ServiceIds.h"
#include "core/Settings.h"
#include "search/ISearchEngine.h"
#include "search/SearchEngine.h"
#include "search/SearchSession.h"

// Turns a path with its query into a file name: "/find?q=a" becomes "_find_q_a". Different paths
// can share a key, for example "/a?b" and "/a_b", so a test has to choose paths that stay
// distinct.
std::string SiteKey(const std::string& pathAndQuery)
{
    std::string key = pathAndQuery;
    // The cast to unsigned char matters because isalnum is undefined for negative values other
    // than EOF, which plain char can hold for bytes above 127.
    for (char& c : key)
        if (!isalnum((unsigned char)c) && c != '.' && c != '-')
            c = '_';
    return key.empty() ? "_" : key;
}

static std::string SitePath(const std::string& host, const std::string& pathAndQuery)
{
    std::string folder = Env("TW_SEARCH_ROOT_WIN") + "\\" + host;
    // Fails harmlessly when the host folder is already there. Only this one level is created, so
    // the root must exist.
    CreateDirectoryA(folder.c_str(), nullptr);
    return folder + "\\" + SiteKey(pathAndQuery);
}

void WriteSitePage(const std::string& host, const std::string& pathAndQuery, const std::string& html)
{
    WriteText(SitePath(host, pathAndQuery), html);
}

// The login page sits beside the normal page under the same key, told apart by its suffix.
void WriteSiteLogin(const std::string& host, const std::string& pathAndQuery, const std::string& html)
{
    WriteText(SitePath(host, pathAndQuery) + ".login", html);
}

void WriteSiteRedirect(const std::string& host, const std::string& pathAndQuery, const std::string& location)
{
    WriteText(SitePath(host, pathAndQuery) + ".redirect", location);
}

// Returns the log's lines in order, without empty ones; a last line with no line break is
// included.
std::vector<std::string> ProxyRequests()
{
    std::vector<std::string> lines;
    std::string text = ReadText(Env("TW_SEARCH_LOG_WIN"));
    size_t at = 0;
    while (at < text.size()) {
        size_t end = text.find('\n', at);
        if (end == std::string::npos)
            end = text.size();
        if (end > at)
            lines.push_back(text.substr(at, end - at));
        at = end + 1;
    }
    return lines;
}

// The pattern is appended directly, so the folder must end in a backslash. Matching subfolders
// count too, and no match gives 0.
int CountFiles(const std::string& folder, const char* pattern)
{
    WIN32_FIND_DATAA data;
    HANDLE find = FindFirstFileA((folder + pattern).c_str(), &data);
    if (find == INVALID_HANDLE_VALUE)
        return 0;
    int n = 0;
    do
        ++n;
    while (FindNextFileA(find, &data));
    FindClose(find);
    return n;
}

// ---- CResultRecorder ----

HRESULT CResultRecorder::QueryInterface(REFIID riid, void** ppv)
{
    if (!ppv)
        return E_INVALIDARG;
    if (IsSameGuid(riid, IID_IUnknown) || IsSameGuid(riid, IID_ISearchResultsSink)) {
        *ppv = static_cast<ISearchResultsSink*>(this);
        AddRef();
        return S_OK;
    }
    *ppv = nullptr;
    return E_NOINTERFACE;
}

ULONG CResultRecorder::AddRef()
{
    return (ULONG)InterlockedIncrement(&m_nRefs);
}

ULONG CResultRecorder::Release()
{
    return (ULONG)InterlockedDecrement(&m_nRefs);   // lives on the test's stack
}

// Takes ownership of the result: the texts are copied, then the object is deleted.
void CResultRecorder::AddResult(CSearchResult* result)
{
    std::lock_guard<std::mutex> lock(m_lock);
    // The first callback fixes the thread and zero means none yet. A later callback from another
    // thread turns m_bOneThread false, and it never becomes true again.
    if (!m_dwThread)
        m_dwThread = GetCurrentThreadId();
    m_bOneThread = m_bOneThread && m_dwThread == GetCurrentThreadId();
    m_results.push_back({result->m_csTitle.GetString(), result->m_csURL.GetString(),
                         result->m_csReferrer.GetString()});
    delete result;
}

// Unlike a result, the queue entry is only read and stays with the caller.
void CResultRecorder::OnPageStarted(CSearchQueueEntry* entry)
{
    std::lock_guard<std::mutex> lock(m_lock);
    if (!m_dwThread)
        m_dwThread = GetCurrentThreadId();
    m_bOneThread = m_bOneThread && m_dwThread == GetCurrentThreadId();
    m_pages.push_back(entry->m_csURL.GetString());
}

std::vector<CResultRecorder::CResult> CResultRecorder::Results()
{
    std::lock_guard<std::mutex> lock(m_lock);
    return m_results;
}

std::vector<std::string> CResultRecorder::Pages()
{
    std::lock_guard<std::mutex> lock(m_lock);
    return m_pages;
}

// Searches a copy, so the returned pointer stays valid while the engine adds more results. The
// next Find replaces the copy and ends that validity.
const CResultRecorder::CResult* CResultRecorder::Find(const std::string& url)
{
    std::lock_guard<std::mutex> lock(m_lock);
    m_found = m_results;
    for (const CResult& r : m_found)
        if (r.url == url)
            return &r;
    return nullptr;
}

// Tells whether the callbacks so far came on one and the same thread, whichever it was.
bool CResultRecorder::OnEngineThreadOnly()
{
    std::lock_guard<std::mutex> lock(m_lock);
    return m_bOneThread;
}

// ---- CSearchStack ----

CSearchStack::CSearchStack(const char* name)
    : m_folder(ScratchFolder(name)), m_downloader(m_folder + "list.twl")
{
    CHTTPProxyInfo proxy;
    proxy.Set(TRUE, "127.0.0.1", EnvInt("TW_SEARCH_PORT"));
    SetHTTP_ProxyInfo(proxy);
    SetDefDownloadFolder(m_folder.c_str());
    // Without a running downloader no search engine is started, m_pEngine stays null, and the
    // destructor skips the engine part.
    if (!m_downloader.IsStarted())
        return;
    IServiceRegistry* registry = nullptr;
    GetServiceRegistry(&registry);
    m_pEngine = StartSearchEngine();
    // If registration fails, the engine reference is given back and the pointer cleared, so that
    // nothing later uses a half-built stack.
    if (!m_pEngine || !registry->RegisterService(SID_SearchEngine, m_pEngine)) {
        if (m_pEngine)
            m_pEngine->Release();
        m_pEngine = nullptr;
        return;
    }
    m_pEngine->QueryInterface(IID_ISearchEngine, (void**)&m_pSearch);
}

CSearchStack::~CSearchStack()
{
    if (m_pEngine) {
        IServiceRegistry* registry = nullptr;
        GetServiceRegistry(&registry);
        HANDLE thread = nullptr;
        CEngine* engine = static_cast<CEngine*>(m_pEngine);
        // The wait needs a handle of its own, which stays valid whatever happens to the engine's
        // m_hThread once the thread ends.
        DuplicateHandle(GetCurrentProcess(), engine->m_hThread, GetCurrentProcess(), &thread, SYNCHRONIZE, FALSE,
                        0);
        // Unregistered before the stop, so the registry no longer hands out an engine that is
        // shutting down.
        registry->UnregisterService(SID_SearchEngine);
        m_pEngine->Stop();
        if (thread) {
            WaitForSingleObject(thread, 60000);
            CloseHandle(thread);
        }
        if (m_pSearch)
            m_pSearch->Release();
        m_pEngine->Release();
    }
    // The downloader stops after the search engine, which may still be using it until its thread
    // ends.
    m_downloader.Stop();
    CHTTPProxyInfo none;
    SetHTTP_ProxyInfo(none);
}

// Counts the downloads that belong to the search client. GetAt hands over a reference, which is
// released for each item whether it counts or not.
int CSearchStack::HiddenDownloads()
{
    int n = 0;
    IDownloader* downloader = m_downloader.Get();
    for (int i = 0; i < downloader->GetCount(); ++i) {
        IDownloadItem* item = nullptr;
        if (downloader->GetAt(i, &item) && item) {
            if (item->GetClientID() == ClientSearch)
                ++n;
            item->Release();
        }
    }
    return n;
}

// Waits until the session is no longer running; the result is false if the time runs out first.
bool CSearchStack::WaitForEnd(CSearchSession* session, DWORD timeoutMs)
{
    bool ended = WaitUntil([session] { return !session->IsRunning(); }, timeoutMs);
    // A command round trip: whatever the engine was doing for the session has been done.
    m_pEngine->PostCommand(0, nullptr, 0, TRUE);
    return ended;
}

void CSearchStack::Destroy(CSearchSession* session)
{
    if (!session)
        return;
    // Waits for the engine to process the stop before deleting, so that it is not still working on
    // the session when the memory is freed.
    m_pEngine->PostCommand(CmdStopSearch, session, 1, TRUE);
    delete session;
}
