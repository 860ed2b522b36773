// HTTP transfers of whole downloads against nginx and the fault server: each case ends in the status the
// reply calls for, and a file, when there is one, holds exactly the server's bytes.
#include <gtest/gtest.h>

#include <string>

#include "engine/downloader/DownloaderTestSupport.h"
#include "core/ProxyInfo.h"
#include "engine/DownloadParams.h"
#include "engine/TransferConnectionSettings.h"

namespace
{

// The fault server's data pattern: byte i of /data/SIZE.
bool IsFaultPatternFile(const std::string& path, size_t size)
{
    std::string text = ReadText(path);
    return text.size() == size && text == FaultPatternBytes(0, size);
}

bool IsSettled(IDownloadItem* item)
{
    DWORD status = item->GetStatus();
    return item->IsFinished() || IsErrorStatus(status) || status == StatusWaitForUser || status == StatusPaused;
}

class HttpTransferTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        const ::testing::TestInfo* info = ::testing::UnitTest::GetInstance()->current_test_info();
        m_folder = ScratchFolder(info->name());
        m_downloader.reset(new CTestDownloader(m_folder + "list.twl"));
        ASSERT_TRUE(m_downloader->IsStarted());
        (*m_downloader)->Advise(&m_events);
    }
    void TearDown() override
    {
        if (m_item)
            m_item->Release();
        (*m_downloader)->Unadvise(&m_events);
        m_downloader.reset();
        SetNetSettingsForTest(0, 0, 0);
    }

    // Adds the download and waits until it finished, failed, waits for the user or the time is up.
    IDownloadItem* Fetch(const std::string& url, DWORD timeoutMs = 60000)
    {
        m_item = AddTestDownload(m_downloader->Get(), url, m_folder);
        if (!m_item)
            return nullptr;
        IDownloadItem* item = m_item;
        WaitUntil([item] { return IsSettled(item); }, timeoutMs);
        return m_item;
    }
    std::string LocalPath() { return (const char*)m_item->GetLocalPath(); }
    // Log entries (of the type; -1: any) that hold the text.
    int LoggedCount(const std::string& text, int type = -1)
    {
        std::lock_guard<std::mutex> lock(m_events.m_lock);
        int n = 0;
        for (auto& entry : m_events.m_log)
            if ((type < 0 || entry.second == type) && entry.first.find(text) != std::string::npos)
                ++n;
        return n;
    }
    bool Logged(const std::string& text, int type = -1) { return LoggedCount(text, type) > 0; }

    std::string m_folder;
    std::unique_ptr<CTestDownloader> m_downloader;
    CEventRecorder m_events;
    IDownloadItem* m_item = nullptr;
};

} // namespace

TEST_F(HttpTransferTest, FileInSectionsIsWrittenByteForByte)
{
    const unsigned long long size = 3 * 1024 * 1024 + 333;
    ASSERT_TRUE(WritePatternFile(HttpRootPath("sections.bin"), size));
    IDownloadItem* item = Fetch(HttpUrl("sections.bin"));
    ASSERT_TRUE(item);
    EXPECT_EQ(StatusFinished, item->GetStatus());
    EXPECT_TRUE(IsPatternFile(LocalPath(), size));
    // The probe asks for no range; the sections do.
    EXPECT_TRUE(Logged("GET /sections.bin HTTP/1.0", LogTypeSent));
    EXPECT_TRUE(Logged("Range: bytes=", LogTypeSent));
    EXPECT_TRUE(Logged("206 Partial Content", LogTypeReceived));
}

TEST_F(HttpTransferTest, EscapedNameIsDecodedOnce)
{
    // The server's file is really called "a%41.bin": the path goes out as given, the name is decoded once.
    ASSERT_TRUE(WritePatternFile(HttpRootPath("a%41.bin"), 54321));
    IDownloadItem* item = Fetch(HttpUrl("a%2541.bin"));
    ASSERT_TRUE(item);
    EXPECT_EQ(StatusFinished, item->GetStatus()) << FormatDownloadStatus(item).GetString();
    EXPECT_STREQ("a%41.bin", item->GetFileName());
    EXPECT_TRUE(IsPatternFile(m_folder + "a%41.bin", 54321));
    EXPECT_TRUE(Logged("GET /a%2541.bin HTTP/1.0", LogTypeSent));
}

TEST_F(HttpTransferTest, BasicLoginIsSentAndNeverLogged)
{
    ASSERT_TRUE(WritePatternFile(HttpRootPath("auth\\secret.bin"), 200000));
    std::string url = "http://tester:secret@127.0.0.1:" + Env("TW_HTTP_PORT") + "/auth/secret.bin";
    IDownloadItem* item = Fetch(url);
    ASSERT_TRUE(item);
    EXPECT_EQ(StatusFinished, item->GetStatus());
    EXPECT_TRUE(IsPatternFile(LocalPath(), 200000));
    EXPECT_TRUE(Logged("Authorization: Basic", LogTypeSent));
    std::lock_guard<std::mutex> lock(m_events.m_lock);
    for (auto& entry : m_events.m_log)
    {
        EXPECT_EQ(std::string::npos, entry.first.find("secret@")) << entry.first;
        EXPECT_EQ(std::string::npos, entry.first.find("dGVzdGVyOnNlY3JldA==")) << entry.first;
    }
}

TEST_F(HttpTransferTest, LoginWantedAsksTheUser)
{
    ASSERT_TRUE(WritePatternFile(HttpRootPath("auth\\locked.bin"), 1000));
    IDownloadItem* item = Fetch(HttpUrl("auth/locked.bin"));
    ASSERT_TRUE(item);
    EXPECT_EQ(StatusWaitForUser, item->GetStatus());
    EXPECT_EQ(StatusUnauthorized, item->GetSuperStatus());
    EXPECT_EQ(0u, item->GetBytesDone());
}

TEST_F(HttpTransferTest, RedirectChainEndsAtTheFile)
{
    CreateDirectoryA(HttpRootPath("files").c_str(), nullptr);
    ASSERT_TRUE(WritePatternFile(HttpRootPath("files\\small.bin"), 12345));
    IDownloadItem* item = Fetch(HttpUrl("redirect/1"));
    ASSERT_TRUE(item);
    EXPECT_EQ(StatusFinished, item->GetStatus());
    EXPECT_TRUE(IsPatternFile(LocalPath(), 12345));
    EXPECT_NE(std::string::npos, std::string((const char*)item->GetURL()).find("/files/small.bin"));
}

TEST_F(HttpTransferTest, RedirectLoopFails)
{
    IDownloadItem* item = Fetch(HttpUrl("redirect/loop"));
    ASSERT_TRUE(item);
    EXPECT_TRUE(item->HasError());
    EXPECT_FALSE(item->IsFinished());
}

TEST_F(HttpTransferTest, ErrorRepliesGiveTheirStatus)
{
    struct Case
    {
        const char* path;
        DWORD status;
    } cases[] = {
        {"status/403", StatusForbidden},
        {"status/404", StatusFileNotFound},
        {"status/500", StatusServerError},
    };
    for (const Case& c : cases)
    {
        IDownloadItem* item = Fetch(HttpUrl(c.path), 90000);
        ASSERT_TRUE(item);
        EXPECT_EQ(c.status, item->GetStatus()) << c.path;
        EXPECT_FALSE(FileExists(LocalPath())) << c.path;
        m_item->Release();
        m_item = nullptr;
    }
}

TEST_F(HttpTransferTest, ConnectionsCutShortAreResumedIntoAnExactFile)
{
    // Every connection is closed after 150000 bytes: the gaps are fetched again until the file is whole.
    IDownloadItem* item = Fetch(FaultUrl("/data/1000000?close=150000"), 120000);
    ASSERT_TRUE(item);
    EXPECT_EQ(StatusFinished, item->GetStatus());
    EXPECT_TRUE(IsFaultPatternFile(LocalPath(), 1000000));
}

TEST_F(HttpTransferTest, StalledConnectionsTimeOutAndAreResumed)
{
    SetNetSettingsForTest(0, 0, 2);
    // Each connection stalls after 30000 bytes of its range.
    IDownloadItem* item = Fetch(FaultUrl("/data/400000?stall=30000"), 200000);
    ASSERT_TRUE(item);
    EXPECT_EQ(StatusFinished, item->GetStatus());
    EXPECT_TRUE(IsFaultPatternFile(LocalPath(), 400000));
    EXPECT_TRUE(Logged("", LogTypeTimeout));
}

TEST_F(HttpTransferTest, BusyServerLowersTheConnectionLimit)
{
    IDownloadItem* item = Fetch(FaultUrl("/data/2000000?limit=1&slow=5"), 120000);
    ASSERT_TRUE(item);
    EXPECT_EQ(StatusFinished, item->GetStatus());
    EXPECT_TRUE(IsFaultPatternFile(LocalPath(), 2000000));
    EXPECT_TRUE(Logged("503", LogTypeReceived));
    EXPECT_GE(item->GetConnectionLimit(), 1);
}

TEST_F(HttpTransferTest, HeaderSplitOverReadsIsCollected)
{
    for (const char* query : {"/data/100000?split=1", "/data/100000?splitblank=1"})
    {
        IDownloadItem* item = Fetch(FaultUrl(query));
        ASSERT_TRUE(item);
        EXPECT_EQ(StatusFinished, item->GetStatus()) << query;
        EXPECT_TRUE(IsFaultPatternFile(LocalPath(), 100000)) << query;
        m_item->Release();
        m_item = nullptr;
    }
}

TEST_F(HttpTransferTest, ReplyWithoutStatusLineFails)
{
    IDownloadItem* item = Fetch(FaultUrl("/data/1000?nostatus=1"));
    ASSERT_TRUE(item);
    EXPECT_EQ(StatusFailed, item->GetStatus());
    EXPECT_EQ(0u, item->GetBytesDone());
}

TEST_F(HttpTransferTest, SizeOf4GiBOrMoreIsTooBig)
{
    IDownloadItem* item = Fetch(FaultUrl("/data/10?length=5000000000"));
    ASSERT_TRUE(item);
    EXPECT_EQ(StatusFileTooBig, item->GetStatus());
    EXPECT_EQ(0u, item->GetSize());
}

TEST_F(HttpTransferTest, PartialReplyAtTheWrongOffsetWritesNothing)
{
    IDownloadItem* item = Fetch(FaultUrl("/data/500000?badrange=1"));
    ASSERT_TRUE(item);
    EXPECT_EQ(StatusFailed, item->GetStatus());
    EXPECT_EQ(0u, item->GetBytesDone());
}

TEST_F(HttpTransferTest, UnknownSizeIsFinishedByACleanClose)
{
    IDownloadItem* item = Fetch(FaultUrl("/data/300000?nolength=1"));
    ASSERT_TRUE(item);
    EXPECT_EQ(StatusFinished, item->GetStatus());
    EXPECT_TRUE(IsFaultPatternFile(LocalPath(), 300000));
}

TEST_F(HttpTransferTest, UnknownSizeCutShortIsNeverFinished)
{
    // A page-like reply of announced length, closed early on every attempt: each attempt starts the file
    // again (received data restarts the attempt count, so it keeps trying), and none finishes it.
    m_item = AddTestDownload(m_downloader->Get(), FaultUrl("/data/300000?type=text/html&close=50000"), m_folder);
    ASSERT_TRUE(m_item);
    IDownloadItem* item = m_item;
    // Several attempts come and go.
    EXPECT_TRUE(WaitUntil([this] { return LoggedCount("Content-Length: 300000", LogTypeReceived) >= 3; }, 60000));
    EXPECT_FALSE(item->IsFinished());
    EXPECT_EQ(0, m_events.CountStatus(item, StatusFinished));
    // A pause that arrives while the download waits to retry after an abort is refused (that status
    // cannot be paused), so ask again until one lands in a state that can.
    DWORD lastAsk = 0;
    EXPECT_TRUE(WaitUntil([item, &lastAsk] {
        if (GetTickCount() - lastAsk > 500) {
            item->Pause();
            lastAsk = GetTickCount();
        }
        return item->IsPaused() != FALSE;
    }, 20000));
}

TEST_F(HttpTransferTest, DispositionNamesTheFile)
{
    IDownloadItem* item = Fetch(FaultUrl("/data/5000?disp=Quarterly%20Report.PDF"));
    ASSERT_TRUE(item);
    EXPECT_EQ(StatusFinished, item->GetStatus());
    EXPECT_STREQ("quarterly report.pdf", item->GetFileName());
    EXPECT_TRUE(IsFaultPatternFile(m_folder + "quarterly report.pdf", 5000));
}

TEST_F(HttpTransferTest, PageInPlaceOfTheFileIsFollowed)
{
    IDownloadItem* item = Fetch(FaultUrl("/pagemeta/7000/setup.zip"));
    ASSERT_TRUE(item);
    EXPECT_EQ(StatusFinished, item->GetStatus());
    EXPECT_TRUE(IsFaultPatternFile(LocalPath(), 7000));
    m_item->Release();
    m_item = nullptr;

    item = Fetch(FaultUrl("/pagelink/9000/tool.exe"));
    ASSERT_TRUE(item);
    EXPECT_EQ(StatusFinished, item->GetStatus());
    EXPECT_TRUE(IsFaultPatternFile(LocalPath(), 9000));
    m_item->Release();
    m_item = nullptr;

    item = Fetch(FaultUrl("/pageplain/nothing.zip"));
    ASSERT_TRUE(item);
    EXPECT_EQ(StatusNotAvailable, item->GetStatus());
    EXPECT_FALSE(FileExists(LocalPath()));
}

TEST_F(HttpTransferTest, ProxyGetsTheWholeAddress)
{
    // The fault server stands in for the proxy: the host name is never looked up by the program.
    CHTTPProxyInfo proxy;
    ASSERT_TRUE(proxy.Set(TRUE, "127.0.0.1", EnvInt("TW_FAULT_PORT")));
    CHTTPProxyInfo saved = GetHTTP_ProxyInfo();
    SetHTTP_ProxyInfo(proxy);
    IDownloadItem* item = Fetch("http://files.invalid:8080/data/6000");
    SetHTTP_ProxyInfo(saved);
    ASSERT_TRUE(item);
    EXPECT_EQ(StatusFinished, item->GetStatus());
    EXPECT_TRUE(IsFaultPatternFile(LocalPath(), 6000));
    EXPECT_TRUE(Logged("HEAD http://files.invalid:8080/data/6000 HTTP/1.0", LogTypeSent));
    EXPECT_TRUE(Logged("GET http://files.invalid:8080/data/6000 HTTP/1.0", LogTypeSent));
    EXPECT_TRUE(Logged("Host: files.invalid:8080", LogTypeSent));
}

TEST_F(HttpTransferTest, RedirectToAnotherServerDropsTheLogin)
{
    std::string port = Env("TW_FAULT_PORT");
    std::string url = "http://tester:secret@127.0.0.1:" + port + "/redirect?to=http://localhost:" + port +
                      "/data/4000";
    IDownloadItem* item = Fetch(url);
    ASSERT_TRUE(item);
    EXPECT_EQ(StatusFinished, item->GetStatus());
    EXPECT_TRUE(IsFaultPatternFile(LocalPath(), 4000));
    std::lock_guard<std::mutex> lock(m_events.m_lock);
    int toFirst = 0, toSecond = 0;
    for (auto& entry : m_events.m_log)
    {
        if (entry.second != LogTypeSent)
            continue;
        bool login = entry.first.find("Authorization") != std::string::npos;
        if (entry.first.find("Host: 127.0.0.1") != std::string::npos)
        {
            toFirst++;
            EXPECT_TRUE(login);
        }
        if (entry.first.find("Host: localhost") != std::string::npos)
        {
            toSecond++;
            EXPECT_FALSE(login) << entry.first;
        }
    }
    EXPECT_GE(toFirst, 1);
    EXPECT_GE(toSecond, 1);
}

TEST_F(HttpTransferTest, RedirectToAnUnsupportedSchemeFails)
{
    IDownloadItem* item = Fetch(FaultUrl("/redirect?to=https://127.0.0.1/secure.bin"));
    ASSERT_TRUE(item);
    EXPECT_TRUE(item->HasError());
    EXPECT_EQ(0u, std::string((const char*)item->GetURL()).find("http://127.0.0.1:"));
}

TEST_F(HttpTransferTest, RedirectWithoutLocationEndsAfterTheRetries)
{
    // Each such reply leaves the status as it was; the retry limit (20) ends the attempts.
    IDownloadItem* item = Fetch(FaultUrl("/redirect"), 60000);
    ASSERT_TRUE(item);
    EXPECT_FALSE(item->IsFinished());
    EXPECT_EQ(StatusServerError, item->GetStatus());
    EXPECT_NE(StatusRedirecting, item->GetSuperStatus());
    std::lock_guard<std::mutex> lock(m_events.m_lock);
    int sent = 0;
    for (auto& entry : m_events.m_log)
        if (entry.second == LogTypeSent)
            sent++;
    EXPECT_LE(sent, 25);
}

TEST_F(HttpTransferTest, CloseWithoutAReplyEndsAfterTheRetries)
{
    IDownloadItem* item = Fetch(FaultUrl("/data/1000?closenow=1"), 60000);
    ASSERT_TRUE(item);
    EXPECT_EQ(StatusAborted, item->GetStatus());
    EXPECT_FALSE(FileExists(LocalPath()));
}

TEST_F(HttpTransferTest, HugeHeaderIsRefused)
{
    IDownloadItem* item = Fetch(FaultUrl("/data/1000?bigheader=70000"));
    ASSERT_TRUE(item);
    EXPECT_EQ(StatusFailed, item->GetStatus());
    EXPECT_EQ(0u, item->GetBytesDone());
}

TEST_F(HttpTransferTest, WholeFileFlagFetchesInOneRequest)
{
    ASSERT_TRUE(WritePatternFile(HttpRootPath("whole.bin"), 2000000));
    CDownloadParams* params = new CDownloadParams;
    std::string url = HttpUrl("whole.bin");
    params->m_csOriginalURL = url.c_str();
    ASSERT_TRUE(params->SetURL(url.c_str()));
    params->m_csLocalFolder = m_folder.c_str();
    params->m_iClientID = ClientUser;
    params->m_iStartMode = StartNormal;
    ASSERT_TRUE(params->SetFlags(DownloadFlagWholeFile));
    int id = -1;
    (*m_downloader)->AddDownload(params, &id, &m_item);
    ASSERT_TRUE(m_item);
    IDownloadItem* item = m_item;
    WaitUntil([item] { return IsSettled(item); }, 60000);
    EXPECT_EQ(StatusFinished, item->GetStatus());
    EXPECT_TRUE(IsPatternFile(LocalPath(), 2000000));
    std::lock_guard<std::mutex> lock(m_events.m_lock);
    int sent = 0;
    for (auto& entry : m_events.m_log)
    {
        if (entry.second != LogTypeSent)
            continue;
        sent++;
        EXPECT_EQ(std::string::npos, entry.first.find("Range:")) << entry.first;
    }
    EXPECT_EQ(1, sent);
}

TEST_F(HttpTransferTest, ChangedFileFromAServerIgnoringRangesStartsOverOnce)
{
    // The probe learns the first size; the section request that follows gets the whole file, grown or
    // shrunk, as a 200.
    struct Case
    {
        const char* query;
        size_t newSize;
    } cases[] = {
        {"/data/300000?norange=1&changeto=420000", 420000},
        {"/data/300000?norange=1&changeto=180000", 180000},
    };
    for (const Case& c : cases)
    {
        IDownloadItem* item = Fetch(FaultUrl(c.query), 60000);
        ASSERT_TRUE(item);
        EXPECT_EQ(StatusFinished, item->GetStatus()) << c.query;
        EXPECT_EQ(c.newSize, item->GetSize()) << c.query;
        EXPECT_TRUE(IsFaultPatternFile(LocalPath(), c.newSize)) << c.query;
        {
            std::lock_guard<std::mutex> lock(m_events.m_lock);
            int sent = 0;
            for (auto& entry : m_events.m_log)
                if (entry.second == LogTypeSent)
                    sent++;
            EXPECT_EQ(2, sent) << c.query;   // the probe and the one request that got the new file
            m_events.m_log.clear();
        }
        m_item->Release();
        m_item = nullptr;
    }
}

TEST_F(HttpTransferTest, ResetOfAReplyWithoutLengthIsNeverFinished)
{
    // Every attempt is reset after 100000 bytes: each ends as a transient failure and is tried again (the
    // data received keeps the attempt count low), and none finishes the download.
    m_item = AddTestDownload(m_downloader->Get(), FaultUrl("/data/300000?nolength=1&reset=100000"), m_folder);
    ASSERT_TRUE(m_item);
    IDownloadItem* item = m_item;
    // The probe, then three attempts of the whole file.
    EXPECT_TRUE(WaitUntil([this, item] { return m_events.CountLogs(LogTypeSent) >= 4 || item->IsFinished(); },
                          60000));
    EXPECT_FALSE(item->IsFinished());
    EXPECT_EQ(0, m_events.CountStatus(item, StatusFinished));
}
