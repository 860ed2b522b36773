// Traffic modes: how many downloads run, how many sections each opens, the Stopped mode, priorities and a
// limited transfer's speed. Downloads come from the fault server's slow data so that they last.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "DownloaderTestSupport.h"
#include "core/TrafficMode.h"

namespace {

std::string SlowUrl(int n)
{
    char path[100];
    sprintf(path, "/data/%d?slow=40&n=%d", 16000000 + n, n);
    return FaultUrl(path);
}

struct Sample {
    int active = 0;          // downloads holding connections
    int mostConnections = 0; // of one download
};

Sample Observe(const std::vector<IDownloadItem*>& items, DWORD ms, Sample* worst)
{
    Sample last;
    DWORD start = GetTickCount();
    while (GetTickCount() - start < ms) {
        Sample s;
        for (IDownloadItem* item : items) {
            int c = item->GetConnectionCount();
            if (c > 0)
                ++s.active;
            s.mostConnections = std::max(s.mostConnections, c);
        }
        worst->active = std::max(worst->active, s.active);
        worst->mostConnections = std::max(worst->mostConnections, s.mostConnections);
        last = s;
        Sleep(50);
    }
    return last;
}

} // namespace

TEST(TrafficModes, RunningDownloadsAndSectionsFollowTheMode)
{
    SetTrafficModePresets();
    SetModeRecord(TrafficMedium, 2, 3, 2147483647);
    SetModeRecord(TrafficSlow, 1, 1, 2147483647);
    SetTrafficMode(TrafficMedium);
    std::string folder = ScratchFolder("modes");
    CTestDownloader downloader(folder + "list.twl");
    std::vector<IDownloadItem*> items;
    for (int n = 0; n < 3; ++n) {
        IDownloadItem* item = AddTestDownload(downloader.Get(), SlowUrl(n), folder);
        ASSERT_NE(nullptr, item);
        items.push_back(item);
    }

    Sample worst;
    Sample seen;
    WaitUntil([&] {
        Sample s = Observe(items, 100, &worst);
        seen.active = std::max(seen.active, s.active);
        seen.mostConnections = std::max(seen.mostConnections, s.mostConnections);
        return seen.active == 2 && seen.mostConnections == 3;
    }, 20000);
    Observe(items, 2000, &worst);
    EXPECT_EQ(2, seen.active);
    EXPECT_EQ(3, seen.mostConnections);
    EXPECT_LE(worst.active, 2);
    EXPECT_LE(worst.mostConnections, 3);
    EXPECT_LE(downloader->GetActiveCount(), 2);

    SetTrafficMode(TrafficSlow);
    downloader->Schedule();
    ASSERT_TRUE(WaitUntil([&] {
        Sample ignored;
        Sample s = Observe(items, 60, &ignored);
        return s.active <= 1 && s.mostConnections <= 1;
    }, 15000));
    Sample slowWorst;
    Sample slow = Observe(items, 2000, &slowWorst);
    EXPECT_LE(slowWorst.active, 1);
    EXPECT_LE(slowWorst.mostConnections, 1);
    EXPECT_EQ(1, slow.active);

    SetTrafficMode(TrafficStopped);
    downloader->Schedule();
    ASSERT_TRUE(WaitUntil([&] {
        Sample ignored;
        return Observe(items, 60, &ignored).active == 0;
    }, 10000));
    std::vector<DWORD> done;
    for (IDownloadItem* item : items)
        done.push_back(item->GetBytesDone());
    Sample stoppedWorst;
    Observe(items, 2000, &stoppedWorst);
    EXPECT_EQ(0, stoppedWorst.active);
    for (size_t i = 0; i < items.size(); ++i)
        EXPECT_EQ(done[i], items[i]->GetBytesDone());
    for (IDownloadItem* item : items)
        item->Release();
    SetTrafficMode(TrafficFast);
}

TEST(TrafficModes, StoppedRunsNothingFromTheStart)
{
    SetTrafficMode(TrafficStopped);
    std::string folder = ScratchFolder("stopped");
    CTestDownloader downloader(folder + "list.twl");
    IDownloadItem* item = AddTestDownload(downloader.Get(), SlowUrl(50), folder);
    ASSERT_NE(nullptr, item);
    Sleep(2500);
    EXPECT_EQ(0, item->GetConnectionCount());
    EXPECT_EQ(0u, item->GetBytesDone());
    EXPECT_EQ((DWORD)StatusWaiting, item->GetStatus());
    EXPECT_EQ(0, downloader->GetConnectionCount());
    item->Release();
    SetTrafficMode(TrafficFast);
}

TEST(TrafficModes, HighestPriorityAlwaysRuns)
{
    SetModeRecord(TrafficFast, 1, 1, 2147483647);
    SetTrafficMode(TrafficFast);
    std::string folder = ScratchFolder("priorities");
    CTestDownloader downloader(folder + "list.twl");
    IDownloadItem* a = AddTestDownload(downloader.Get(), SlowUrl(60), folder, StartNormal, PriorityHighest);
    IDownloadItem* b = AddTestDownload(downloader.Get(), SlowUrl(61), folder, StartNormal, PriorityHighest);
    IDownloadItem* c = AddTestDownload(downloader.Get(), SlowUrl(62), folder, StartNormal, PriorityNormal);
    ASSERT_TRUE(a && b && c);
    EXPECT_TRUE(WaitUntil([&] { return a->GetBytesDone() > 0 && b->GetBytesDone() > 0; }, 15000));
    Sleep(1000);
    EXPECT_EQ(0, c->GetConnectionCount());
    EXPECT_EQ(0u, c->GetBytesDone());
    a->Release();
    b->Release();
    c->Release();
    SetTrafficModePresets();
}

TEST(TrafficModes, LimitedTransferStaysNearItsQuota)
{
    const unsigned long long size = 6 * 1024 * 1024;
    const DWORD quota = 1024 * 1024;
    ASSERT_TRUE(WritePatternFile(HttpRootPath("quota.bin"), size));
    SetModeRecord(TrafficFast, 3, 5, quota);
    SetTrafficMode(TrafficFast);
    std::string folder = ScratchFolder("quota");
    CTestDownloader downloader(folder + "list.twl");
    DWORD start = GetTickCount();
    IDownloadItem* item = AddTestDownload(downloader.Get(), HttpUrl("quota.bin"), folder);
    ASSERT_NE(nullptr, item);
    ASSERT_TRUE(WaitUntil([&] { return item->IsFinished() || item->HasError(); }, 60000));
    DWORD ms = GetTickCount() - start;
    ASSERT_TRUE(item->IsFinished());
    double rate = (double)size * 1000.0 / (ms ? ms : 1);
    printf("limited transfer: %.0f bytes/s against a quota of %u bytes/s (%.2f)\n", rate, (unsigned)quota, rate / quota);
    // Measured, not held tightly: well under twice the quota, and not starved.
    EXPECT_LT(rate, 2.0 * quota);
    EXPECT_GT(rate, 0.3 * quota);
    EXPECT_TRUE(IsPatternFile(folder + "quota.bin", size));
    item->Release();
    SetTrafficModePresets();
}
