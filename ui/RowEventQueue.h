// CRowEventQueue: the downloads page's pending row changes. The page's event sink queues the downloader's
// events here on whatever thread notifies; the page applies them on its timer (every 300 ms) on the
// user-interface thread. Identical pending records collapse to one, so a download that changes a hundred
// times in one period is refreshed once, and a download added and removed within one period never gets a row.
// Only user downloads (ClientID 1) are queued: the hidden downloads of the search never show.
//
// One lock (the page lock) guards the records; Queue, Apply, IsRemovalPending and Stop take it. The page
// calls Stop before it unadvises its sink and must not hold the lock while unadvising: the downloader
// notifies under its own listener lock and a notification waits for this one.
#pragma once

#include <winsock2.h>
#include <windows.h>

#include <vector>

#include "classlib/Sync.h"
#include "engine/IDownloadItem.h"

class CReorderRequest;

enum ERowEventKind
{
    RowAdded = 1,
    RowRemoved = 2,
    RowChanged = 3,
    RowsReordered = 4,
};

class CRowEvent
{
public:
    // Takes a reference on the object (null allowed); a RowsReordered record owns its CReorderRequest.
    CRowEvent(IUnknown* object, int kind, void* argument);
    ~CRowEvent();
    CRowEvent(const CRowEvent&) = delete;
    CRowEvent& operator=(const CRowEvent&) = delete;

    IUnknown* m_pObject;
    int m_iKind;          // ERowEventKind
    void* m_pArgument;    // RowsReordered: CReorderRequest*
};

// What the queue asks of the rows while it applies its records (the page's rows control). User-interface
// thread, with the queue's lock held.
struct IRowEventTarget
{
    // A row shows the download.
    virtual BOOL HasRow(IUnknown* download) = 0;
    // The download passes the page's view filters.
    virtual BOOL PassesFilters(IDownloadItem* download) = 0;
    // Appends a row at the end, not selected.
    virtual void AddRow(IDownloadItem* download) = 0;
    // Removes the download's row (and the page's prompt requests for it).
    virtual void RemoveRow(IUnknown* download) = 0;
    // Refreshes every cell of the download's row.
    virtual void RefreshRow(IUnknown* download) = 0;
    // Moves the rows of the moved downloads; the request stays the queue's.
    virtual void ReorderRows(CReorderRequest* request) = 0;

protected:
    ~IRowEventTarget() {}
};

class CRowEventQueue
{
public:
    CRowEventQueue() {}
    ~CRowEventQueue();
    CRowEventQueue(const CRowEventQueue&) = delete;
    CRowEventQueue& operator=(const CRowEventQueue&) = delete;

    // One event of the downloader (IDownloadEvents::OnEvent), any thread. Queues the record it makes and
    // returns its kind; 0 when the event makes none (other codes, downloads of other clients, objects that
    // are no downloads, after Stop). A list reorder's request is taken over either way.
    int Queue(int code, DWORD_PTR object);

    // Collapses identical records (the last of them stays) and applies them in order. User-interface thread.
    void Apply(IRowEventTarget* target);

    // A RowRemoved record of the download is waiting: commands that read a row's download count it absent.
    BOOL IsRemovalPending(IUnknown* download);
    int GetCount();

    // From now on every event is ignored; the queued records are dropped.
    void Stop();
    BOOL IsStopped();

    CCriticalSection& GetLock() { return m_lock; }

private:
    void Collapse();
    BOOL IsRemovalPendingLocked(IUnknown* download) const;

    CCriticalSection m_lock;
    std::vector<CRowEvent*> m_records;
    bool m_bStopped = false;
};
