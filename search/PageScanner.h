// A page scanner fetches one queued web page for a search session. It opens no socket: it asks the
// downloader for a hidden download of the page (ClientID 3, never listed, saved or renamed, highest
// priority, one whole-file request) into a temporary file "srch*.tmp" in the default download folder. When
// that download has finished or failed, the scanner reads the file (at most CHtmlScanner::kMaxPageLength
// bytes), hands every anchor to the session, deletes the file and asks the session to remove it. A download
// that waits for the user (a login) ends the scanner the same way, without reading the page.
//
// Everything runs on the search engine's thread; the download's events reach it through command 502.
#pragma once

#include <windows.h>

#include "classlib/String.h"
#include "engine/HtmlScanner.h"
#include "search/SearchParams.h"

struct IDownloader;
struct IDownloadItem;
class CSearchSession;

class CPageScanner
{
public:
    // Takes over the entry. Starts the page download (waiting for the downloader to add it). When the URL
    // does not parse, no downloader is registered or the download is refused, the scanner starts nothing:
    // IsStarted is FALSE and the session ends its part at once.
    CPageScanner(CSearchQueueEntry* entry, CSearchSession* session);
    // Deletes the page download from the download list (waiting for the downloader, so that its file is
    // closed) and then the temporary file when it is still there.
    virtual ~CPageScanner();
    CPageScanner(const CPageScanner&) = delete;
    CPageScanner& operator=(const CPageScanner&) = delete;

    // An event (0x80002-0x80004) of a search download. FALSE when it is not this scanner's download, or
    // when its page could not be handled. On a finished or failed page the links go to the session and the
    // scanner is removed (destroyed) by RemoveScanner before this returns TRUE: nothing of it may be used
    // afterwards.
    virtual BOOL OnDownloadEvent(int event, IDownloadItem* download);

    BOOL IsStarted() const { return m_pDownload != nullptr; }
    const CSearchQueueEntry& GetEntry() const { return *m_pEntry; }
    // The entry's URL, or the download's URL after a redirect; links are resolved against it.
    const CString& GetPageURL() const { return m_csPageURL; }
    const CString& GetBase() const { return m_csBase; }
    const CString& GetPageHostLabel() const { return m_csPageHostLabel; }
    const CString& GetTempPath() const { return m_csTempPath; }
    IDownloadItem* GetDownload() const { return m_pDownload; }

private:
    bool IsOwnDownload(IDownloadItem* download) const;
    // Hands the page's links to the session when readPage is set and the page can be read; then deletes
    // the file and asks the session to remove (destroy) this scanner.
    void EndScan(bool readPage);
    bool ReadPage();

    IDownloader* m_pDownloader;        // a reference
    IDownloadItem* m_pDownload;        // a reference; null when nothing was added
    CSearchSession* m_pSession;        // not owned
    CSearchQueueEntry* m_pEntry;       // owned
    CHtmlScanner* m_pHtml;             // owned
    CHtmlElementArray m_links;         // the anchors, owned by m_pHtml
    CString m_csBase;                  // "http://" + the page's server
    CString m_csPageHostLabel;         // second label from the right of the page's host
    CString m_csPageURL;
    CString m_csTempPath;              // the temporary file made for the page
    CString m_csFetchURL;              // the download's URL when it was added
};
