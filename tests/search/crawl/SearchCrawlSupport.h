// Support for the crawl tests: the real socket engine, downloader and search engine on their threads,
// registered in the process's service registry, with the fixture proxy (server-searchsites) as the HTTP
// proxy, fixture pages of many hosts, and a results sink that records what the search reports.
#pragma once

#include <winsock2.h>
#include <windows.h>

#include <mutex>
#include <string>
#include <vector>

#include "engine/downloader/DownloaderTestSupport.h"
#include "search/SearchParams.h"

struct IEngine;
class CSearchSession;
struct ISearchEngine;

// A fixture page of the proxy: http://host + pathAndQuery answers with the text.
void WriteSitePage(const std::string& host, const std::string& pathAndQuery, const std::string& html);
// http://host + pathAndQuery answers 401 (a login is asked for) with the text as its page.
void WriteSiteLogin(const std::string& host, const std::string& pathAndQuery, const std::string& html);
// http://host + pathAndQuery answers with a 302 to the location.
void WriteSiteRedirect(const std::string& host, const std::string& pathAndQuery, const std::string& location);
// The requests the proxy has seen, as "host key" lines (key: the path and query with every character
// outside [A-Za-z0-9.-] turned into "_").
std::vector<std::string> ProxyRequests();
std::string SiteKey(const std::string& pathAndQuery);

// Files in a folder whose names match the pattern (e.g. "srch*.tmp").
int CountFiles(const std::string& folder, const char* pattern);

// Records results and started pages.
class CResultRecorder : public ISearchResultsSink
{
public:
    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID riid, void** ppv) override;
    ULONG STDMETHODCALLTYPE AddRef() override;
    ULONG STDMETHODCALLTYPE Release() override;
    void AddResult(CSearchResult* result) override;
    void OnPageStarted(CSearchQueueEntry* entry) override;

    struct CResult
    {
        std::string title, url, referrer;
    };
    std::vector<CResult> Results();
    std::vector<std::string> Pages();
    const CResult* Find(const std::string& url);
    bool OnEngineThreadOnly();

private:
    std::mutex m_lock;
    std::vector<CResult> m_results;
    std::vector<std::string> m_pages;
    std::vector<CResult> m_found;
    DWORD m_dwThread = 0;
    bool m_bOneThread = true;
    long m_nRefs = 1;
};

// The whole engine stack of one test: socket engine (kept for the process), a downloader with its own list
// file, the proxy record and the default download folder set, and the search engine registered under
// SID_SearchEngine. The destructor unregisters and stops the search engine and the downloader.
class CSearchStack
{
public:
    explicit CSearchStack(const char* name);
    ~CSearchStack();
    bool IsStarted() const { return m_pSearch != nullptr && m_downloader.IsStarted(); }
    ISearchEngine* Search() { return m_pSearch; }
    IEngine* Engine() { return m_pEngine; }
    IDownloader* Downloader() { return m_downloader.Get(); }
    const std::string& Folder() const { return m_folder; }
    // Downloads of the list whose ClientID is 3.
    int HiddenDownloads();
    // Polls until the session no longer runs; then waits for the engine to be idle (a command round).
    bool WaitForEnd(CSearchSession* session, DWORD timeoutMs);
    // Ends a session still running (command 503 with the wait flag) and destroys it.
    void Destroy(CSearchSession* session);

private:
    std::string m_folder;
    CTestDownloader m_downloader;
    IEngine* m_pEngine = nullptr;
    ISearchEngine* m_pSearch = nullptr;
};
