// What a search is asked to do (CSearchParams), the queue entries of the best-first crawl, the result
// records and the sink that receives them, and the link score that orders the crawl.
#pragma once

#include <windows.h>
#include <unknwn.h>

#include "classlib/Collections.h"
#include "classlib/String.h"

class CHtmlElement;
class CDownloadCategory;
class CPageScanner;
class CSearchEngineInfo;
class CSearchSession;

// One page waiting to be fetched (or being fetched, then owned by its scanner).
struct CSearchQueueEntry
{
    CString m_csURL;
    CString m_csReferrer;    // the URL of the page whose link queued it; empty for a start page
    DWORD m_dwPoints;        // the crawl takes the entry with the most points first
    int m_iDepth;            // 0 for a start page
};

// A file found by a search. Made by the session and handed to the sink, which owns it from then on.
class CSearchResult
{
public:
    // The referrer came from the web: it may be opened (in the browser) only when it is an http or https
    // address.
    BOOL IsReferrerOpenable() const;

    CString m_csTitle;
    CString m_csURL;
    CString m_csReferrer;    // the page that linked to the file
};

// {4FE375CA-1789-4D7F-BE5D-F565E5E7A787}
inline const IID IID_ISearchResultsSink =
    {0x4FE375CA, 0x1789, 0x4D7F, {0xBE, 0x5D, 0xF5, 0x65, 0xE5, 0xE7, 0xA7, 0x87}};

// Implemented by the search window. Both calls come on the search engine's thread.
struct ISearchResultsSink : public IUnknown
{
    // Takes over the record.
    virtual void AddResult(CSearchResult* result) = 0;
    // A page is about to be fetched; the entry is valid during the call only.
    virtual void OnPageStarted(CSearchQueueEntry* entry) = 0;
};

// Made by the search window; once passed to ISearchEngine::StartSearch it belongs to the session (destroyed
// with it). Read only on the search engine's thread from then on.
class CSearchParams
{
public:
    CSearchParams();
    ~CSearchParams();   // releases the engines and the sink
    CSearchParams(const CSearchParams&) = delete;
    CSearchParams& operator=(const CSearchParams&) = delete;

    // Appends an engine (a reference is taken); null is ignored.
    void AddEngine(CSearchEngineInfo* engine);
    // Replaces the sink (a reference is taken on the new one, the old one is released).
    void SetSink(ISearchResultsSink* sink);
    // Sets the text (already normalised: words joined by "+") and its lower-case copy.
    void SetText(LPCSTR text);
    const CString& GetText() const { return m_csText; }
    const CString& GetLowerText() const { return m_csLowerText; }

    // Points for a link of a fetched page (see ScoreLinkForPage); 0 without an element, a URL or a scanner.
    DWORD ScoreLink(CHtmlElement* link, LPCSTR url, CPageScanner* scanner) const;
    // The score with the page's host label given directly (empty: no page known, no same-site bonus):
    //   0 when the URL does not parse, its scheme is unknown or its host has no ".";
    //   10 when the host's second label from the right equals the lower-case text, else 1;
    //   x3 when the link's text has "download", "Download" or "unterladen";
    //   x3 when the lower-case host or object path has "download";
    //   x5 when the host has the lower-case text; x4 when the object path has it;
    //   x5 when the host label equals the page's host label, ignoring case (a link within the site).
    DWORD ScoreLinkForPage(CHtmlElement* link, LPCSTR url, LPCSTR pageHostLabel) const;

    CArray<CSearchEngineInfo*> m_engines;         // a reference on each
    ISearchResultsSink* m_pSink;                  // a reference; null: files are not collected
    CArray<CDownloadCategory*> m_categories;      // not owned: the caller keeps them alive for the search
    int m_iMaxDepth;                              // 50
    int m_iMaxResults;                            // 20
    int m_iMaxScanners;                           // 5
    int m_iMaxPages;                              // 1000
    int m_iFlag;                                  // 0, not used by the search
    CString m_csText;
    CString m_csLowerText;
    CSearchSession* m_pSession;                   // set when the search starts
    HANDLE m_hStarted;                            // StartSearch's completion event (null: nobody waits)
};

// The title of a link: starting at the anchor and going to each previous sibling, then to the parent (and
// on from there), the first element whose text has at least 3 characters, or else whose "alt" attribute
// has, gives it. The walk stops at another anchor whose href differs (ignoring case) from the link's. When
// nothing is found and the anchor has children, its first child is tried the same way. Empty otherwise.
CString FindLinkTitle(CHtmlElement* link);
