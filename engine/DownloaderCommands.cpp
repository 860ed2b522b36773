// CDownloader: the scheduling pass and the commands that change the list.
#include "engine/Downloader.h"

#include <cstdio>

#include "core/IServiceRegistry.h"
#include "core/ServiceIds.h"
#include "core/Settings.h"
#include "core/TrafficMode.h"
#include "core/UrlUtils.h"
#include "engine/DownloadItem.h"
#include "engine/UrlListReader.h"

namespace {

// Sizes an array indexed directly by priority, so the value PriorityHighest itself needs a slot
// too.
const int kBuckets = PriorityHighest + 1;

} // namespace

// Rebuilds the running state of the whole list in one pass. The first loop sorts items into states
// and collects the startable ones by priority, the second hands out the download slots, and the
// totals are stored at the end.
void CDownloader::SchedulePass()
{
    CDownloadList* list = m_pList;
    if (!list)
        return;
    // Taken from the last pass before the totals are overwritten; the check at the end needs it to
    // notice the change from busy to idle.
    int previous = m_iRunning + m_iBlocked;
    int finished = 0, running = 0, paused = 0, failed = 0, blocked = 0;
    bool needsConnection = false;

    CArray<IDownloadItem*> items;
    SnapshotItems(items);
    CArray<IDownloadItem*> buckets[kBuckets];
    for (int i = 0; i < items.GetSize(); ++i) {
        IDownloadItem* item = items[i];
        if (!needsConnection && item->NeedsConnection())
            needsConnection = true;
        item->DropFinishedConnections();
        // The order of these tests decides the count: an item that is both paused and finished
        // counts as paused, and a blocked one with an error counts as blocked. Each item enters at
        // most one total.
        if (item->IsPaused()) {
            if (item->GetConnectionCount() > 0)
                item->Stop();
            ++paused;
        } else if (item->IsFinished()) {
            ++finished;
        } else if (item->GetStatus() & StatusFlagBlocked) {
            if (item->GetConnectionCount() > 0)
                item->Stop();
            ++blocked;
        } else if (item->HasError()) {
            ++failed;
        } else {
            int priority = item->GetPriority();
            // Guards the array index; an item with a priority outside the range is neither started
            // nor stopped by this pass.
            if (priority >= 0 && priority < kBuckets)
                buckets[priority].Add(item);
        }
    }

    int maxDownloads = (int)GetMaxDownloads();
    // Highest bucket first, so urgent items take slots before others. Items of PriorityHighest
    // ignore the maximum but still use it up: with a maximum of 3 and two of them active, one slot
    // is left for the lower buckets.
    for (int b = kBuckets - 1; b >= 0; --b) {
        for (int i = 0; i < buckets[b].GetSize(); ++i) {
            IDownloadItem* item = buckets[b][i];
            if (running < maxDownloads || b == PriorityHighest) {
                int limit = item->GetConnectionLimit();
                int count = item->GetConnectionCount();
                // Surplus connections go at once, 5 against a limit of 3 dropping 2, while a
                // shortage leads to a single AddSection call per pass.
                if (count > limit)
                    item->RemoveConnections(count - limit);
                else if (count < limit)
                    item->AddSection();
                // Asked after the adjustment, so an item that did not become active leaves its
                // slot to the next one.
                if (item->IsActive())
                    ++running;
            } else {
                item->Stop();
            }
        }
    }
    ReleaseItems(items);

    m_iFinished = finished;
    m_iRunning = running;
    m_iPaused = paused;
    m_iFailed = failed;
    m_iBlocked = blocked;
    m_bNeedsConnection = needsConnection;

    // True only on the pass where work ends: 2 running before and 0 now passes, and the following
    // pass sees previous as 0 and stays quiet. Paused items suppress the sound but not the
    // message.
    if (previous != 0 && running == 0 && list->GetCount() > 0 && blocked == 0) {
        if (paused == 0)
            PlayEventSound(3);
        HWND main = GetApplicationMainWindow();
        if (main)
            ::PostMessageA(main, MsgDownloadsDone, 0, 0);
    }
}

void CDownloader::ExecuteAdd(CDownloadParams* params)
{
    // A waiting poster reads the result from params and keeps ownership of it; otherwise the
    // record is deleted at the end, also when nothing was added.
    bool ownRecord = !IsPosterWaiting();
    if (params && params->m_iClientID != ClientNone && m_pList) {
        bool duplicate = false;
        // The comparison is exact, so URLs differing only in letter case count as two downloads.
        for (int i = 0; i < m_pList->GetCount() && !duplicate; ++i)
            duplicate = m_pList->ItemAt(i)->GetURL() == params->m_csURL;
        if (!duplicate) {
            CDownloadItem* item = new CDownloadItem(this, params);
            {
                // The index is set under the same lock as the insertion, so no other holder of the
                // lock meets the item without it.
                CSingleLock lock(&m_listLock, TRUE);
                int index = m_pList->Add(item);
                item->SetListIndex(index);
            }
            // Both modes pause the item, and this must come before Schedule, or the pass could
            // start it. The request lives on the stack, so it goes straight to the item and not
            // through ExecuteRequestCommand, which deletes what it is given.
            if (params->m_iStartMode == StartScheduled || params->m_iStartMode == StartPaused) {
                if (params->m_iStartMode == StartScheduled)
                    item->SetSuperStatus(StatusScheduled);
                CDownloadRequest pause(item, RequestPause);
                item->ExecuteRequest(&pause);
            }
            Schedule();
            params->m_iResultID = item->GetID();
            params->SetResultItem(item);
            item->Release();
        }
    }
    if (ownRecord)
        delete params;
}

// Stops a list that is about to be dropped; the items stay in it, and the caller clears and
// deletes it afterwards.
void CDownloader::ShutdownList(CDownloadList* list)
{
    for (int i = 0; i < list->GetCount(); ++i)
        list->ItemAt(i)->Shutdown();
    // Shutdown stops the connections; the files are closed too, so nothing of the old list stays open.
    for (int i = 0; i < list->GetCount(); ++i) {
        CDownloadItem* item = static_cast<CDownloadItem*>(list->ItemAt(i));
        item->CloseTargetFile();
    }
}

// Renames the file to a free name beside it. True means that nothing is left at path to protect,
// either because no file was there or because it was moved; false means the file is still in
// place.
bool CDownloader::SetAsideUnreadable(const CString& path)
{
    DWORD attributes = ::GetFileAttributesA(path);
    if (attributes == INVALID_FILE_ATTRIBUTES || (attributes & FILE_ATTRIBUTE_DIRECTORY))
        return true;   // nothing there (the first start)
    // Tries path.bad, then path.bad1 up to path.bad999. MoveFileA does not replace an existing
    // target, so earlier copies survive; an error other than a taken name ends the search, since
    // another name would not help.
    for (int n = 0; n < 1000; ++n) {
        CString target;
        if (n == 0)
            target.Format("%s.bad", (const char*)path);
        else
            target.Format("%s.bad%d", (const char*)path, n);
        if (::MoveFileA(path, target)) {
            CString text;
            text.Format("Download list %s could not be read and was kept as %s", (const char*)path,
                        (const char*)target);
            LogText(text, LogTypeNote);
            return true;
        }
        if (::GetLastError() != ERROR_ALREADY_EXISTS && ::GetLastError() != ERROR_FILE_EXISTS)
            return false;
    }
    return false;
}

void CDownloader::ExecuteLoadList(char* pathText)
{
    CString path = pathText ? pathText : "";
    FreeCommandText(pathText);
    // The new list is read completely before the current one is touched, so a failed load costs no
    // running download.
    CDownloadList* fresh = new CDownloadList;
    bool loaded = !path.IsEmpty() && fresh->Load(path, this);
    CDownloadList* old = nullptr;
    if (loaded) {
        {
            CSingleLock lock(&m_listLock, TRUE);
            old = m_pList;
        }
        // The old items are stopped and their files closed before the new list becomes current.
        // The lock is held only for the pointer accesses, not during the shutdown.
        if (old)
            ShutdownList(old);
        {
            CSingleLock lock(&m_listLock, TRUE);
            m_pList = fresh;
            m_csListPath = path;
        }
        if (old) {
            old->Clear();
            delete old;
        }
        Schedule();
        LogText(path, LogTypeListLoaded);
    } else {
        fresh->Discard();
        delete fresh;
        bool first;
        {
            CSingleLock lock(&m_listLock, TRUE);
            // No list yet means this is the first load; only then is the file set aside and an
            // empty list created, so that later commands have one to work on.
            first = m_pList == nullptr;
        }
        // An unreadable default list is set aside before a later save could overwrite it. A failed load
        // of another list keeps the current downloads (and the path they are saved to).
        if (!first || !SetAsideUnreadable(path)) {
            CString text;
            text.Format("Download list %s could not be loaded", (const char*)path);
            LogText(text, LogTypeNote);
        }
        if (first) {
            CSingleLock lock(&m_listLock, TRUE);
            m_pList = new CDownloadList;
        }
    }
    // Set after success and failure alike; if the page is not ready, the flag stays set and the
    // rows go out later.
    m_bRowsPending = true;
    TrySendRows();
}

void CDownloader::ExecuteSaveList(char* pathText, DWORD release)
{
    CString path = pathText ? pathText : "";
    FreeCommandText(pathText);
    CDownloadList* list = m_pList;
    if (!list)
        return;
    if (!path.IsEmpty() && list->Save(path))
        LogText(path, LogTypeListSaved);
    // The list pointer is cleared under the lock first, so that others no longer find the list
    // while its items are shut down and deleted. This happens even if saving failed.
    if (release) {
        {
            CSingleLock lock(&m_listLock, TRUE);
            m_pList = nullptr;
        }
        ShutdownList(list);
        list->Clear();
        delete list;
    }
}

void CDownloader::ExecuteImport(char* pathText)
{
    CString path = pathText ? pathText : "";
    FreeCommandText(pathText);
    FILE* file = path.IsEmpty() ? nullptr : fopen(path, "rb");
    if (!file)
        return;
    CUrlListReader reader;
    CString line;
    // Drains the lines the reader has complete so far; lines that are not HTTP or FTP addresses
    // are skipped.
    auto take = [&]() {
        while (reader.TakeLine(line))
            if (IsHttpOrFtpUrl(line))
                AddURL(line, FALSE);
    };
    char buffer[4096];
    size_t n;
    while ((n = fread(buffer, 1, sizeof buffer, file)) > 0) {
        reader.Add(buffer, (int)n);
        take();
    }
    // Finish ends the input, and the second drain picks up what only then became available, such
    // as a last line without a line break.
    reader.Finish();
    take();
    fclose(file);
}

// Runs one request on its item, extends it to other items or to the list where the type calls for
// it, and then deletes the request. A request without an item still leads to a scheduling pass.
void CDownloader::ExecuteRequestCommand(CDownloadRequest* request)
{
    if (!request)
        return;
    IDownloadItem* item = request->m_pItem;
    if (item) {
        // Keeps the item alive to the end of this block, even when a delete request takes it out
        // of the list.
        item->AddRef();
        item->ExecuteRequest(request);
        if (request->m_iType == RequestSetLogin && m_pList) {
            CString server = item->GetServer();
            CArray<IDownloadItem*> items;
            SnapshotItems(items);
            for (int i = 0; i < items.GetSize(); ++i) {
                IDownloadItem* other = items[i];
                // The login is passed on only to downloads of the same server, ignoring letter
                // case, that are idle and have no bytes yet; one already begun keeps its own.
                if (other != item && !other->IsActive() && other->GetBytesDone() == 0 &&
                    other->GetServer().CompareNoCase(server) == 0)
                    other->ExecuteRequest(request);
            }
            ReleaseItems(items);
        } else if (request->m_iType == RequestDelete && m_pList) {
            bool removed = false;
            {
                CSingleLock lock(&m_listLock, TRUE);
                int index = m_pList->IndexOf(item);
                // An item no longer in the list gives a negative index, so the removal event is
                // not sent for it.
                if (index >= 0) {
                    item->AddRef();   // kept for the event below
                    m_pList->RemoveAt(index);
                    m_pList->Renumber();
                    removed = true;
                }
            }
            if (removed) {
                // Sent after the lock is released, so a receiver may take the list lock itself.
                Notify(EventItemRemoved, (DWORD_PTR)item, 0);
                item->Release();
            }
        }
        item->Release();
    }
    Schedule();
    delete request;
}

void CDownloader::ExecuteFindByID(IDownloadItem** out, int id)
{
    if (!out || !m_pList)
        return;
    // The found item is returned with a reference that the caller must release; an unknown id
    // gives null.
    IDownloadItem* found = nullptr;
    for (int i = 0; i < m_pList->GetCount(); ++i)
        if (m_pList->ItemAt(i)->GetID() == id)
            found = m_pList->ItemAt(i);
    if (found)
        found->AddRef();
    *out = found;
}

void CDownloader::ExecuteReorder(CReorderRequest* request)
{
    if (m_pList && request) {
        // The lock ends with this block, before the event is sent and the list is scheduled again.
        CSingleLock lock(&m_listLock, TRUE);
        m_pList->Reorder(request);
    }
    Notify(EventListReordered, (DWORD_PTR)request, 0);
    Schedule();
}
