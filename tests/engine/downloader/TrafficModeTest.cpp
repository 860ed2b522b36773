// Traffic modes: how many downloads run, how many sections each opens, the Stopped mode, priorities and a
// transfer under a quota. Downloads come from the fault server's slow data so that they last.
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

// The downloads' connections as they are now.
Sample Now(const std::vector<IDownloadItem*>& items)
{
    Sample s;
    for (IDownloadItem* item : items) {
        int c = item->GetConnectionCount();
        if (c > 0)
            ++s.active;
        s.mostConnections = std::max(s.mostConnections, c);
    }
    return s;
}

// Waits until the downloads' connections are as wanted; every state seen on the way goes into worst.
bool WaitForSample(const std::vector<IDownloadItem*>& items, int active, int mostConnections, Sample* worst,
                   DWORD timeoutMs = 20000)
{
    return WaitUntil([&] {
        Sample s = Now(items);
        worst->active = std::max(worst->active, s.active);
        worst->mostConnections = std::max(worst->mostConnections, s.mostConnections);
        return s.active == active && s.mostConnections == mostConnections;
    }, timeoutMs);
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

    // Medium: two downloads of three sections each, never more.
    Sample worst;
    EXPECT_TRUE(WaitForSample(items, 2, 3, &worst)) << Now(items).active << " " << Now(items).mostConnections;
    WaitForSchedulePass(downloader.Get());
    Sample after = Now(items);
    EXPECT_EQ(2, after.active);
    EXPECT_EQ(3, after.mostConnections);
    EXPECT_LE(worst.active, 2);
    EXPECT_LE(worst.mostConnections, 3);
    EXPECT_LE(downloader->GetActiveCount(), 2);

    // Slow: one download of one section.
    SetTrafficMode(TrafficSlow);
    downloader->Schedule();
    Sample slowWorst;
    ASSERT_TRUE(WaitForSample(items, 1, 1, &slowWorst)) << Now(items).active << " " << Now(items).mostConnections;
    WaitForSchedulePass(downloader.Get());
    Sample slow = Now(items);
    EXPECT_EQ(1, slow.active);
    EXPECT_EQ(1, slow.mostConnections);

    // Stopped: nothing runs, and a later pass starts nothing again.
    SetTrafficMode(TrafficStopped);
    downloader->Schedule();
    Sample stoppedWorst;
    ASSERT_TRUE(WaitForSample(items, 0, 0, &stoppedWorst, 10000));
    std::vector<DWORD> done;
    for (IDownloadItem* item : items)
        done.push_back(item->GetBytesDone());
    WaitForSchedulePass(downloader.Get());
    EXPECT_EQ(0, Now(items).active);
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
    WaitForSchedulePass(downloader.Get());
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
    WaitForSchedulePass(downloader.Get());
    EXPECT_EQ(0, c->GetConnectionCount());
    EXPECT_EQ(0u, c->GetBytesDone());
    a->Release();
    b->Release();
    c->Release();
    SetTrafficModePresets();
}

// A transfer under a quota arrives whole. Its speed against the quota is measured by the benchmarks.
TEST(TrafficModes, LimitedTransferArrivesWhole)
{
    const unsigned long long size = 6 * 1024 * 1024;
    const DWORD quota = 1024 * 1024;
    ASSERT_TRUE(WritePatternFile(HttpRootPath("quota.bin"), size));
    SetModeRecord(TrafficFast, 3, 5, quota);
    SetTrafficMode(TrafficFast);
    std::string folder = ScratchFolder("quota");
    CTestDownloader downloader(folder + "list.twl");
    IDownloadItem* item = AddTestDownload(downloader.Get(), HttpUrl("quota.bin"), folder);
    ASSERT_NE(nullptr, item);
    ASSERT_TRUE(WaitUntil([&] { return item->IsFinished() || item->HasError(); }, 120000));
    ASSERT_TRUE(item->IsFinished());
    EXPECT_EQ(size, (unsigned long long)item->GetBytesDone());
    EXPECT_TRUE(IsPatternFile(folder + "quota.bin", size));
    item->Release();
    SetTrafficModePresets();
}
