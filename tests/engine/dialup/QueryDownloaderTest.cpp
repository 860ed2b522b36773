// QueryDownloader: found, not found, and a bounded wait for a downloader that is registered late.
#include <gtest/gtest.h>

#include <thread>

#include "DownloaderStandIn.h"
#include "core/IServiceRegistry.h"
#include "core/ServiceIds.h"
#include "engine/QueryDownloader.h"

TEST(QueryDownloader, LeavesTheOutPointerAloneWhenThereIsNoDownloader)
{
    IDownloader* const sentinel = reinterpret_cast<IDownloader*>(0x1234);
    IDownloader* p = sentinel;
    EXPECT_FALSE(QueryDownloader(&p, FALSE));
    EXPECT_EQ(p, sentinel);
    EXPECT_FALSE(QueryDownloader(nullptr, TRUE));

    DWORD start = ::GetTickCount();
    EXPECT_FALSE(QueryDownloader(&p, TRUE, 300)) << "the wait is bounded";
    // The margin below 300 allows for the coarse steps of GetTickCount.
    EXPECT_GE(::GetTickCount() - start, 250u);
    EXPECT_EQ(p, sentinel);
}

TEST(QueryDownloader, WaitsForADownloaderRegisteredLater)
{
    IServiceRegistry* pRegistry = nullptr;
    ASSERT_TRUE(GetServiceRegistry(&pRegistry));
    CDownloaderStandIn* pStandIn = CDownloaderStandIn::Create();
    ASSERT_NE(pStandIn, nullptr);
    std::thread late([&] {
        ::Sleep(200);
        pRegistry->RegisterService(SID_Downloader, pStandIn->GetEngineFace());
    });
    IDownloader* p = nullptr;
    EXPECT_TRUE(QueryDownloader(&p, TRUE, 10000));
    // Joined before the next ASSERT, which may return early: destroying a joinable std::thread
    // ends the process.
    late.join();
    ASSERT_EQ(p, static_cast<IDownloader*>(pStandIn));
    // A successful query hands out a reference that the caller must release.
    p->Release();

    IDownloader* q = nullptr;
    EXPECT_TRUE(QueryDownloader(&q, FALSE));
    ASSERT_NE(q, nullptr);
    q->Release();

    pStandIn->Stop();
    pRegistry->UnregisterService(SID_Downloader);
    pStandIn->Release();
}
