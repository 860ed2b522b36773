/*
 * Runs one crawl over two lists, the queue of pages to fetch and the scanners fetching them. Begin
 * fills the queue and starts scanners; their links return through OnLink, which queues a page or
 * hands a result to the sink, and RemoveScanner refills the free place until nothing runs. Finish
 * ends a search that ran dry and Stop ends one from outside; both leave SessionRunning, which
 * OnLink and RemoveScanner check before doing more.
 */
#include "search/SearchSession.h"

#include <new>

#include "core/DownloadCategory.h"
#include "core/UrlUtils.h"
#include "engine/HtmlScanner.h"
#include "search/PageScanner.h"
#include "search/SearchEngine.h"
#include "search/SearchEngineInfo.h"

CSearchSession::CSearchSession(CSearchParams* params, CSearchEngine* owner)
    : m_pParams(params), m_iResultsFound(0), m_iPagesStarted(0), m_bStop(0), m_iState(SessionRunning),
      m_bEndPosted(false), m_pOwner(owner)
{
}

// Scanners go first: they were given this session and may still use the parameters and the trace,
// which therefore outlive them.
CSearchSession::~CSearchSession()
{
    DestroyScanners();
    ClearQueue();
    m_results.RemoveAll();
    m_knownPages.RemoveAll();
    delete m_pParams;
    m_trace.Close();
}

BOOL CSearchSession::Begin()
{
    m_trace.Open();
    if (m_pParams) {
        for (int i = 0; i < m_pParams->m_engines.GetSize(); ++i) {
            CSearchEngineInfo* engine = m_pParams->m_engines[i];
            if (!engine)
                continue;
            CSearchQueueEntry* entry = new (std::nothrow) CSearchQueueEntry;
            if (!entry)
                break;
            engine->FormatURL(&entry->m_csURL, m_pParams->GetText());
            // Only a value above 0 makes an entry eligible. Links add their own score to their
            // page's, so one scoring 30 on this page gets 130.
            entry->m_dwPoints = 100;
            entry->m_iDepth = 0;
            m_queue.push_back(entry);
            Trace("Search engine URL:", entry->m_csURL);
        }
    }
    while (StartNextScanner()) {
    }
    // The state is set directly, not through Finish, so OnSessionFinished is not called and the
    // return value alone tells the caller.
    if (m_scanners.empty())
        m_iState = SessionFinished;
    return IsRunning();
}

BOOL CSearchSession::StartNextScanner()
{
    if (!m_pParams)
        return FALSE;
    for (;;) {
        // The limit has to be passed: with m_iMaxScanners 4 a fifth scanner still starts and a
        // sixth does not.
        if ((int)m_scanners.size() > m_pParams->m_iMaxScanners)
            return FALSE;
        if (m_queue.empty() || m_bStop || m_knownPages.GetSize() > m_pParams->m_iMaxPages)
            return FALSE;
        // The queue's size stands for "none found". The strict comparison gives a tie to the entry
        // queued first: points 40, 90, 90 choose index 1. Entries at 0 or below stay in the queue
        // unstarted.
        size_t best = m_queue.size();
        for (size_t i = 0; i < m_queue.size(); ++i)
            if (m_queue[i]->m_dwPoints > 0 && (best == m_queue.size() || m_queue[i]->m_dwPoints > m_queue[best]->m_dwPoints))
                best = i;
        if (best == m_queue.size())
            return FALSE;
        CSearchQueueEntry* entry = m_queue[best];
        m_queue.erase(m_queue.begin() + (long)best);
        CPageScanner* scanner = new (std::nothrow) CPageScanner(entry, this);
        if (!scanner) {
            delete entry;
            return FALSE;
        }
        // Told before IsStarted is checked, so a page that fails to start is announced and counted
        // too.
        if (m_pParams->m_pSink)
            m_pParams->m_pSink->OnPageStarted(const_cast<CSearchQueueEntry*>(&scanner->GetEntry()));
        ++m_iPagesStarted;
        if (scanner->IsStarted()) {
            m_scanners.push_back(scanner);
            return TRUE;
        }
        // A page that cannot even be asked for ends its part of the search at once; the next one is tried.
        delete scanner;
    }
}

void CSearchSession::OnLink(CPageScanner* scanner, CHtmlElement* link)
{
    if (!link || !scanner || !m_pParams || m_bStop || m_iState != SessionRunning)
        return;
    if (link->GetHref().IsEmpty())
        return;
    // The end is posted, and only once, because Stop destroys the scanners and one of them is in
    // the middle of this call.
    if (m_iResultsFound >= m_pParams->m_iMaxResults) {
        if (!m_bEndPosted && m_pOwner) {
            m_bEndPosted = true;
            m_pOwner->PostStop(this, FALSE);
        }
        return;
    }
    link->ResolveHref(scanner->GetPageURL());
    CString url = link->GetHref();
    if (!IsHttpOrFtpUrl(url))
        return;
    if (IsWebPageUrl(url))
        FollowLink(scanner, link, url);
    else
        AddFileLink(scanner, link, url);
}

void CSearchSession::FollowLink(CPageScanner* scanner, CHtmlElement* link, const CString& url)
{
    const CSearchQueueEntry& from = scanner->GetEntry();
    // With m_iMaxDepth 2, links on a start page get depth 1, links on those pages 2, and the next
    // ones, at 3, are dropped.
    int depth = from.m_iDepth + 1;
    if (depth > m_pParams->m_iMaxDepth)
        return;
    // m_knownPages holds only pages reached by links, so IsQueued is what catches a start page
    // still waiting.
    if (IsQueued(url) || ContainsNoCase(m_knownPages, url))
        return;
    m_knownPages.Add(url);
    CSearchQueueEntry* entry = new (std::nothrow) CSearchQueueEntry;
    if (!entry)
        return;
    entry->m_csURL = url;
    entry->m_csReferrer = from.m_csURL;
    entry->m_dwPoints = m_pParams->ScoreLink(link, url, scanner) + from.m_dwPoints;
    entry->m_iDepth = depth;
    if (m_trace.IsOn()) {
        CString text;
        text.Format("%s: %d/%d", url.GetString(), (int)entry->m_dwPoints, depth);
        Trace("Points/depth for", text);
    }
    m_queue.push_back(entry);
}

void CSearchSession::AddFileLink(CPageScanner* scanner, CHtmlElement* link, const CString& url)
{
    if (!m_pParams->m_pSink)
        return;
    int dot = url.ReverseFind('.');
    CString ext = dot >= 0 ? url.Mid(dot + 1) : CString();
    bool wanted = false;
    for (int i = 0; i < m_pParams->m_categories.GetSize() && !wanted; ++i) {
        CDownloadCategory* category = m_pParams->m_categories[i];
        wanted = category && category->HasExtension(ext);
    }
    if (!wanted || ContainsNoCase(m_results, url))
        return;
    CSearchResult* result = new (std::nothrow) CSearchResult;
    if (!result)
        return;
    m_results.Add(url);
    result->m_csTitle = FindLinkTitle(link);
    if (result->m_csTitle.IsEmpty())
        result->m_csTitle = "No Title";
    result->m_csURL = url;
    result->m_csReferrer = scanner->GetPageURL();
    ++m_iResultsFound;
    // The sink owns the record from here and may already have deleted it on return.
    m_pParams->m_pSink->AddResult(result);
}

bool CSearchSession::IsQueued(const CString& url) const
{
    for (const CSearchQueueEntry* entry : m_queue)
        if (entry->m_csURL.CompareNoCase(url) == 0)
            return true;
    return false;
}

bool CSearchSession::ContainsNoCase(const CStringArray& list, const CString& text)
{
    for (int i = 0; i < list.GetSize(); ++i)
        if (list[i].CompareNoCase(text) == 0)
            return true;
    return false;
}

void CSearchSession::RemoveScanner(CPageScanner* scanner)
{
    for (size_t i = 0; i < m_scanners.size(); ++i) {
        if (m_scanners[i] == scanner) {
            m_scanners.erase(m_scanners.begin() + (long)i);
            delete scanner;
            break;
        }
    }
    if (m_iState != SessionRunning)
        return;
    // At the results limit no scanner is added; those still running end one by one and the last
    // leads to Finish.
    while (m_pParams && m_iResultsFound < m_pParams->m_iMaxResults && StartNextScanner()) {
    }
    if (m_scanners.empty())
        Finish();
}

void CSearchSession::Finish()
{
    ClearQueue();
    m_iState = SessionFinished;
    // Last act: once the engine has forgotten the session its owner may destroy it at any time.
    if (m_pOwner)
        m_pOwner->OnSessionFinished(this);
}

void CSearchSession::Stop(BOOL setFlag)
{
    if (setFlag)
        m_bStop = 1;
    ClearQueue();
    m_knownPages.RemoveAll();
    DestroyScanners();
    m_iState = setFlag ? SessionStopped : SessionFinished;
}

BOOL CSearchSession::OnDownloadEvent(int event, IDownloadItem* download)
{
    // A copy is walked, because a scanner that ends during the event changes m_scanners through
    // RemoveScanner.
    std::vector<CPageScanner*> scanners = m_scanners;
    for (CPageScanner* scanner : scanners) {
        if (scanner->GetDownload() && scanner->OnDownloadEvent(event, download))
            return TRUE;
    }
    return FALSE;
}

void CSearchSession::DestroyScanners()
{
    std::vector<CPageScanner*> scanners;
    // The member is empty before the first delete, so a RemoveScanner call from a destructor would
    // find nothing to delete twice.
    scanners.swap(m_scanners);
    for (CPageScanner* scanner : scanners)
        delete scanner;
}

void CSearchSession::ClearQueue()
{
    for (CSearchQueueEntry* entry : m_queue)
        delete entry;
    m_queue.clear();
}
