// The FTP browser engine and its session against a real FTP server on 127.0.0.1, in passive and in active
// mode: listings, file operations and uploads checked on the server's disk, refusals, cancelling, lookup
// failures and a server that never answers.
#include <gtest/gtest.h>

#include <winsock2.h>
#include <windows.h>

#include <algorithm>
#include <string>

#include "core/LogTypes.h"
#include "ftpbrowser/FTPSession.h"
#include "ftpbrowser/support/FtpEngines.h"

namespace {

::testing::Environment* const g_sockets = ::testing::AddGlobalTestEnvironment(new CSocketEngineEnvironment);

// Tests queue commands, wait for their final status, then compare three records: the log of sent
// lines, the recorded listing and the server's disk. Each test gets its own engine and recorders
// from CFtpEngineTest, so command ids start at 1 and log counts start at nothing.
class FtpSessionTest : public CFtpEngineTest
{
protected:
    // A fresh folder on the server for this test; its path on the server ("/name").
    std::string ServerFolder(const std::string& name)
    {
        // The result is ignored: a folder left by an earlier run is kept together with its files.
        // Tests therefore use different names, and the parameterised ones add the mode to theirs.
        CreateDirectoryA(ServerPath("/" + name).c_str(), nullptr);
        return "/" + name;
    }

    // Returns the final status, or 1, the running status that Wait starts from, when ms runs out
    // first. The result text is filled in by the same status calls that Wait makes.
    int Run(CFTPCommand* command, CString* result = nullptr, DWORD ms = 30000)
    {
        int id = (*m_engine)->QueueCommand(command);
        EXPECT_GT(id, 0);
        return m_engine->Wait(id, ms, result);
    }

    // The command comes back unqueued, so a test can still change it before Run, as some do with
    // m_nPort.
    CFTPListCommand* List(const std::string& path, const char* user = "tester", const char* password = "secret")
    {
        CFTPListCommand* p = NewCommand<CFTPListCommand>(user, password, m_list, m_log);
        p->m_csPath = path.c_str();
        return p;
    }
};

class FtpSessionModeTest : public FtpSessionTest, public ::testing::WithParamInterface<bool>
{
protected:
    // The base SetUp switches passive mode on, so the parameter has to be applied after it; in the
    // other order the Active runs would be passive too.
    void SetUp() override
    {
        FtpSessionTest::SetUp();
        SetPassiveMode(GetParam());
    }
};

// Each TEST_P below runs twice, once per value, and the lambda gives the runs readable names in
// place of /0 and /1.
INSTANTIATE_TEST_SUITE_P(DataConnection, FtpSessionModeTest, ::testing::Values(true, false),
                         [](const ::testing::TestParamInfo<bool>& info) { return info.param ? "Passive" : "Active"; });

TEST_P(FtpSessionModeTest, ListsTwiceOnOneLogin)
{
    std::string folder = ServerFolder(GetParam() ? "list-pasv" : "list-port");
    ASSERT_TRUE(WriteWholeFile(ServerPath(folder + "/small.txt"), "hello"));
    // The double blank must survive the parsing of the listing line, and 70000 is more than 16
    // bits can hold, so a shortened size would show.
    ASSERT_TRUE(WriteWholeFile(ServerPath(folder + "/two  blanks.bin"), std::string(70000, 'z')));
    CreateDirectoryA(ServerPath(folder + "/inner").c_str(), nullptr);

    ASSERT_EQ(FTPStatusDone, Run(List(folder))) << m_log->Dump();
    ASSERT_EQ(FTPStatusDone, Run(List(folder))) << m_log->Dump();

    // Both listings arrived whole; the second ran on the first's login.
    EXPECT_EQ(1, m_log->Count("USER ", LogTypeSent)) << m_log->Dump();
    EXPECT_EQ(1, m_log->Count("PASS ", LogTypeSent));
    EXPECT_EQ(1, m_log->Count("TYPE I", LogTypeSent));
    EXPECT_EQ(2, m_log->Count("LIST " + folder, LogTypeSent));
    // Every listing needs its own data connection, hence two of these although USER, PASS and TYPE
    // went out once.
    EXPECT_EQ(2, m_log->Count(GetParam() ? "PASV" : "PORT ", LogTypeSent));
    EXPECT_EQ(0, m_log->Count("PASS secret")) << "the password must not be logged";
    EXPECT_EQ((std::vector<std::string>{"inner", "inner"}), m_list->Folders());
    std::vector<CListRecorder::File> files = m_list->Files();
    // The recorder is not emptied between the listings, so two files listed twice make four
    // entries. Sorted by name, 0 and 1 are small.txt, 2 and 3 are the other file, which is why the
    // checks below use 0 and 2.
    ASSERT_EQ(4u, files.size());
    std::sort(files.begin(), files.end(), [](auto& a, auto& b) { return a.name < b.name; });
    EXPECT_EQ("small.txt", files[0].name);
    EXPECT_EQ(5u, files[0].size);
    EXPECT_EQ("two  blanks.bin", files[2].name);
    EXPECT_EQ(70000u, files[2].size);
    EXPECT_GT(files[0].time, (time_t)0);
}

TEST_P(FtpSessionModeTest, FileOperationsChangeTheServersDisk)
{
    std::string folder = ServerFolder(GetParam() ? "ops-pasv" : "ops-port");
    ASSERT_TRUE(WriteWholeFile(ServerPath(folder + "/old name.txt"), "content"));

    auto* mkd = NewCommand<CFTPCreateFolderCommand>("tester", "secret", m_list, m_log);
    mkd->m_csParentPath = folder.c_str();   // the "/" is added
    mkd->m_csFolderName = "new folder";
    ASSERT_EQ(FTPStatusDone, Run(mkd)) << m_log->Dump();
    EXPECT_TRUE(IsFolder(ServerPath(folder + "/new folder")));

    auto* rename = NewCommand<CFTPRenameCommand>("tester", "secret", m_list, m_log);
    // Rename paths are %XX-decoded before they are sent: "old%20name.txt" means "old name.txt" on
    // the disk, and a literal percent sign has to be written as %25, so the new name is
    // "new%name.txt".
    rename->m_csOldPath = (folder + "/old%20name.txt").c_str();
    rename->m_csNewPath = (folder + "/new%25name.txt").c_str();
    ASSERT_EQ(FTPStatusDone, Run(rename)) << m_log->Dump();
    EXPECT_FALSE(PathExists(ServerPath(folder + "/old name.txt")));
    std::string bytes;
    ASSERT_TRUE(ReadWholeFile(ServerPath(folder + "/new%name.txt"), &bytes));
    EXPECT_EQ("content", bytes);

    auto* renameFolder = NewCommand<CFTPRenameCommand>("tester", "secret", m_list, m_log);
    renameFolder->m_csOldPath = (folder + "/new folder").c_str();
    renameFolder->m_csNewPath = (folder + "/renamed").c_str();
    ASSERT_EQ(FTPStatusDone, Run(renameFolder)) << m_log->Dump();
    EXPECT_TRUE(IsFolder(ServerPath(folder + "/renamed")));

    auto* dele = NewCommand<CFTPDeleteCommand>("tester", "secret", m_list, m_log);
    dele->m_csPath = (folder + "/new%25name.txt").c_str();
    // This flag tells a file from a folder: 1 here, 0 for the folder removed below.
    dele->m_bFile = 1;
    ASSERT_EQ(FTPStatusDone, Run(dele)) << m_log->Dump();
    EXPECT_FALSE(PathExists(ServerPath(folder + "/new%name.txt")));

    auto* rmd = NewCommand<CFTPDeleteCommand>("tester", "secret", m_list, m_log);
    rmd->m_csPath = (folder + "/renamed").c_str();
    rmd->m_bFile = 0;
    ASSERT_EQ(FTPStatusDone, Run(rmd)) << m_log->Dump();
    EXPECT_FALSE(PathExists(ServerPath(folder + "/renamed")));

    // All five operations ran on one login.
    EXPECT_EQ(1, m_log->Count("USER ", LogTypeSent));
}

TEST_P(FtpSessionModeTest, UploadsArriveByteForByteAndAnEmptyFileToo)
{
    std::string folder = ServerFolder(GetParam() ? "up-pasv" : "up-port");
    std::string local = EnvOr("TW_TEST_WORK_WIN", "C:\\windows\\temp") + "\\upload.bin";
    std::string content;
    // 131 is odd, so the product runs through all 256 byte values, among them NUL, CR and LF,
    // which a text-mode transfer would damage. The i / 977 term shifts the pattern, so that blocks
    // stored in the wrong order do not look alike. For example, i = 2 gives 262 & 0xFF = 6.
    for (int i = 0; i < 300000; ++i)
        content += (char)((i * 131 + i / 977) & 0xFF);
    ASSERT_TRUE(WriteWholeFile(local, content));
    std::string empty = EnvOr("TW_TEST_WORK_WIN", "C:\\windows\\temp") + "\\empty.txt";
    ASSERT_TRUE(WriteWholeFile(empty, ""));

    auto* up = NewCommand<CFTPUploadCommand>("tester", "secret", m_list, m_log);
    up->m_csLocalPath = local.c_str();
    up->m_csRemoteName = (folder + "/upload.bin").c_str();
    int id = (*m_engine)->QueueCommand(up);
    ASSERT_EQ(FTPStatusDone, m_engine->Wait(id, 60000)) << m_log->Dump();
    // Starting at -1 makes the check fail if the status call leaves the value untouched. The
    // command has already finished here, so this also needs its id to stay known afterwards.
    int percent = -1;
    (*m_engine)->GetCommandStatus(id, nullptr, &percent);
    EXPECT_EQ(100, percent);
    std::string stored;
    ASSERT_TRUE(ReadWholeFile(ServerPath(folder + "/upload.bin"), &stored));
    // Compared as a bool so that a failure prints the two sizes and not 300000 bytes of binary
    // data.
    EXPECT_TRUE(stored == content) << stored.size() << " bytes stored of " << content.size();

    // Without this the completion line of the first upload would be counted below as well.
    m_log->Clear();
    auto* upEmpty = NewCommand<CFTPUploadCommand>("tester", "secret", m_list, m_log);
    upEmpty->m_csLocalPath = empty.c_str();
    upEmpty->m_csRemoteName = (folder + "/empty.txt").c_str();
    ASSERT_EQ(FTPStatusDone, Run(upEmpty)) << m_log->Dump();
    EXPECT_EQ(1, m_log->Count("Data transfer is complete", LogTypeDownloadCompleted));
    // The read must succeed, which proves that the file was created; stored still holds the first
    // upload until then.
    ASSERT_TRUE(ReadWholeFile(ServerPath(folder + "/empty.txt"), &stored));
    EXPECT_TRUE(stored.empty());
}

TEST_P(FtpSessionModeTest, CancellingARunningUploadAbortsItAndTheNextCommandStillWorks)
{
    std::string folder = ServerFolder(GetParam() ? "cancel-pasv" : "cancel-port");
    std::string local = EnvOr("TW_TEST_WORK_WIN", "C:\\windows\\temp") + "\\big.bin";
    // 20 MB gives the test time to cancel while data is still flowing.
    ASSERT_TRUE(WriteWholeFile(local, std::string(20 * 1024 * 1024, 'b')));
    ASSERT_TRUE(WriteWholeFile(ServerPath(folder + "/there.txt"), "x"));

    auto* up = NewCommand<CFTPUploadCommand>("tester", "secret", m_list, m_log);
    up->m_csLocalPath = local.c_str();
    up->m_csRemoteName = (folder + "/big.bin").c_str();
    int id = (*m_engine)->QueueCommand(up);
    int percent = 0;
    // The wait ends once progress is reported, so the cancel falls into the data transfer and not
    // into the login. A status other than 1 ends it early, so a failed upload does not use up the
    // 30 seconds.
    ASSERT_TRUE(WaitUntil([&] {
        return (*m_engine)->GetCommandStatus(id, nullptr, &percent) != 1 || percent > 0;
    }, 30000));
    // Cancelling an upload that has already ended would prove nothing, so it must still be running
    // here.
    ASSERT_EQ(FTPStatusRunning, (*m_engine)->GetCommandStatus(id, nullptr, nullptr)) << m_log->Dump();
    (*m_engine)->CancelCommand(id);
    EXPECT_EQ(FTPStatusCancelled, m_engine->Wait(id)) << m_log->Dump();
    EXPECT_EQ(1, m_log->Count("upload cancelled", LogTypeNote));
    EXPECT_EQ(1, m_log->Count("ABOR", LogTypeSent));

    // The server's late answers to the aborted transfer do not fail the next command.
    ASSERT_EQ(FTPStatusDone, Run(List(folder))) << m_log->Dump();
    // The aborted upload may have left part of big.bin on the server, so the test looks for one
    // name and does not count the files.
    bool listed = false;
    for (auto& f : m_list->Files())
        listed = listed || f.name == "there.txt";
    EXPECT_TRUE(listed);
}

TEST_F(FtpSessionTest, AListQueuedBehindTwoUploadsRunsBeforeTheSecond)
{
    std::string folder = ServerFolder("order");
    std::string local = EnvOr("TW_TEST_WORK_WIN", "C:\\windows\\temp") + "\\order.bin";
    // The first upload has to last long enough for the other two commands to be queued behind it.
    ASSERT_TRUE(WriteWholeFile(local, std::string(200000, 'o')));
    int ids[3];
    for (int i = 0; i < 2; ++i)
    {
        auto* up = NewCommand<CFTPUploadCommand>("tester", "secret", m_list, m_log);
        up->m_csLocalPath = local.c_str();
        up->m_csRemoteName = (folder + "/order" + std::to_string(i) + ".bin").c_str();
        ids[i] = (*m_engine)->QueueCommand(up);
    }
    ids[2] = (*m_engine)->QueueCommand(List(folder));
    // Ids follow the order of queueing, even though the commands run in a different order.
    EXPECT_EQ(ids[0] + 1, ids[1]);
    EXPECT_EQ(ids[1] + 1, ids[2]);
    for (int id : ids)
        EXPECT_EQ(FTPStatusDone, m_engine->Wait(id, 60000)) << m_log->Dump();
    int list = m_log->IndexOfSent("LIST");
    int second = m_log->IndexOfSent("STOR " + folder + "/order1.bin");
    // IndexOfSent gives -1 for a line that was never sent. Without these two checks a missing LIST
    // would count as earlier than any STOR and the comparison would pass.
    ASSERT_GE(list, 0);
    ASSERT_GE(second, 0);
    EXPECT_LT(list, second) << m_log->Dump();
}

TEST_F(FtpSessionTest, CancellingAWaitingCommandNeverReachesTheServer)
{
    std::string folder = ServerFolder("cancel-waiting");
    ASSERT_TRUE(WriteWholeFile(ServerPath(folder + "/keep.txt"), "keep"));
    std::string local = EnvOr("TW_TEST_WORK_WIN", "C:\\windows\\temp") + "\\first.bin";
    // This upload keeps the engine busy, so the delete queued after it is still waiting when it is
    // cancelled.
    ASSERT_TRUE(WriteWholeFile(local, std::string(100000, 'f')));
    auto* up = NewCommand<CFTPUploadCommand>("tester", "secret", m_list, m_log);
    up->m_csLocalPath = local.c_str();
    up->m_csRemoteName = (folder + "/first.bin").c_str();
    int first = (*m_engine)->QueueCommand(up);
    auto* dele = NewCommand<CFTPDeleteCommand>("tester", "secret", m_list, m_log);
    dele->m_csPath = (folder + "/keep.txt").c_str();
    int second = (*m_engine)->QueueCommand(dele);
    (*m_engine)->CancelCommand(second);
    EXPECT_EQ(FTPStatusCancelled, m_engine->Wait(second));
    // The log is read only after the first command has ended, since a DELE wrongly kept in the
    // queue could not have gone out before that.
    EXPECT_EQ(FTPStatusDone, m_engine->Wait(first, 60000)) << m_log->Dump();
    EXPECT_EQ(-1, m_log->IndexOfSent("DELE"));
    EXPECT_TRUE(PathExists(ServerPath(folder + "/keep.txt")));
}

TEST_F(FtpSessionTest, RefusalsGiveNoPermissionAndTheNextCommandStillWorks)
{
    std::string folder = ServerFolder("refusals");
    ASSERT_TRUE(WriteWholeFile(ServerPath(folder + "/file.txt"), "data"));

    // Anonymous may read but not delete: 550.
    auto* dele = NewCommand<CFTPDeleteCommand>("anonymous", "guest@example.com", m_list, m_log);
    dele->m_csPath = (folder + "/file.txt").c_str();
    CString result;
    // The refusal has its own status, apart from FTPStatusFailed, and its text comes back through
    // result.
    EXPECT_EQ(FTPStatusNoPermission, Run(dele, &result)) << m_log->Dump();
    EXPECT_STREQ("No permission", result);
    EXPECT_TRUE(PathExists(ServerPath(folder + "/file.txt")));

    // A wrong password is refused (530) and the connection dropped; the next login starts afresh.
    EXPECT_EQ(FTPStatusNoPermission, Run(List(folder, "tester", "wrong"))) << m_log->Dump();
    EXPECT_EQ(FTPStatusDone, Run(List(folder))) << m_log->Dump();
    bool listed = false;
    for (auto& f : m_list->Files())
        listed = listed || f.name == "file.txt";
    EXPECT_TRUE(listed);

    // A folder that does not exist: 550 again.
    EXPECT_EQ(FTPStatusNoPermission, Run(List(folder + "/missing")));
}

TEST_F(FtpSessionTest, AUserLoggedInAfterUserIsNotAskedForAPassword)
{
    std::string folder = ServerFolder("quick");
    ASSERT_TRUE(WriteWholeFile(ServerPath(folder + "/q.txt"), "q"));
    // The server needs an account "quick" that it logs in on USER alone (reply 230). The password
    // is set all the same, to show that it stays unsent.
    ASSERT_EQ(FTPStatusDone, Run(List(folder, "quick", "unused"))) << m_log->Dump();
    EXPECT_EQ(1, m_log->Count("USER quick", LogTypeSent));
    EXPECT_EQ(0, m_log->Count("PASS", LogTypeSent)) << m_log->Dump();
    // The size is asserted first because the next line reads element 0. The folder must hold
    // nothing but q.txt.
    ASSERT_EQ(1u, m_list->Files().size());
    EXPECT_EQ("q.txt", m_list->Files()[0].name);
}

TEST_F(FtpSessionTest, AnUnresolvableHostFailsAndTheNextSiteWorks)
{
    // The .invalid top-level domain is reserved and never resolves. Run gets 60 seconds because a
    // failing lookup can be slow.
    auto* bad = NewCommand<CFTPListCommand>("tester", "secret", m_list, m_log, "no-such-host.invalid");
    CString result;
    EXPECT_EQ(FTPStatusFailed, Run(bad, &result, 60000)) << m_log->Dump();
    EXPECT_STREQ("Host is not found", result);
    EXPECT_EQ(1, m_log->Count("Looking for site no-such-host.invalid", LogTypeLookingForSite));
    EXPECT_EQ(1, m_log->Count("Host is not found", LogTypeSiteNotFound));

    ServerFolder("after-lookup");
    EXPECT_EQ(FTPStatusDone, Run(List("/after-lookup"))) << m_log->Dump();
    EXPECT_EQ(1, m_log->Count("Host found 127.0.0.1", LogTypeSiteFound));
}

TEST_F(FtpSessionTest, ACommandForAnotherServerLogsInThere)
{
    ServerFolder("two-servers");
    ASSERT_EQ(FTPStatusDone, Run(List("/two-servers")));
    CFTPListCommand* other = List("/two-servers");
    // Host and user stay the same and only the port differs, so the port has to count when a login
    // is reused. TW_FTP_LIMITED_PORT must name a different port from TW_FTP_PORT, on a server that
    // shows the same folder; with both at 21 there would be one login and the counts below would
    // fail.
    other->m_nPort = (WORD)atoi(EnvOr("TW_FTP_LIMITED_PORT", "21").c_str());
    ASSERT_EQ(FTPStatusDone, Run(other)) << m_log->Dump();
    EXPECT_EQ(2, m_log->Count("USER tester", LogTypeSent));
    EXPECT_EQ(2, m_log->Count("Connecting to 127.0.0.1", LogTypeConnecting));
}

TEST_F(FtpSessionTest, LineEndsInDecodedPathsAreRefused)
{
    ServerFolder("inject");
    ASSERT_TRUE(WriteWholeFile(ServerPath("/inject/victim.txt"), "v"));
    auto* dele = NewCommand<CFTPDeleteCommand>("tester", "secret", m_list, m_log);
    // Decoded, this is "/inject/x", a line end and "DELE /inject/victim.txt", which the server
    // would read as a second command.
    dele->m_csPath = "/inject/x%0D%0ADELE%20/inject/victim.txt";
    CString result;
    EXPECT_EQ(FTPStatusFailed, Run(dele, &result)) << m_log->Dump();
    EXPECT_STREQ("Invalid file name", result);
    auto* mkd = NewCommand<CFTPCreateFolderCommand>("tester", "secret", m_list, m_log);
    mkd->m_csParentPath = "/inject";
    // The same attempt with raw line ends, in a name that needs no decoding to be harmful.
    mkd->m_csFolderName = "a\r\nDELE /inject/victim.txt";
    EXPECT_EQ(FTPStatusFailed, Run(mkd)) << m_log->Dump();
    // Not even the first DELE may be logged: the path is refused before any part of the command is
    // sent.
    EXPECT_EQ(-1, m_log->IndexOfSent("DELE"));
    EXPECT_TRUE(PathExists(ServerPath("/inject/victim.txt")));
    // The login survives the refusals.
    EXPECT_EQ(FTPStatusDone, Run(List("/inject")));
    EXPECT_EQ(1, m_log->Count("USER ", LogTypeSent));
}

TEST_F(FtpSessionTest, AServerThatNeverAnswersTimesOut)
{
    // A listening socket that accepts connections (the system does) but never says a word.
    SOCKET s = socket(AF_INET, SOCK_STREAM, 0);
    // The port stays 0, so bind picks a free one; getsockname below reads it back for the command.
    sockaddr_in addr = {};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = inet_addr("127.0.0.1");
    ASSERT_EQ(0, bind(s, (sockaddr*)&addr, sizeof(addr)));
    ASSERT_EQ(0, listen(s, 4));
    int len = sizeof(addr);
    getsockname(s, (sockaddr*)&addr, &len);
    // These settings belong to the process and not to the engine, so they are set before the
    // command is queued and put back further down.
    SetTimeouts(2, 2);

    CFTPListCommand* silent = List("/");
    // sin_port is in network byte order, while m_nPort takes the host's order.
    silent->m_nPort = ntohs(addr.sin_port);
    CString result;
    // Run gives up after 20 s: the command's own time-out ends it long before.
    EXPECT_EQ(FTPStatusFailed, Run(silent, &result, 20000)) << m_log->Dump();
    EXPECT_STREQ("Timeout expired", result);
    closesocket(s);

    // Back to the values the fixture uses, so that the real server gets normal time for the last
    // listing.
    SetTimeouts(20, 10);
    EXPECT_EQ(FTPStatusDone, Run(List("/"))) << m_log->Dump();
}

TEST_F(FtpSessionTest, StatusOfIdsThatWereNeverGivenIsZero)
{
    // Id 1 is unknown only because nothing has been queued yet; the first command below receives
    // it.
    EXPECT_EQ(FTPStatusUnknown, (*m_engine)->GetCommandStatus(1, nullptr, nullptr));
    EXPECT_EQ(FTPStatusUnknown, (*m_engine)->GetCommandStatus(-1, nullptr, nullptr));
    int a = (*m_engine)->QueueCommand(List("/"));
    int b = (*m_engine)->QueueCommand(List("/"));
    EXPECT_EQ(1, a);
    EXPECT_EQ(2, b);
    // One past the last id given, while the first two may still be waiting or running.
    EXPECT_EQ(FTPStatusUnknown, (*m_engine)->GetCommandStatus(3, nullptr, nullptr));
    EXPECT_EQ(FTPStatusDone, m_engine->Wait(a));
    EXPECT_EQ(FTPStatusDone, m_engine->Wait(b));
    // Finished commands do not free their ids, so numbering goes on at 3. Nobody waits for this
    // listing, so TearDown may stop the engine while it is still under way.
    EXPECT_EQ(3, (*m_engine)->QueueCommand(List("/")));
}

// DecodeCommandPath is static, so this runs without an engine or a server. Both cases of the hex
// digits are tried (%0D and %0a), and line ends that were never encoded. A decoded NUL would cut
// the path short for code that reads C strings: "/a%00b" would become "/a".
TEST(FtpSessionParse, DecodedPathsWithLineEndsOrNulAreRefused)
{
    CString out;
    // Decoding is done once: "%25d" gives "%d", and the new percent sign is not decoded again.
    EXPECT_TRUE(CFTPSession::DecodeCommandPath("/a%20b/c%25d", &out));
    EXPECT_STREQ("/a b/c%d", out);
    EXPECT_FALSE(CFTPSession::DecodeCommandPath("/a%0Db", &out));
    EXPECT_FALSE(CFTPSession::DecodeCommandPath("/a%0ab", &out));
    EXPECT_FALSE(CFTPSession::DecodeCommandPath("/a%00b", &out));
    EXPECT_FALSE(CFTPSession::DecodeCommandPath("/a\r\nb", &out));
}

}  // namespace
