// FTP downloads of whole files with the real downloader and socket engine against pyftpdlib: sections in
// passive and active mode, resuming from the list file, logins with and without a password, refusals
// (530, 421, 550), the size from the transfer reply, and an ftp URL fetched through the HTTP proxy.
#include <gtest/gtest.h>

#include <winsock2.h>
#include <windows.h>

#include <algorithm>
#include <string>

#include "engine/downloader/DownloaderTestSupport.h"
#include "core/ProxyInfo.h"
#include "core/TrafficMode.h"
#include "engine/DownloadItem.h"
#include "engine/DownloadParams.h"
#include "engine/FtpLoggedInHosts.h"

namespace
{

// Runs whole FTP downloads against local test servers whose ports, root folder and proxy log come
// from environment variables. A test writes a pattern file into the server's root, sets the
// process-wide proxy and traffic settings, starts a downloader on a scratch list file and polls
// the item until Ended says it has come to rest. It then checks the status, the bytes on disk and
// often the commands and replies that a CEventRecorder has logged. Recorders are unregistered and
// items released before the test returns.
const unsigned long long kBigSize = 64ull * 1024 * 1024 + 12345;

// Gives the place where the server finds a file, as a Windows path. Subfolders in the name
// therefore need backslashes, while FtpUrl takes forward slashes.
std::string FtpRootPath(const std::string& name)
{
    return Env("TW_FTP_ROOT_WIN") + "\\" + name;
}

std::string FtpUrl(const std::string& path, const char* portVariable = "TW_FTP_PORT", const std::string& login = "")
{
    return "ftp://" + login + "127.0.0.1:" + Env(portVariable) + "/" + path;
}

// Creates the 64 MB file once per process, since several tests share it and writing it takes time.
// It returns void because ASSERT_TRUE demands that, and a failed assertion leaves this function,
// not its caller.
void EnsureBigFile()
{
    static bool made = false;
    if (made)
        return;
    made = true;
    ASSERT_TRUE(WritePatternFile(FtpRootPath("big.bin"), kBigSize));
}

// Passive or active data connections, no proxy.
void UseDirectFtp(bool passive)
{
    CFTPProxyInfo ftp;
    ftp.Set("", 0, FTPProxyNone, passive ? TRUE : FALSE, "", "");
    SetFTP_ProxyInfo(ftp);
    // The HTTP proxy is reset as well, because a test may have routed FTP through it and the
    // setting outlives the test.
    SetHTTP_ProxyInfo(CHTTPProxyInfo());
}

// Sets how many sections a download may use and the speed quota in bytes per second. 2147483647,
// the largest signed 32-bit number, is in practice no limit.
void UseTraffic(DWORD sections, DWORD quota)
{
    // The record is filled before the mode is selected, so the mode takes effect with the new
    // numbers.
    SetModeRecord(TrafficFast, 3, sections, quota);
    SetTrafficMode(TrafficFast);
}

// Tells when polling can stop, whether the outcome is good or bad. Waiting for the user and being
// temporarily unavailable count too, so that a wrong outcome shows up at once and not after the
// full timeout; callers then assert the outcome they expect.
bool Ended(IDownloadItem* item)
{
    return item->IsFinished() || item->HasError() || item->GetStatus() == StatusWaitForUser ||
           item->GetStatus() == StatusTemporarilyUnavailable;
}

// Log entries of one type whose text begins with the given text.
int CountLog(CEventRecorder& recorder, int type, const std::string& prefix)
{
    // The downloader's threads add entries while the test reads, so the list is walked under the
    // recorder's lock.
    std::lock_guard<std::mutex> lock(recorder.m_lock);
    int n = 0;
    for (auto& entry : recorder.m_log)
        if (entry.second == type && entry.first.compare(0, prefix.size(), prefix) == 0)
            ++n;
    return n;
}

// Searches entries of all types at any position, which suits proving that a password appears
// nowhere in the log.
bool LogContains(CEventRecorder& recorder, const std::string& text)
{
    std::lock_guard<std::mutex> lock(recorder.m_lock);
    for (auto& entry : recorder.m_log)
        if (entry.first.find(text) != std::string::npos)
            return true;
    return false;
}

// A control connection of the test's own to a server (for filling its per-address limit).
SOCKET ConnectRaw(int port)
{
    SOCKET s = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address = {};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    address.sin_port = htons((u_short)port);
    if (connect(s, (sockaddr*)&address, sizeof address) != 0) {
        closesocket(s);
        return INVALID_SOCKET;
    }
    // Limits the wait for the banner to five seconds, so that a silent server cannot hang the
    // test.
    DWORD timeout = 5000;
    setsockopt(s, SOL_SOCKET, SO_RCVTIMEO, (const char*)&timeout, sizeof timeout);
    char banner[512];
    // Waiting for the greeting makes sure the server has taken up the connection before the caller
    // relies on its slot being occupied. The text itself is not used.
    recv(s, banner, sizeof banner, 0);
    return s;
}

// Starts each test from the same settings: active data connections, no proxy, five sections and no
// real speed limit. They belong to the process, not to a downloader, so a test that changes them
// would otherwise affect the next one.
class FtpTransfer : public ::testing::Test
{
protected:
    void SetUp() override
    {
        UseDirectFtp(false);
        UseTraffic(5, 2147483647);
    }
    void TearDown() override { UseDirectFtp(false); }
};

// Shared body of the passive and active tests. It downloads the big file at limited speed, then
// checks from the log that several connections worked with the wanted kind of data connection and
// none with the other.
void DownloadBigFileInSections(bool passive, const char* folderName)
{
    EnsureBigFile();
    UseDirectFtp(passive);
    // 32 MB/s: two seconds or more, so that the sections are open side by side long before the end even on
    // a busy machine.
    UseTraffic(5, 32 * 1024 * 1024);
    std::string folder = ScratchFolder(folderName);
    CTestDownloader downloader(folder + "list.twl");
    ASSERT_TRUE(downloader.IsStarted());
    CEventRecorder recorder;
    // Registered before the download is added, so that the first commands are in the log too.
    downloader->Advise(&recorder);
    IDownloadItem* item = AddTestDownload(downloader.Get(), FtpUrl("big.bin"), folder);
    ASSERT_NE(nullptr, item);
    int mostConnections = 0;
    bool ended = WaitUntil([&] {
        // The count is sampled at every poll, because the connections are gone again once the item
        // has finished.
        mostConnections = std::max(mostConnections, item->GetConnectionCount());
        return Ended(item);
    }, 300000);
    ASSERT_TRUE(ended);
    ASSERT_TRUE(item->IsFinished()) << FormatDownloadStatus(item).GetString();
    // Five sections are allowed, but three are enough here, since polling may miss the moment with
    // the most connections.
    EXPECT_GE(mostConnections, 3);
    EXPECT_TRUE(IsPatternFile(folder + "big.bin", kBigSize));
    // This server announces no size with its transfer reply: the size came from SIZE.
    EXPECT_EQ(1, CountLog(recorder, LogTypeSent, "SIZE /big.bin"));
    // PASV has no argument while PORT is followed by one, hence the blank in its prefix. Each
    // section needs a data connection of its own.
    EXPECT_GE(CountLog(recorder, LogTypeSent, passive ? "PASV" : "PORT "), 3);
    EXPECT_EQ(0, CountLog(recorder, LogTypeSent, passive ? "PORT " : "PASV"));
    EXPECT_GE(CountLog(recorder, LogTypeSent, "REST 0"), 1);
    // The log shows asterisks in place of the password, even for an anonymous login.
    EXPECT_GE(CountLog(recorder, LogTypeSent, "PASS ********"), 3);
    EXPECT_TRUE(LogContains(recorder, "USER anonymous"));
    EXPECT_EQ(0, CountLog(recorder, LogTypeTimeout, ""));
    // Every connection has left the logged-in host list once the download has dropped them.
    EXPECT_TRUE(WaitUntil([&] { return item->GetConnectionCount() == 0; }, 20000));
    EXPECT_EQ(0, GetLoggedInCount());
    // The recorder was declared after the downloader and is destroyed before it, so it must be
    // unregistered here or the downloader could still call into a dead object.
    downloader->Unadvise(&recorder);
    item->Release();
}

} // namespace

TEST_F(FtpTransfer, LargeFileInSectionsOverPassiveDataConnections)
{
    DownloadBigFileInSections(true, "big-passive");
}

TEST_F(FtpTransfer, LargeFileInSectionsOverActiveDataConnections)
{
    DownloadBigFileInSections(false, "big-active");
}

TEST_F(FtpTransfer, ResumesFromTheListFileWithoutFetchingWrittenRangesAgain)
{
    EnsureBigFile();
    // At 8 MB/s the file needs about eight seconds, which leaves time to stop it in the middle.
    UseTraffic(5, 8 * 1024 * 1024);
    std::string folder = ScratchFolder("resume");
    std::string listPath = folder + "list.twl";
    DWORD doneAtStop = 0;
    {
        CTestDownloader first(listPath);
        ASSERT_TRUE(first.IsStarted());
        IDownloadItem* item = AddTestDownload(first.Get(), FtpUrl("big.bin"), folder);
        ASSERT_NE(nullptr, item);
        // Waits for more than 22373736 bytes, a third of the file, so that there is a real amount
        // to resume. Ended cuts the wait short if the download fails.
        ASSERT_TRUE(WaitUntil([&] { return item->GetBytesDone() > kBigSize / 3 || Ended(item); }, 120000));
        ASSERT_FALSE(item->IsFinished());
        ASSERT_FALSE(item->HasError()) << FormatDownloadStatus(item).GetString();
        first.Stop();   // saves the list
        // Read after Stop, when no more bytes arrive. The test's own reference keeps the item
        // usable.
        doneAtStop = item->GetBytesDone();
        item->Release();
    }
    ASSERT_LT(doneAtStop, kBigSize);
    EXPECT_EQ(0, GetLoggedInCount());

    UseTraffic(5, 2147483647);
    // Heard from the first load on: the resumed sections may start before the constructor returns.
    CEventRecorder recorder;
    // Declared after the recorder, so the recorder outlives the downloader that reports to it.
    CTestDownloader second(listPath, &recorder);
    ASSERT_TRUE(second.IsStarted());
    ASSERT_EQ(1, second->GetCount());
    IDownloadItem* item = nullptr;
    ASSERT_TRUE(second->GetAt(0, &item));
    // Up to a tenth of the bytes may be missing from the loaded record; more would mean that the
    // list did not keep the ranges.
    EXPECT_GE(item->GetBytesDone(), doneAtStop * 9 / 10);
    ASSERT_TRUE(WaitUntil([&] { return Ended(item); }, 300000));
    ASSERT_TRUE(item->IsFinished()) << FormatDownloadStatus(item).GetString();
    EXPECT_TRUE(IsPatternFile(folder + "big.bin", kBigSize));
    // The restart offsets were those of the missing ranges, and only they came again. An FTP section has no
    // end the server knows of: its data connection brings some bytes past the section's end before the
    // client closes it (up to a read per section end, and sections split as others finish). Fetching the
    // written ranges again would bring all of them once more.
    EXPECT_GE(CountLog(recorder, LogTypeSent, "REST "), 2);
    // The bound is the missing bytes plus half of the written ones. With 24000000 written,
    // 43121209 are missing and the bound is 55121209, while fetching the whole file again would
    // bring 67121209.
    EXPECT_LT(recorder.m_traffic.load(), (kBigSize - doneAtStop) + doneAtStop / 2)
        << "missing " << (kBigSize - doneAtStop) << ", written before the stop " << doneAtStop;
    second->Unadvise(&recorder);
    item->Release();
}

TEST_F(FtpTransfer, SizeFromTheTransferReplyAndTooManyConnectionsLowerTheLimit)
{
    // This server allows two connections per address (421 beyond) and announces "(N bytes)" with 150.
    const unsigned long long size = 24ull * 1024 * 1024 + 77;
    ASSERT_TRUE(WritePatternFile(FtpRootPath("limited.bin"), size));
    // Four sections are wanted where the server allows two connections, and at 12 MB/s the
    // transfer takes about two seconds, long enough for the surplus connections to be refused
    // while others are running.
    UseTraffic(4, 12 * 1024 * 1024);
    std::string folder = ScratchFolder("limited");
    CTestDownloader downloader(folder + "list.twl");
    CEventRecorder recorder;
    downloader->Advise(&recorder);
    IDownloadItem* item = AddTestDownload(downloader.Get(), FtpUrl("limited.bin", "TW_FTP_LIMITED_PORT"), folder);
    ASSERT_NE(nullptr, item);
    ASSERT_TRUE(WaitUntil([&] { return Ended(item); }, 300000));
    ASSERT_TRUE(item->IsFinished()) << FormatDownloadStatus(item).GetString();
    EXPECT_TRUE(IsPatternFile(folder + "limited.bin", size));
    // The size came with the 150 reply, so no SIZE command was needed.
    EXPECT_EQ(0, CountLog(recorder, LogTypeSent, "SIZE"));
    EXPECT_GE(CountLog(recorder, LogTypeReceived, "421"), 1);
    // The refusals must lower the item's limit below the four asked for, but never to zero, which
    // would leave it no connection to finish with.
    EXPECT_LT(item->GetConnectionLimit(), 4);
    EXPECT_GE(item->GetConnectionLimit(), 1);
    downloader->Unadvise(&recorder);
    item->Release();
}

TEST_F(FtpTransfer, LoginAcceptedStraightAfterUserSendsNoPassword)
{
    ASSERT_TRUE(WritePatternFile(FtpRootPath("quick.bin"), 200000));
    std::string folder = ScratchFolder("quick");
    CTestDownloader downloader(folder + "list.twl");
    CEventRecorder recorder;
    downloader->Advise(&recorder);
    // The login has a name and no password. The server accepts it right after USER, and the client
    // must then go on without PASS.
    IDownloadItem* item = AddTestDownload(downloader.Get(), FtpUrl("quick.bin", "TW_FTP_PORT", "quick@"), folder);
    ASSERT_NE(nullptr, item);
    ASSERT_TRUE(WaitUntil([&] { return Ended(item); }, 60000));
    ASSERT_TRUE(item->IsFinished()) << FormatDownloadStatus(item).GetString();
    EXPECT_TRUE(IsPatternFile(folder + "quick.bin", 200000));
    EXPECT_GE(CountLog(recorder, LogTypeSent, "USER quick"), 1);
    // A masked password would still be logged with this prefix, so zero means that the command was
    // not sent at all.
    EXPECT_EQ(0, CountLog(recorder, LogTypeSent, "PASS"));
    EXPECT_GE(CountLog(recorder, LogTypeSent, "TYPE I"), 1);
    downloader->Unadvise(&recorder);
    item->Release();
}

TEST_F(FtpTransfer, NamedLoginFetchesTheFileAndNeverLogsThePassword)
{
    ASSERT_TRUE(WritePatternFile(FtpRootPath("named.bin"), 300001));
    UseDirectFtp(true);
    std::string folder = ScratchFolder("named");
    CTestDownloader downloader(folder + "list.twl");
    CEventRecorder recorder;
    downloader->Advise(&recorder);
    IDownloadItem* item = AddTestDownload(downloader.Get(), FtpUrl("named.bin", "TW_FTP_PORT", "tester:secret@"), folder);
    ASSERT_NE(nullptr, item);
    ASSERT_TRUE(WaitUntil([&] { return Ended(item); }, 60000));
    ASSERT_TRUE(item->IsFinished()) << FormatDownloadStatus(item).GetString();
    EXPECT_TRUE(IsPatternFile(folder + "named.bin", 300001));
    EXPECT_GE(CountLog(recorder, LogTypeSent, "USER tester"), 1);
    // Searches the whole log, not just the PASS lines, since the URL given to the download also
    // contains the password.
    EXPECT_FALSE(LogContains(recorder, "secret"));
    downloader->Unadvise(&recorder);
    item->Release();
}

TEST_F(FtpTransfer, RefusedLoginOnTheOnlyConnectionAsksForALogin)
{
    ASSERT_TRUE(WritePatternFile(FtpRootPath("refused.bin"), 1000));
    std::string folder = ScratchFolder("refused");
    CTestDownloader downloader(folder + "list.twl");
    CEventRecorder recorder;
    downloader->Advise(&recorder);
    IDownloadItem* item =
        AddTestDownload(downloader.Get(), FtpUrl("refused.bin", "TW_FTP_PORT", "tester:wrongword@"), folder);
    ASSERT_NE(nullptr, item);
    ASSERT_TRUE(WaitUntil([&] { return Ended(item); }, 60000));
    // No other connection to this host is logged in, so a 530 can only be put down to the login
    // itself and the user is asked for another. The file exists on the server, so nothing else
    // stands in the way.
    EXPECT_EQ((DWORD)StatusWaitForUser, item->GetStatus()) << FormatDownloadStatus(item).GetString();
    EXPECT_EQ((DWORD)StatusUnauthorized, item->GetSuperStatus());
    EXPECT_GE(CountLog(recorder, LogTypeReceived, "530"), 1);
    EXPECT_FALSE(LogContains(recorder, "wrongword"));
    downloader->Unadvise(&recorder);
    item->Release();
}

TEST_F(FtpTransfer, RefusedLoginWhileAnotherConnectionIsLoggedInMeansBusy)
{
    EnsureBigFile();
    // One section at 1 MB/s keeps the first download busy for about 64 seconds, so it stays logged
    // in while the second one is refused.
    UseTraffic(1, 1024 * 1024);
    std::string folder = ScratchFolder("busy");
    CTestDownloader downloader(folder + "list.twl");
    IDownloadItem* running = AddTestDownload(downloader.Get(), FtpUrl("big.bin"), folder);
    ASSERT_NE(nullptr, running);
    // Received bytes alone are not enough: the host must also be in the logged-in list, because
    // the second download's 530 is judged by that list.
    ASSERT_TRUE(WaitUntil([&] { return (running->GetBytesDone() > 0 && IsLoggedIn("127.0.0.1") != FALSE) || Ended(running); }, 30000));
    ASSERT_FALSE(Ended(running)) << FormatDownloadStatus(running).GetString();
    // Uses a folder of its own, since both downloads save a file called big.bin.
    IDownloadItem* refused = AddTestDownload(downloader.Get(), FtpUrl("big.bin", "TW_FTP_PORT", "tester:wrongword@"),
                                             ScratchFolder("busy2"), StartNormal, PriorityHighest);
    ASSERT_NE(nullptr, refused);
    ASSERT_TRUE(WaitUntil([&] { return Ended(refused); }, 60000));
    // The same 530 as in the test before, but with a login to this host already open it is taken
    // as a full server, so the user is not asked.
    EXPECT_EQ((DWORD)StatusTemporarilyUnavailable, refused->GetStatus()) << FormatDownloadStatus(refused).GetString();
    refused->Release();
    running->Release();
}

TEST_F(FtpTransfer, TooManyConnectionsOnTheOnlyConnectionIsTemporary)
{
    ASSERT_TRUE(WritePatternFile(FtpRootPath("busy.bin"), 1000));
    int port = EnvInt("TW_FTP_LIMITED_PORT");
    // Two raw connections use up the server's limit per address, so the download's single
    // connection meets a 421.
    SOCKET held[2] = {ConnectRaw(port), ConnectRaw(port)};
    ASSERT_NE(INVALID_SOCKET, held[0]);
    ASSERT_NE(INVALID_SOCKET, held[1]);
    UseTraffic(1, 2147483647);
    std::string folder = ScratchFolder("toomany");
    CTestDownloader downloader(folder + "list.twl");
    CEventRecorder recorder;
    downloader->Advise(&recorder);
    IDownloadItem* item = AddTestDownload(downloader.Get(), FtpUrl("busy.bin", "TW_FTP_LIMITED_PORT"), folder);
    ASSERT_NE(nullptr, item);
    ASSERT_TRUE(WaitUntil([&] { return Ended(item); }, 60000));
    EXPECT_EQ((DWORD)StatusTemporarilyUnavailable, item->GetStatus()) << FormatDownloadStatus(item).GetString();
    EXPECT_GE(CountLog(recorder, LogTypeReceived, "421"), 1);
    downloader->Unadvise(&recorder);
    item->Release();
    // Closed only now, because the slots must stay occupied until the download has ended.
    closesocket(held[0]);
    closesocket(held[1]);
}

TEST_F(FtpTransfer, MissingFileIsNotAvailable)
{
    std::string folder = ScratchFolder("missing");
    CTestDownloader downloader(folder + "list.twl");
    IDownloadItem* item = AddTestDownload(downloader.Get(), FtpUrl("no-such-file.bin"), folder);
    ASSERT_NE(nullptr, item);
    ASSERT_TRUE(WaitUntil([&] { return Ended(item); }, 60000));
    EXPECT_EQ((DWORD)StatusNotAvailable, item->GetStatus()) << FormatDownloadStatus(item).GetString();
    item->Release();
}

TEST_F(FtpTransfer, FtpUrlThroughTheHttpProxyWhenTheFtpProxyModeSaysSo)
{
    const unsigned long long size = 500000;
    ASSERT_TRUE(WritePatternFile(FtpRootPath("via proxy.bin"), size));
    CHTTPProxyInfo http;
    // Both settings are needed: this one names the proxy, and the FTP mode below sends ftp URLs
    // through it.
    ASSERT_TRUE(http.Set(TRUE, "127.0.0.1", EnvInt("TW_FTPPROXY_PORT")));
    SetHTTP_ProxyInfo(http);
    CFTPProxyInfo ftp;
    ftp.Set("", 0, FTPProxyViaHTTP, FALSE, "", "");
    SetFTP_ProxyInfo(ftp);
    UseTraffic(2, 2147483647);
    std::string folder = ScratchFolder("viaproxy");
    CTestDownloader downloader(folder + "list.twl");
    IDownloadItem* item = AddTestDownload(downloader.Get(), FtpUrl("via%20proxy.bin"), folder);
    ASSERT_NE(nullptr, item);
    ASSERT_TRUE(WaitUntil([&] { return Ended(item); }, 60000));
    ASSERT_TRUE(item->IsFinished()) << FormatDownloadStatus(item).GetString();
    // The saved name has a real blank although the URL carries %20.
    EXPECT_TRUE(IsPatternFile(folder + "via proxy.bin", size));
    // The proxy saw the ftp URL with its path encoded.
    std::string requests = ReadText(Env("TW_FTPPROXY_LOG_WIN"));
    std::string expected = "ftp://127.0.0.1:" + Env("TW_FTP_PORT") + "/via%20proxy.bin HTTP/1.0";
    // The proxy is asked with HEAD and with GET, both times with the full ftp URL and %20 left
    // encoded.
    EXPECT_NE(std::string::npos, requests.find("HEAD " + expected)) << requests;
    EXPECT_NE(std::string::npos, requests.find("GET " + expected)) << requests;
    item->Release();
}

TEST_F(FtpTransfer, ServerThatTellsNoSizeGivesOneWholeFileTransfer)
{
    const unsigned long long size = 3ull * 1024 * 1024 + 7;
    ASSERT_TRUE(WritePatternFile(FtpRootPath("nosize.bin"), size));
    UseDirectFtp(true);
    std::string folder = ScratchFolder("nosize");
    CTestDownloader downloader(folder + "list.twl");
    CEventRecorder recorder;
    downloader->Advise(&recorder);
    IDownloadItem* item = AddTestDownload(downloader.Get(), FtpUrl("nosize.bin", "TW_FTP_NOSIZE_PORT"), folder);
    ASSERT_NE(nullptr, item);
    int mostConnections = 0;
    ASSERT_TRUE(WaitUntil([&] {
        mostConnections = std::max(mostConnections, item->GetConnectionCount());
        return Ended(item);
    }, 60000));
    ASSERT_TRUE(item->IsFinished()) << FormatDownloadStatus(item).GetString();
    EXPECT_TRUE(IsPatternFile(folder + "nosize.bin", size));
    // Asked once, refused, then the file came in one transfer from its first byte: no loop of probes.
    EXPECT_EQ(1, CountLog(recorder, LogTypeSent, "SIZE"));
    // Both transfers begin at byte 0, so the second is not a resumed section. A third would mean
    // that the client keeps probing for a size it cannot get.
    EXPECT_EQ(2, CountLog(recorder, LogTypeSent, "RETR"));
    EXPECT_EQ(2, CountLog(recorder, LogTypeSent, "REST 0"));
    // Never more than the one connection (a short transfer may start and end between two looks).
    EXPECT_LE(mostConnections, 1);
    downloader->Unadvise(&recorder);
    item->Release();
}

TEST_F(FtpTransfer, FtpProxyServerTakesTheTargetInTheUserName)
{
    ASSERT_TRUE(WritePatternFile(FtpRootPath("proxied.bin"), 123457));
    // The test server stands in for the proxy: it logs in "NAME@HOST" as NAME.
    CFTPProxyInfo ftp;
    ASSERT_TRUE(ftp.Set("127.0.0.1", EnvInt("TW_FTP_PORT"), FTPProxyServer, TRUE, "", ""));
    SetFTP_ProxyInfo(ftp);
    std::string folder = ScratchFolder("ftpproxy");
    CTestDownloader downloader(folder + "list.twl");
    CEventRecorder recorder;
    downloader->Advise(&recorder);
    // Names under .invalid never resolve, so the download can succeed only if the client connects
    // to the proxy and leaves the target host to the USER command.
    IDownloadItem* item = AddTestDownload(downloader.Get(), "ftp://files.example.invalid/proxied.bin", folder);
    ASSERT_NE(nullptr, item);
    ASSERT_TRUE(WaitUntil([&] { return Ended(item); }, 60000));
    ASSERT_TRUE(item->IsFinished()) << FormatDownloadStatus(item).GetString();
    EXPECT_TRUE(IsPatternFile(folder + "proxied.bin", 123457));
    EXPECT_GE(CountLog(recorder, LogTypeSent, "USER anonymous@files.example.invalid"), 1);
    downloader->Unadvise(&recorder);
    item->Release();
}

TEST_F(FtpTransfer, EmptyFileAndAPathWithBlanks)
{
    std::string root = Env("TW_FTP_ROOT_WIN");
    // The result is not checked, because the folder may remain from an earlier run; the write
    // below fails if it is really absent.
    CreateDirectoryA((root + "\\sub dir").c_str(), nullptr);
    ASSERT_TRUE(WritePatternFile(FtpRootPath("sub dir\\a b.bin"), 77777));
    ASSERT_TRUE(WriteText(FtpRootPath("empty.bin"), ""));
    std::string folder = ScratchFolder("special");
    CTestDownloader downloader(folder + "list.twl");
    CEventRecorder recorder;
    downloader->Advise(&recorder);
    IDownloadItem* blanks = AddTestDownload(downloader.Get(), FtpUrl("sub%20dir/a%20b.bin"), folder);
    IDownloadItem* empty = AddTestDownload(downloader.Get(), FtpUrl("empty.bin", "TW_FTP_LIMITED_PORT"), folder);
    // The empty file is fetched from two servers, one that announces sizes in its transfer reply
    // and one that does not. The second copy has the same name and so needs another folder.
    IDownloadItem* emptyNoSize = AddTestDownload(downloader.Get(), FtpUrl("empty.bin"), ScratchFolder("special2"));
    ASSERT_TRUE(blanks && empty && emptyNoSize);
    ASSERT_TRUE(WaitUntil([&] { return Ended(blanks) && Ended(empty) && Ended(emptyNoSize); }, 60000));
    EXPECT_TRUE(blanks->IsFinished()) << FormatDownloadStatus(blanks).GetString();
    EXPECT_TRUE(IsPatternFile(folder + "a b.bin", 77777));
    // The path goes to the server decoded, with blanks in place of %20.
    EXPECT_GE(CountLog(recorder, LogTypeSent, "RETR /sub dir/a b.bin"), 1);
    EXPECT_TRUE(empty->IsFinished()) << FormatDownloadStatus(empty).GetString();
    EXPECT_EQ(0, FileLength(folder + "empty.bin"));
    EXPECT_TRUE(emptyNoSize->IsFinished()) << FormatDownloadStatus(emptyNoSize).GetString();
    EXPECT_EQ(0, FileLength(ScratchFolder("special2") + "empty.bin"));
    downloader->Unadvise(&recorder);
    blanks->Release();
    empty->Release();
    emptyNoSize->Release();
}

TEST_F(FtpTransfer, EscapedNameAndPasswordAreDecodedOnceAlsoAfterARestart)
{
    // The server's file is really called "a%41.bin"; the password really is "p@ss:%41".
    ASSERT_TRUE(WritePatternFile(FtpRootPath("a%41.bin"), 123457));
    UseDirectFtp(true);
    std::string folder = ScratchFolder("escaped");
    std::string listPath = folder + "list.twl";
    // %25 is an escaped percent sign, so a%2541.bin decodes once to a%41.bin; a second pass would
    // turn that into aA.bin. The password contains '@' and ':' itself, so the login ends at the
    // last '@' and the name at the first ':'.
    std::string url = FtpUrl("a%2541.bin", "TW_FTP_PORT", "marks:p@ss:%2541@");
    {
        CTestDownloader downloader(listPath);
        CEventRecorder recorder;
        downloader->Advise(&recorder);
        IDownloadItem* item = AddTestDownload(downloader.Get(), url, folder);
        ASSERT_NE(nullptr, item);
        ASSERT_TRUE(WaitUntil([&] { return Ended(item); }, 60000));
        ASSERT_TRUE(item->IsFinished()) << FormatDownloadStatus(item).GetString();
        EXPECT_STREQ("a%41.bin", item->GetFileName());
        EXPECT_TRUE(IsPatternFile(folder + "a%41.bin", 123457));
        EXPECT_GE(CountLog(recorder, LogTypeSent, "RETR /a%41.bin"), 1);
        EXPECT_GE(CountLog(recorder, LogTypeSent, "USER marks"), 1);
        EXPECT_FALSE(LogContains(recorder, "p@ss"));
        // The item's URL can be shown to the user, so it must not carry the password either.
        EXPECT_EQ(std::string::npos, item->GetURL().Find("p@ss")) << item->GetURL().GetString();
        downloader->Unadvise(&recorder);
        item->Release();
        // Stopping saves the list, which has to be on disk before it is searched for the password.
        downloader.Stop();
    }
    EXPECT_EQ(std::string::npos, ReadText(listPath).find("p@ss")) << "a password in clear in the list file";
    // With the old file gone, the pattern check at the end can pass only on bytes fetched by the
    // second downloader.
    ASSERT_TRUE(DeleteFileA((folder + "a%41.bin").c_str()));

    // Loaded again and fetched from scratch: the same name and the same path on the server.
    CTestDownloader downloader(listPath);
    CEventRecorder recorder;
    downloader->Advise(&recorder);
    ASSERT_EQ(1, downloader->GetCount());
    IDownloadItem* item = nullptr;
    ASSERT_TRUE(downloader->GetAt(0, &item));
    // A name decoded again on loading would read aA.bin here, and the path on the server would
    // change with it.
    EXPECT_STREQ("a%41.bin", item->GetFileName());
    EXPECT_STREQ("/a%41.bin", item->GetObjectPath());
    item->Restart();
    // The loaded item counts as finished from the first run, so Ended alone could be true at once.
    // Requiring a RETR in the new recorder makes sure the restarted transfer is the one awaited.
    ASSERT_TRUE(WaitUntil([&] { return CountLog(recorder, LogTypeSent, "RETR ") > 0 && Ended(item); }, 60000));
    ASSERT_TRUE(item->IsFinished()) << FormatDownloadStatus(item).GetString();
    EXPECT_TRUE(IsPatternFile(folder + "a%41.bin", 123457));
    EXPECT_GE(CountLog(recorder, LogTypeSent, "RETR /a%41.bin"), 1);
    EXPECT_FALSE(LogContains(recorder, "p@ss"));
    downloader->Unadvise(&recorder);
    item->Release();
}
