// Auto-dial with the real downloader: a paused download needs no line; once it is resumed it does, the
// tick dials, and the downloader hears of the connection.
#include <gtest/gtest.h>

#include <winsock2.h>
#include <windows.h>

#include <string>

#include "FakeRasApi.h"
#include "engine/downloader/DownloaderTestSupport.h"
#include "core/IServiceRegistry.h"
#include "core/ServiceIds.h"
#include "core/Settings.h"
#include "core/TrafficMode.h"
#include "engine/DialUpAutoDial.h"
#include "engine/DialUpEngine.h"
#include "engine/DownloadParams.h"
#include "engine/IDownloader.h"
#include "engine/ISocketEngine.h"

TEST(AutoDial, DialsWhenADownloadOfTheRealDownloaderNeedsTheNetwork)
{
    CFakeRasApi ras;
    ras.AddEntry("Office", "555-0100", "alice", "pw", true);
    ras.Script(CFakeRasApi::Connects);
    SetRasApi(&ras);
    SetActiveDialUp("Office");
    CAutoDialSettings autoDial;
    autoDial.On = 1;
    autoDial.Times = 3;
    autoDial.Sec = 1;
    SetAutoDial(autoDial);

    IServiceRegistry* pRegistry = nullptr;
    ASSERT_TRUE(GetServiceRegistry(&pRegistry));
    // With the socket engine, which stays registered until the process ends, as in the program.
    std::string folder = Env("TW_TEST_WORK_WIN") + "\\autodial";
    ::CreateDirectoryA(folder.c_str(), nullptr);
    CTestDownloader downloader(folder + "\\list.twl");
    ASSERT_TRUE(downloader.IsStarted());
    IDownloader* pDownloader = downloader.Get();
    ASSERT_TRUE(WaitUntil([&] { return pDownloader->HasList() != FALSE; }));
    CEventRecorder sink;
    ASSERT_TRUE(pDownloader->Advise(&sink));

    IEngine* pDialUp = StartDialUpEngine();
    ASSERT_NE(pDialUp, nullptr);
    ASSERT_TRUE(pRegistry->RegisterService(SID_DialUpEngine, pDialUp));
    IDialUpEngine* pDialer = nullptr;
    ASSERT_EQ(pDialUp->QueryInterface(IID_IDialUpEngine, (void**)&pDialer), S_OK);

    // A paused download (nothing listens on the discard port of the loopback address).
    CDownloadParams* pParams = new CDownloadParams;
    const char* url = "http://127.0.0.1:9/needs-a-line.bin";
    pParams->m_csOriginalURL = url;
    ASSERT_TRUE(pParams->SetURL(url));
    pParams->m_csLocalFolder = (folder + "\\").c_str();
    pParams->m_iClientID = ClientUser;
    pParams->m_iStartMode = StartPaused;
    pParams->m_iPriority = PriorityNormal;
    int id = -1;
    IDownloadItem* pItem = nullptr;
    pDownloader->AddDownload(pParams, &id, &pItem);
    ASSERT_NE(pItem, nullptr);
    ASSERT_TRUE(WaitUntil([&] { return pItem->IsPaused() != FALSE; }));
    WaitForSchedulePass(pDownloader);
    EXPECT_FALSE(pDownloader->NeedsConnection());
    EXPECT_FALSE(AutoDialTick(pDialer, pDownloader)) << "a paused download needs no line";

    pItem->Resume();
    ASSERT_TRUE(WaitUntil([&] { return pDownloader->NeedsConnection() != FALSE; }));
    EXPECT_TRUE(AutoDialTick(pDialer, pDownloader));
    ASSERT_TRUE(WaitUntil([&] { return sink.Connected() == 1; })) << "the downloader hears of the connection";
    // The log entry and the connection event reach the sink separately.
    EXPECT_TRUE(WaitUntil([&] { return sink.CountLogs(LogTypeDialUpConnected) == 1; }));
    EXPECT_EQ(sink.CountLogs(LogTypeDialing), 1);
    EXPECT_EQ(ras.Dials().size(), 1u);
    EXPECT_TRUE(pDialer->IsConnected());
    EXPECT_FALSE(AutoDialTick(pDialer, pDownloader)) << "already connected";

    pItem->Pause();
    pItem->Release();
    pDialer->Release();
    pDialUp->Stop();
    pRegistry->UnregisterService(SID_DialUpEngine);
    pDialUp->Release();
    ras.Join();
    pDownloader->Unadvise(&sink);
    downloader.Stop();
    SetRasApi(nullptr);
    SetActiveDialUp("");
    SetAutoDial(CAutoDialSettings());
}
