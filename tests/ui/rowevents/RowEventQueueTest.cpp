// The row-event queue between the real downloader and a list of rows: what reaches the rows after one apply
// period. The downloader's own events (adds, removes, status changes of downloads from nginx, a reorder)
// and a burst of progress events from other threads feed the queue; the rows are a plain list that counts
// what was done to them.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <thread>

#include "DownloaderTestSupport.h"
#include "engine/DownloadEvents.h"
#include "engine/DownloadList.h"
#include "engine/DownloadStatus.h"
#include "ui/RowEventQueue.h"

namespace {

// Gives the COM identity of a download: its IUnknown pointer is the same whichever interface it is
// asked through, so rows can be compared by it. The reference is given back at once, so the result
// is a key that stays valid only while someone else holds the download.
IUnknown* Id(IDownloadItem* item)
{
    IUnknown* unknown = nullptr;
    item->QueryInterface(IID_IUnknown, (void**)&unknown);
    unknown->Release();
    return unknown;
}

// The page's sink as far as rows go: every event into the queue.
class CQueueSink : public IDownloadEvents
{
public:
    explicit CQueueSink(CRowEventQueue* queue) : m_pQueue(queue) {}
    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID riid, void** ppv) override
    {
        if (!ppv)
            return E_INVALIDARG;
        if (IsEqualGUID(riid, IID_IUnknown) || IsEqualGUID(riid, IID_IDownloadEvents)) {
            *ppv = static_cast<IDownloadEvents*>(this);
            return S_OK;
        }
        *ppv = nullptr;
        return E_NOINTERFACE;
    }
    // The sink is a member of the fixture, so counting references would decide nothing; the
    // fixture must unadvise it before it goes away.
    ULONG STDMETHODCALLTYPE AddRef() override { return 1; }
    ULONG STDMETHODCALLTYPE Release() override { return 1; }
    void OnEvent(int event, DWORD_PTR arg1, DWORD_PTR) override { m_pQueue->Queue(event, arg1); }

private:
    CRowEventQueue* m_pQueue;
};

// Stores rows in display order as bare identity pointers without references, which works because
// the fixture holds every added download until TearDown. The counters outlive the rows, so a test
// can tell a row that never existed from one that was added and removed.
class CRows : public IRowEventTarget
{
public:
    BOOL HasRow(IUnknown* d) override { return std::find(m_rows.begin(), m_rows.end(), d) != m_rows.end(); }
    // Only the presence of the key counts: an entry set to false would still hide the download.
    BOOL PassesFilters(IDownloadItem* d) override { return !m_hidden.count(Id(d)); }
    void AddRow(IDownloadItem* d) override
    {
        m_rows.push_back(Id(d));
        ++m_added[Id(d)];
    }
    void RemoveRow(IUnknown* d) override
    {
        // The row must exist, since erasing at end() is undefined; callers have to ask HasRow
        // first.
        m_rows.erase(std::find(m_rows.begin(), m_rows.end(), d));
        ++m_removed[d];
    }
    void RefreshRow(IUnknown* d) override { ++m_refreshed[d]; }
    void ReorderRows(CReorderRequest* request) override
    {
        // Moves are applied one after another, so each target is an index into the list as the
        // earlier moves left it and without the moved row. With rows a, b and b going to 0, the
        // erase leaves a and the insert gives b, a; a target of 5 there would be cut to 1, the
        // end.
        for (int i = 0; i < request->m_items.GetSize(); ++i) {
            IUnknown* d = Id(request->m_items[i]);
            auto at = std::find(m_rows.begin(), m_rows.end(), d);
            if (at == m_rows.end())
                continue;
            m_rows.erase(at);
            m_rows.insert(m_rows.begin() + std::min<size_t>(request->m_targets[i], m_rows.size()), d);
        }
        ++m_reorders;
    }
    std::vector<IUnknown*> m_rows;
    std::map<IUnknown*, int> m_added, m_removed, m_refreshed;
    std::map<IUnknown*, bool> m_hidden;
    int m_reorders = 0;
};

class RowEventQueueTest : public ::testing::Test
{
protected:
    RowEventQueueTest() : m_sink(&m_queue) {}
    void Start(const char* name)
    {
        m_folder = ScratchFolder(name);
        m_downloader.reset(new CTestDownloader(m_folder + "list.twl", &m_sink));
    }
    void TearDown() override
    {
        for (IDownloadItem* item : m_items)
            item->Release();
        if (m_downloader) {
            // The queue stops first, so events that the sink still passes on are ignored; then the
            // sink is unadvised, and only then does the downloader stop.
            m_queue.Stop();
            (*m_downloader)->Unadvise(&m_sink);
            m_downloader->Stop();
        }
    }
    // Adds the download paused, so its transfer and the status events of that stay away until a
    // test calls Resume. A returned item is released in TearDown; null means the add failed.
    IDownloadItem* Add(const std::string& url, int client = ClientUser)
    {
        CDownloadParams* params = new CDownloadParams;
        params->m_csOriginalURL = url.c_str();
        params->SetURL(url.c_str());
        params->m_csLocalFolder = m_folder.c_str();
        params->m_iClientID = client;
        params->m_iStartMode = StartPaused;
        int id = -1;
        IDownloadItem* item = nullptr;
        (*m_downloader)->AddDownload(params, &id, &item);
        if (item)
            m_items.push_back(item);
        return item;
    }
    void Delete(IDownloadItem* item) { item->PostRequest(new CDownloadRequest(item, RequestDelete), TRUE); }

    // Declared before the sink and the downloader and so destroyed after them, which keeps the
    // sink's pointer valid for as long as the downloader exists.
    CRowEventQueue m_queue;
    CQueueSink m_sink;
    CRows m_rows;
    std::string m_folder;
    std::unique_ptr<CTestDownloader> m_downloader;
    std::vector<IDownloadItem*> m_items;
};

}  // namespace

TEST_F(RowEventQueueTest, AHundredProgressEventsFromSeveralThreadsMakeOneRefresh)
{
    Start("hundred");
    WritePatternFile(HttpRootPath("rows-a.bin"), 1000);
    IDownloadItem* a = Add(HttpUrl("rows-a.bin"));
    IDownloadItem* b = Add(HttpUrl("rows-a.bin") + "?b");
    ASSERT_TRUE(a && b);
    ASSERT_TRUE(WaitUntil([&] { return m_queue.GetCount() >= 2; }));
    m_queue.Apply(&m_rows);
    ASSERT_EQ((std::vector<IUnknown*>{Id(a), Id(b)}), m_rows.m_rows);

    // Baselines, since the first Apply may already have refreshed the rows.
    int beforeA = m_rows.m_refreshed[Id(a)], beforeB = m_rows.m_refreshed[Id(b)];
    std::vector<std::thread> notifiers;
    // Four threads with 25 events each make 100 events for a, all joined before Apply, so the
    // single refresh expected below is not a matter of timing.
    for (int t = 0; t < 4; ++t)
        notifiers.emplace_back([&] {
            for (int i = 0; i < 25; ++i)
                m_queue.Queue(EventStatusChanged, (DWORD_PTR)a);
        });
    for (std::thread& t : notifiers)
        t.join();
    m_queue.Queue(EventPriorityChanged, (DWORD_PTR)b);
    m_queue.Queue(EventSuperStatusChanged, (DWORD_PTR)b);
    m_queue.Apply(&m_rows);
    EXPECT_EQ(beforeA + 1, m_rows.m_refreshed[Id(a)]);
    EXPECT_EQ(beforeB + 1, m_rows.m_refreshed[Id(b)]);   // all row changes are one kind of record
    EXPECT_EQ(0, m_queue.GetCount());
}

TEST_F(RowEventQueueTest, ADownloadAddedAndRemovedWithinOnePeriodNeverGetsARow)
{
    Start("add-remove");
    WritePatternFile(HttpRootPath("rows-b.bin"), 1000);
    IDownloadItem* kept = Add(HttpUrl("rows-b.bin"));
    IDownloadItem* gone = Add(HttpUrl("rows-b.bin") + "?gone");
    ASSERT_TRUE(kept && gone);
    Delete(gone);
    // The removal's record has replaced every earlier one of the download.
    ASSERT_TRUE(WaitUntil([&] { return m_queue.IsRemovalPending(gone); }));
    m_queue.Apply(&m_rows);
    EXPECT_EQ(std::vector<IUnknown*>{Id(kept)}, m_rows.m_rows);
    // The fixture's reference keeps the removed download alive, so Id still works here. Looking up
    // a missing key yields 0, which means neither call was made.
    EXPECT_EQ(0, m_rows.m_added[Id(gone)]);
    EXPECT_EQ(0, m_rows.m_removed[Id(gone)]);

    // A row that exists goes with its download's removal.
    Delete(kept);
    ASSERT_TRUE(WaitUntil([&] { return m_queue.IsRemovalPending(kept); }));
    m_queue.Apply(&m_rows);
    EXPECT_TRUE(m_rows.m_rows.empty());
    EXPECT_EQ(1, m_rows.m_removed[Id(kept)]);
}

TEST_F(RowEventQueueTest, SearchDownloadsNeverShowAndFilteredDownloadsComeAndGo)
{
    Start("hidden");
    WritePatternFile(HttpRootPath("rows-c.bin"), 1000);
    IDownloadItem* search = Add(HttpUrl("rows-c.bin") + "?search", ClientSearch);
    IDownloadItem* user = Add(HttpUrl("rows-c.bin"));
    ASSERT_TRUE(search && user);
    // One record is enough to wait for, as the search download leaves none.
    ASSERT_TRUE(WaitUntil([&] { return m_queue.GetCount() >= 1; }));
    EXPECT_EQ(0, m_queue.Queue(EventStatusChanged, (DWORD_PTR)search));
    EXPECT_EQ(0, m_queue.Queue(EventItemAdded, (DWORD_PTR)search));
    user->Resume();   // it downloads: status changes of its own
    // No Apply runs during the transfer, so the add and the later status changes meet in one
    // period and must end as a single AddRow.
    ASSERT_TRUE(WaitUntil([&] { return user->IsFinished(); }));
    m_queue.Apply(&m_rows);
    EXPECT_EQ(std::vector<IUnknown*>{Id(user)}, m_rows.m_rows);
    EXPECT_EQ(1, m_rows.m_added[Id(user)]);

    // A change that takes the download out of the filters removes its row; one that lets it in again adds it.
    m_rows.m_hidden[Id(user)] = true;
    m_queue.Queue(EventStatusChanged, (DWORD_PTR)user);
    m_queue.Apply(&m_rows);
    EXPECT_TRUE(m_rows.m_rows.empty());
    m_rows.m_hidden.clear();
    m_queue.Queue(EventStatusChanged, (DWORD_PTR)user);
    m_queue.Apply(&m_rows);
    EXPECT_EQ(std::vector<IUnknown*>{Id(user)}, m_rows.m_rows);
}

TEST_F(RowEventQueueTest, AReorderIsAppliedInOrderAndEventsAfterStopAreIgnored)
{
    Start("reorder");
    WritePatternFile(HttpRootPath("rows-d.bin"), 1000);
    IDownloadItem* a = Add(HttpUrl("rows-d.bin") + "?a");
    IDownloadItem* b = Add(HttpUrl("rows-d.bin") + "?b");
    ASSERT_TRUE(a && b);
    ASSERT_TRUE(WaitUntil([&] { return m_queue.GetCount() >= 2; }));
    m_queue.Apply(&m_rows);
    ASSERT_EQ(2u, m_rows.m_rows.size());

    CReorderRequest* request = new CReorderRequest;
    request->Add(b, 0, 0);
    IEngine* engine = nullptr;
    ASSERT_TRUE(SUCCEEDED((*m_downloader)->QueryInterface(IID_IEngine, (void**)&engine)));
    // Goes through the engine so that the reorder event takes the real path to the sink; the
    // request goes along with the command and is not deleted here.
    engine->PostCommand(CmdReorderDownloads, request, 0, FALSE);
    engine->Release();
    ASSERT_TRUE(WaitUntil([&] { return m_queue.GetCount() >= 1; }));
    m_queue.Apply(&m_rows);
    EXPECT_EQ(1, m_rows.m_reorders);
    EXPECT_EQ((std::vector<IUnknown*>{Id(b), Id(a)}), m_rows.m_rows);

    m_queue.Stop();
    EXPECT_EQ(0, m_queue.Queue(EventStatusChanged, (DWORD_PTR)a));
    EXPECT_EQ(0, m_queue.Queue(EventListReordered, (DWORD_PTR) new CReorderRequest));   // freed, not queued
    EXPECT_EQ(0, m_queue.GetCount());
}
