// The downloader on its own thread with the real socket engine and nginx: a large file in sections, the
// list file while it runs, resuming from the list file, redirects and the proxy-changed restart.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "DownloaderTestSupport.h"
#include "core/Settings.h"
#include "core/SettingsRecords.h"
#include "core/TrafficMode.h"
#include "engine/DownloadItem.h"

namespace {

const unsigned long long kBigSize = 64ull * 1024 * 1024 + 12345;

void EnsureBigFile()
{
    static bool made = false;
    if (made)
        return;
    made = true;
    ASSERT_TRUE(WritePatternFile(HttpRootPath("big.bin"), kBigSize));
}

int CountOf(const std::string& text, const std::string& what)
{
    int n = 0;
    for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + what.size()))
        ++n;
    return n;
}

} // namespace

TEST(Downloader, LargeFileInFiveSectionsWithTheListFileShowingThem)
{
    EnsureBigFile();
    // 32 MB/s: two seconds or more, so that every section has opened long before the end even on a busy
    // machine.
    SetModeRecord(TrafficFast, 3, 5, 32 * 1024 * 1024);
    SetTrafficMode(TrafficFast);
    std::string folder = ScratchFolder("big");
    CTestDownloader downloader(folder + "list.twl");
    ASSERT_TRUE(downloader.IsStarted());
    IDownloadItem* item = AddTestDownload(downloader.Get(), HttpUrl("big.bin"), folder);
    ASSERT_NE(nullptr, item);

    int mostConnections = 0, mostSectionsInFile = 0;
    std::string statusText;
    bool done = WaitUntil([&] {
        int connections = item->GetConnectionCount();
        if (connections > mostConnections) {
            mostConnections = connections;
            statusText = FormatDownloadStatus(item).GetString();
        }
        if (connections > 1 && mostSectionsInFile < 2) {
            downloader->SaveList(nullptr);
            WaitForQueuedCommands(downloader.Get());
            std::string list = ReadText(folder + "list.twl");
            mostSectionsInFile = std::max(mostSectionsInFile, CountOf(list, "SECT\r"));
        }
        return item->IsFinished() != FALSE || item->HasError() != FALSE;
    }, 240000);
    ASSERT_TRUE(done);
    ASSERT_TRUE(item->IsFinished()) << FormatDownloadStatus(item).GetString();
    EXPECT_EQ(5, mostConnections);
    EXPECT_NE(std::string::npos, statusText.find("sections)")) << statusText;
    EXPECT_GE(mostSectionsInFile, 2);
    EXPECT_TRUE(IsPatternFile(folder + "big.bin", kBigSize));
    item->Release();
    downloader.Stop();
    std::string list = ReadText(folder + "list.twl");
    EXPECT_NE(std::string::npos, list.find("Head_FSize"));
    EXPECT_EQ(1, CountOf(list, "SECT\r"));   // one range: the whole file
}

TEST(Downloader, ResumesFromTheListFileWithoutFetchingWrittenRangesAgain)
{
    EnsureBigFile();
    // Slow enough to stop it half-way: 8 MB/s.
    SetModeRecord(TrafficFast, 3, 5, 8 * 1024 * 1024);
    SetTrafficMode(TrafficFast);
    std::string folder = ScratchFolder("resume");
    std::string listPath = folder + "list.twl";
    DWORD doneAtStop = 0;
    {
        CTestDownloader first(listPath);
        ASSERT_TRUE(first.IsStarted());
        IDownloadItem* item = AddTestDownload(first.Get(), HttpUrl("big.bin"), folder);
        ASSERT_NE(nullptr, item);
        ASSERT_TRUE(WaitUntil([&] { return item->GetBytesDone() > kBigSize / 3; }, 120000));
        ASSERT_FALSE(item->IsFinished());
        first.Stop();   // saves the list
        doneAtStop = item->GetBytesDone();
        item->Release();
    }
    std::string list = ReadText(listPath);
    ASSERT_NE(std::string::npos, list.find("SECT")) << list;
    ASSERT_LT(doneAtStop, kBigSize);

    SetModeRecord(TrafficFast, 3, 5, 2147483647);
    // Heard from the first load on, so no traffic of the resumed sections goes uncounted.
    CEventRecorder recorder;
    CTestDownloader second(listPath, &recorder);
    ASSERT_TRUE(second.IsStarted());
    ASSERT_EQ(1, second->GetCount());
    IDownloadItem* item = nullptr;
    ASSERT_TRUE(second->GetAt(0, &item));
    EXPECT_GE(item->GetBytesDone(), doneAtStop * 9 / 10);   // the ranges came back with the list
    ASSERT_TRUE(WaitUntil([&] { return item->IsFinished() || item->HasError(); }, 240000));
    ASSERT_TRUE(item->IsFinished()) << FormatDownloadStatus(item).GetString();
    EXPECT_TRUE(IsPatternFile(folder + "big.bin", kBigSize));
    unsigned long long remaining = kBigSize - item->GetBytesDone() + (kBigSize - doneAtStop);
    // Headers and the ends of ranges cut at the stop aside, only what was missing came again.
    EXPECT_LT(recorder.m_traffic.load(), (kBigSize - doneAtStop) + 2 * 1024 * 1024) << remaining;
    second->Unadvise(&recorder);
    item->Release();
}

TEST(Downloader, RedirectsAreFollowedAndLoopsStop)
{
    ASSERT_TRUE(WritePatternFile(HttpRootPath("files.bin"), 1000));
    SetModeRecord(TrafficFast, 3, 5, 2147483647);
    SetTrafficMode(TrafficFast);
    std::string folder = ScratchFolder("redirect");
    // nginx: /redirect/1 -> /redirect/2 -> http://127.0.0.1:port/redirect/3 -> /files/small.bin
    std::string root = Env("TW_HTTP_ROOT_WIN");
    CreateDirectoryA((root + "\\files").c_str(), nullptr);
    ASSERT_TRUE(WritePatternFile(root + "\\files\\small.bin", 5000));
    CTestDownloader downloader(folder + "list.twl");
    IDownloadItem* chain = AddTestDownload(downloader.Get(), HttpUrl("redirect/1"), folder);
    IDownloadItem* loop = AddTestDownload(downloader.Get(), HttpUrl("redirect/loop"), folder);
    ASSERT_NE(nullptr, chain);
    ASSERT_NE(nullptr, loop);
    ASSERT_TRUE(WaitUntil([&] { return (chain->IsFinished() || chain->HasError()) && loop->HasError(); }, 60000));
    EXPECT_TRUE(chain->IsFinished()) << FormatDownloadStatus(chain).GetString();
    EXPECT_NE(-1, chain->GetURL().Find("/files/small.bin"));
    EXPECT_TRUE(IsPatternFile(folder + chain->GetFileName().GetString(), 5000));
    EXPECT_EQ((DWORD)StatusDuplicate, loop->GetStatus());
    chain->Release();
    loop->Release();
}

TEST(Downloader, ProxyChangeRestartsConnectingDownloads)
{
    SetModeRecord(TrafficFast, 3, 5, 2147483647);
    SetTrafficMode(TrafficFast);
    // A server that accepts and never answers: the download stays Connecting.
    SOCKET listener = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address = {};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ASSERT_EQ(0, bind(listener, (sockaddr*)&address, sizeof address));
    ASSERT_EQ(0, listen(listener, 5));
    int length = sizeof address;
    getsockname(listener, (sockaddr*)&address, &length);
    char url[100];
    sprintf(url, "http://127.0.0.1:%d/never.bin", ntohs(address.sin_port));

    std::string folder = ScratchFolder("connecting");
    CTestDownloader downloader(folder + "list.twl");
    CEventRecorder recorder;
    downloader->Advise(&recorder);
    IDownloadItem* item = AddTestDownload(downloader.Get(), url, folder);
    ASSERT_NE(nullptr, item);
    ASSERT_TRUE(WaitUntil([&] { return item->GetStatus() == StatusConnecting; }, 10000));
    int before = recorder.CountStatus(item, StatusConnecting);
    downloader->Notify(EventProxyChanged, 0, 0);
    EXPECT_TRUE(WaitUntil([&] { return recorder.CountStatus(item, StatusConnecting) > before; }, 10000));
    EXPECT_GE(recorder.CountStatus(item, StatusWaiting), 1);
    downloader->Unadvise(&recorder);
    item->Release();
    downloader.Stop();
    closesocket(listener);
}

TEST(Downloader, TimeoutsOnTheOnlyConnectionAreRetriedUpToTheLimit)
{
    SetModeRecord(TrafficFast, 3, 5, 2147483647);
    SetTrafficMode(TrafficFast);
    CTimeoutParams saved = GetTimeoutParams();
    CTimeoutParams quick = saved;
    quick.dwConnect = 5;
    quick.dwTransfer = 1;
    quick.dwRetry = 2;
    SetTimeoutParams(quick);
    std::string folder = ScratchFolder("retries");
    CTestDownloader downloader(folder + "list.twl");
    CEventRecorder recorder;
    downloader->Advise(&recorder);
    // The size comes with the first reply; every ranged reply then sends its header and nothing more.
    IDownloadItem* item = AddTestDownload(downloader.Get(), FaultUrl("/data/100000?stall=0"), folder);
    ASSERT_NE(nullptr, item);
    ASSERT_TRUE(WaitUntil([&] { return item->GetStatus() == StatusTimeout; }, 60000))
        << FormatDownloadStatus(item).GetString();
    EXPECT_EQ(3, item->GetAttempt());
    EXPECT_EQ(1, recorder.CountStatus(item, StatusTimeout));
    EXPECT_LE(item->GetConnectionCount(), 1);
    downloader->Unadvise(&recorder);
    item->Release();
    SetTimeoutParams(saved);
}

TEST(Downloader, SpeedCountsOnlyWhatCameSinceTheLastResume)
{
    SetModeRecord(TrafficFast, 3, 5, 2147483647);
    SetTrafficMode(TrafficFast);
    // 16 KB every 100 ms per connection: some seconds in all, so that the pause lands part-way even on a
    // busy machine.
    const size_t size = 3000000;
    std::string folder = ScratchFolder("speed");
    CTestDownloader downloader(folder + "list.twl");
    ASSERT_TRUE(downloader.IsStarted());
    IDownloadItem* item = AddTestDownload(downloader.Get(), FaultUrl("/data/3000000?slow=100"), folder);
    ASSERT_NE(nullptr, item);
    ASSERT_TRUE(WaitUntil([&] { return item->GetBytesDone() > size / 4; }, 120000));
    item->Pause();
    // Paused with every connection closed: nothing more is written until the resume.
    ASSERT_TRUE(WaitUntil([&] { return item->IsPaused() && !item->IsActive(); }, 60000))
        << FormatDownloadStatus(item).GetString() << ", connections " << item->GetConnectionCount();
    ASSERT_FALSE(item->IsFinished());
    // The downloader's thread ends the pass that took the last connection away.
    IEngine* engine = nullptr;
    ASSERT_TRUE(SUCCEEDED(downloader.Get()->QueryInterface(IID_IEngine, reinterpret_cast<void**>(&engine))));
    engine->PostCommand(0, nullptr, 0, TRUE);
    engine->Release();
    DWORD doneAtPause = item->GetBytesDone();
    EXPECT_EQ(0u, item->GetSpeed());
    item->Resume();
    ASSERT_TRUE(WaitUntil([&] { return item->IsFinished() || item->HasError(); }, 120000));
    ASSERT_TRUE(item->IsFinished()) << FormatDownloadStatus(item).GetString();
    EXPECT_TRUE(FaultPatternBytes(0, size) == ReadText((const char*)item->GetLocalPath()));
    // The speed divides the bytes since the resume by the time since the resume.
    EXPECT_EQ(size - doneAtPause, static_cast<CDownloadItem*>(item)->GetBytesReceived());
    item->Release();
}
