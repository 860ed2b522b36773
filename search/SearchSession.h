// One search: a best-first crawl from the start pages of the chosen engines. Pages are fetched by page
// scanners; every link of a fetched page comes back to OnLink, where a link to another web page is scored
// and queued and a link to a file with a wanted extension becomes a result.
//
// Threads: everything but the counters is touched only on the search engine's thread (commands 501-503).
// The counters and the state are single integers that the search window's timer may read without a lock.
//
// Lifetime: made by the search engine (command 501) and handed to the caller of StartSearch, who destroys
// it. While it runs the engine keeps it in its running list; it leaves the list when it finishes by itself
// (its last scanner ended and nothing is left to start), at command 503 (results limit or user stop) and
// when the engine stops. Before destroying a session that may still be running, post command 503 for it
// with the wait flag: afterwards the engine no longer touches it.
#pragma once

#include <windows.h>

#include <vector>

#include "classlib/Collections.h"
#include "classlib/String.h"
#include "search/SearchParams.h"
#include "search/SearchTrace.h"

class CHtmlElement;
struct IDownloadItem;
class CPageScanner;
class CSearchEngine;

enum ESearchSessionState
{
    SessionRunning = 0,
    SessionFinished = 1,   // ended by itself or by the results limit
    SessionStopped = 2,    // stopped by the user
};

class CSearchSession
{
public:
    // Takes over the parameters (destroyed with the session). owner: the engine that runs it, told when the
    // session finishes by itself and asked to end it at the results limit; may be null (nothing is told).
    CSearchSession(CSearchParams* params, CSearchEngine* owner);
    ~CSearchSession();   // scanners (and their page downloads), lists, parameters and the trace file
    CSearchSession(const CSearchSession&) = delete;
    CSearchSession& operator=(const CSearchSession&) = delete;

    // Opens the trace file when the setting asks for it, queues the engines' start pages and starts
    // scanners. TRUE while the session runs afterwards (FALSE when not even one page could be started).
    BOOL Begin();

    // Takes the best queued page and starts a scanner for it. FALSE when the scanner limit is passed, the
    // queue is empty, the session is stopped, the page limit is passed or no entry has points.
    BOOL StartNextScanner();
    // A link of the scanner's page (a scanner calls it for every anchor, in order).
    void OnLink(CPageScanner* scanner, CHtmlElement* link);
    // The scanner has handled its page: it is destroyed; then more scanners start while results are
    // missing. When nothing runs any more the session is finished; the call is then its last act on it.
    void RemoveScanner(CPageScanner* scanner);
    // Ends the search: with setFlag the stop flag is set (state stopped), otherwise the state is finished.
    // The queue and the known pages are emptied and every scanner destroyed.
    void Stop(BOOL setFlag);
    // Gives a download event to the scanner whose page download it is. TRUE when one took it.
    BOOL OnDownloadEvent(int event, IDownloadItem* download);

    // A trace line (nothing while tracing is off).
    void Trace(LPCSTR label, LPCSTR text) { m_trace.Write(label, text); }

    CSearchParams* GetParams() const { return m_pParams; }
    int GetState() const { return m_iState; }
    BOOL IsRunning() const { return m_iState == SessionRunning; }
    int GetResultsFound() const { return m_iResultsFound; }
    int GetPagesStarted() const { return m_iPagesStarted; }
    int GetScannerCount() const { return (int)m_scanners.size(); }
    int GetQueueLength() const { return (int)m_queue.size(); }
    int GetKnownPageCount() const { return m_knownPages.GetSize(); }
    BOOL IsStopFlagSet() const { return m_bStop != 0; }

private:
    void FollowLink(CPageScanner* scanner, CHtmlElement* link, const CString& url);
    void AddFileLink(CPageScanner* scanner, CHtmlElement* link, const CString& url);
    bool IsQueued(const CString& url) const;
    static bool ContainsNoCase(const CStringArray& list, const CString& text);
    void DestroyScanners();
    void ClearQueue();
    void Finish();

    CSearchParams* m_pParams;                      // owned
    std::vector<CPageScanner*> m_scanners;         // owned
    std::vector<CSearchQueueEntry*> m_queue;       // an entry passes to the scanner that fetches it
    CStringArray m_results;                        // result URLs, unique ignoring case
    CStringArray m_knownPages;                     // every page URL queued from a link, unique ignoring case
    volatile int m_iResultsFound;
    volatile int m_iPagesStarted;
    BYTE m_bStop;
    volatile int m_iState;
    bool m_bEndPosted;                             // the results limit has asked the engine to end it
    CSearchEngine* m_pOwner;                       // not owned
    CSearchTrace m_trace;
};
