// Auto-dial with the real downloader: a paused download needs no line; once it is resumed it does, the
// tick dials, and the downloader hears of the connection.
#include <gtest/gtest.h>

#include <winsock2.h>
#include <windows.h>

#include <mutex>
#include <string>
#include <vector>

#include "FakeRasApi.h"
#include "engine/downloader/DownloaderTestSupport.h"
#include "core/Guid.h"
#include "core/IServiceRegistry.h"
#include "core/ServiceIds.h"
#include "core/Settings.h"
#include "core/TrafficMode.h"
#include "engine/DialUpAutoDial.h"
#include "engine/DialUpEngine.h"
#include "engine/DownloadParams.h"
#include "engine/IDownloader.h"
#include "engine/ISocketEngine.h"

namespace {

class CEventSink : public IDownloadEvents
{
public:
    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID riid, void** ppv) override
    {
        if (!ppv)
            return E_INVALIDARG;
        if (IsSameGuid(riid, IID_IUnknown) || IsSameGuid(riid, IID_IDownloadEvents)) {
            *ppv = static_cast<IDownloadEvents*>(this);
            return S_OK;
        }
        *ppv = nullptr;
        return E_NOINTERFACE;
    }
    ULONG STDMETHODCALLTYPE AddRef() override { return 1; }
    ULONG STDMETHODCALLTYPE Release() override { return 1; }
    void OnEvent(int event, DWORD_PTR arg1, DWORD_PTR arg2) override
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        if (event == EventConnected)
            ++m_nConnected;
        else if (event == EventLog)
            m_logs.push_back((int)arg2);
    }
    int Connected()
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        return m_nConnected;
    }
    int Logs(int type)
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        int n = 0;
        for (int t : m_logs)
            n += t == type;
        return n;
    }

private:
    std::mutex m_mutex;
    int m_nConnected = 0;
    std::vector<int> m_logs;
};

}  // namespace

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
    CEventSink sink;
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
    pDownloader->Schedule();
    ::Sleep(300);
    EXPECT_FALSE(pDownloader->NeedsConnection());
    EXPECT_FALSE(AutoDialTick(pDialer, pDownloader)) << "a paused download needs no line";

    pItem->Resume();
    ASSERT_TRUE(WaitUntil([&] { return pDownloader->NeedsConnection() != FALSE; }));
    EXPECT_TRUE(AutoDialTick(pDialer, pDownloader));
    ASSERT_TRUE(WaitUntil([&] { return sink.Connected() == 1; })) << "the downloader hears of the connection";
    // The log entry and the connection event reach the sink separately.
    EXPECT_TRUE(WaitUntil([&] { return sink.Logs(LogTypeDialUpConnected) == 1; }));
    EXPECT_EQ(sink.Logs(LogTypeDialing), 1);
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
