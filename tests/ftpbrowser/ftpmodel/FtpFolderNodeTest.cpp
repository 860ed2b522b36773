// FTP folders and files of the browser's item model against a real FTP server: what a listing delivers to
// the window, names that need encoding in URLs, and the node operations checked on the server's disk.
#include <gtest/gtest.h>

#include <winsock2.h>
#include <windows.h>

#include <algorithm>
#include <string>

#include "ftpbrowser/FTPFolderNode.h"
#include "ftpbrowser/support/FtpEngines.h"
#include "ftpbrowser/support/ScriptedFtpServer.h"

namespace {

::testing::Environment* const g_sockets = ::testing::AddGlobalTestEnvironment(new CSocketEngineEnvironment);

// The result ends in a slash, so a test appends a folder name directly, as in SiteURL() + "model".
// That same slash is part of the name the root folder is expected to show.
std::string SiteURL()
{
    return "ftp://127.0.0.1:" + std::to_string(FtpPort()) + "/";
}

// The engine is never handed to a node: NewRoot passes only the window and the log. Nodes that a
// listing finds arrive in m_window, which holds references to them until ReleaseAll, while a
// folder made by NewRoot belongs to the test that asked for it.
class FtpFolderNodeTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        SetTimeouts(20, 10);
        SetPassiveMode(true);
        m_log = new CLogRecorder;
        m_engine = new CTestFTPEngine;
    }
    // The window's nodes go first, while the engine and the log still exist. The log is reference
    // counted and is therefore released, not deleted. A test that has already stopped the engine
    // still leaves the object to be deleted here.
    void TearDown() override
    {
        m_window.ReleaseAll();
        delete m_engine;
        m_log->Release();
    }

    // The caller owns the returned reference and must Release it. No request is made here, so a
    // test can still set the tree item or stop the engine before anything is listed.
    CFTPFolderNode* NewRoot(const std::string& url, const char* user = "tester", const char* password = "secret")
    {
        CFTPFolderNode* node = new CFTPFolderNode(m_window.GetHwnd(), m_log);
        node->SetLogin(user, password);
        node->SetURL(url.c_str());
        return node;
    }

    // Waits for the node's last command; its final status.
    int WaitFor(IBrowserNode* node)
    {
        // 1 is the value that keeps the loop waiting. If 30 seconds pass without another status, 1
        // is also what the caller gets, and its comparison with the expected status then fails.
        int status = 1;
        m_window.PumpUntil([&] { status = node->GetStatus(nullptr, nullptr); return status != 1; }, 30000);
        return status;
    }

    // Names are compared in the encoded form that nodes carry: the file "a b.txt" is found as
    // "a%20b.txt". The pointer is borrowed from the window, so it must not be used after
    // ReleaseAll unless the caller has taken a reference of its own. The result is null when no
    // name matches.
    IBrowserFile* FindFile(const std::string& name)
    {
        for (IBrowserFile* f : m_window.m_files)
            if (name == (const char*)f->GetName())
                return f;
        return nullptr;
    }
    // The same rules as for FindFile: an encoded name, a borrowed pointer, and null when nothing
    // matches.
    IBrowserFolder* FindFolder(const std::string& name)
    {
        for (auto& f : m_window.m_folders)
            if (name == (const char*)f.pNode->GetName())
                return f.pNode;
        return nullptr;
    }

    CNodeWindow m_window;
    CLogRecorder* m_log = nullptr;
    CTestFTPEngine* m_engine = nullptr;
};

TEST_F(FtpFolderNodeTest, TheSitesRootIsNamedByItsURLAndAllowsNothing)
{
    // The path of this URL is a single slash, which leaves an empty object path and no last
    // segment to serve as a name, so the whole URL is the name.
    CFTPFolderNode* root = NewRoot(SiteURL());
    EXPECT_EQ(SiteURL(), (const char*)root->GetName());
    EXPECT_STREQ("", root->GetObjectPath());
    EXPECT_EQ(FtpPort(), root->GetPort());
    EXPECT_FALSE(root->Allows(BrowserAllowsDelete));
    EXPECT_FALSE(root->Allows(BrowserAllowsRename));
    EXPECT_TRUE(root->MayHaveSubfolders());
    IBrowserFolder* parent = nullptr;
    EXPECT_FALSE(root->GetParent(&parent));
    EXPECT_STREQ("tester", root->GetUser());
    EXPECT_STREQ("secret", root->GetPassword());

    // Only the parts of the URL are read here; no listing is requested from this host. The
    // trailing slash is dropped, the path and name stay encoded, and the missing port gives 21,
    // the standard FTP port.
    CFTPFolderNode* node = NewRoot("ftp://example.com/a/b%20c/");
    EXPECT_STREQ("/a/b%20c", node->GetObjectPath());
    EXPECT_STREQ("b%20c", node->GetName());
    EXPECT_EQ(21, node->GetPort());
    EXPECT_STREQ("example.com", node->GetServer());
    node->Release();
    root->Release();
}

TEST_F(FtpFolderNodeTest, ListingDeliversEncodedChildrenThatListInTheirTurn)
{
    CreateDirectoryA(ServerPath("/model").c_str(), nullptr);
    CreateDirectoryA(ServerPath("/model/sub dir").c_str(), nullptr);
    // The percent sign is literally part of this name on the disk. Decoding it once too often
    // would turn "pct%41" into "pctA", a folder that the test does not create.
    CreateDirectoryA(ServerPath("/model/pct%41").c_str(), nullptr);
    ASSERT_TRUE(WriteWholeFile(ServerPath("/model/a b.txt"), "ab"));
    ASSERT_TRUE(WriteWholeFile(ServerPath("/model/hash#;.txt"), "hash"));
    ASSERT_TRUE(WriteWholeFile(ServerPath("/model/pct%41/inside.txt"), "inside"));

    CFTPFolderNode* folder = NewRoot(SiteURL() + "model");
    // An arbitrary marker, not a real tree item. It is only compared later with the parent item
    // that arrives with each subfolder.
    folder->SetTreeItem((HTREEITEM)0x77);
    folder->ListSubfolders();
    folder->ShowFiles();
    EXPECT_EQ(FolderListing, folder->GetState());
    ASSERT_TRUE(m_window.PumpUntil([&] { return folder->GetState() == FolderListed; }, 30000)) << m_log->Dump();
    // The state can turn to listed while nodes are still on their way to the window, so the rest
    // is collected before any names are compared.
    m_window.Drain();

    std::vector<std::string> folders = m_window.FolderNames();
    // Sorted because the test does not depend on the order in which the server lists its entries.
    // In the expected names the percent sign itself is encoded as %25, so "pct%41" becomes
    // "pct%2541".
    std::sort(folders.begin(), folders.end());
    EXPECT_EQ((std::vector<std::string>{"pct%2541", "sub%20dir"}), folders);
    std::vector<std::string> files = m_window.FileNames();
    std::sort(files.begin(), files.end());
    // A bare "#" would start a fragment in a URL, so it has to appear as %23; the semicolon
    // becomes %3B.
    EXPECT_EQ((std::vector<std::string>{"a%20b.txt", "hash%23%3B.txt"}), files);
    IBrowserFile* ab = FindFile("a%20b.txt");
    ASSERT_NE(nullptr, ab);
    EXPECT_EQ(SiteURL() + "model/a%20b.txt", (const char*)ab->GetURL());
    EXPECT_EQ(2u, ab->GetSize());
    EXPECT_TRUE(ab->Allows(BrowserAllowsDelete) && ab->Allows(BrowserAllowsRename) &&
                ab->Allows(BrowserAllowsDownload));
    for (auto& entry : m_window.m_folders)
    {
        EXPECT_EQ((HTREEITEM)0x77, entry.hParentItem);
        EXPECT_TRUE(entry.pNode->Allows(BrowserAllowsDelete));
        EXPECT_STREQ("tester", entry.pNode->GetUser());   // the login goes down to the children
    }

    // "%41" in a listed name stays what it is: the child lists the folder "pct%41", not "pctA".
    IBrowserFolder* pct = FindFolder("pct%2541");
    ASSERT_NE(nullptr, pct);
    // FindFolder returned a borrowed pointer, and the window is about to give up its reference.
    pct->AddRef();
    m_window.ReleaseAll();   // pct keeps the reference taken above
    pct->ShowFiles();
    ASSERT_TRUE(m_window.PumpUntil([&] { return pct->GetState() == FolderListed; }, 30000)) << m_log->Dump();
    m_window.Drain();
    // The window was emptied before this listing, so the file can only have come from the child
    // folder.
    EXPECT_EQ((std::vector<std::string>{"inside.txt"}), m_window.FileNames());
    pct->Release();

    // Known files are delivered again without a new command.
    m_window.ReleaseAll();
    // The counts before and after are compared, so the LIST commands already logged for the folder
    // and its child do not matter.
    int lists = m_log->Count("LIST", 1);
    folder->ShowFiles();
    m_window.Drain();
    EXPECT_EQ(2u, m_window.m_files.size());
    EXPECT_EQ(lists, m_log->Count("LIST", 1));
    folder->Release();
}

TEST_F(FtpFolderNodeTest, DotAndDotDotAreNoSubfolders)
{
    CreateDirectoryA(ServerPath("/dots").c_str(), nullptr);
    CFTPFolderNode* folder = NewRoot(SiteURL() + "dots");
    // The listing has to be running before names are handed to the sink. The folder on the server
    // was created without entries, so "real" can only come from the calls below.
    folder->ListSubfolders();
    // Listing lines as some servers send them, handed to the folder while its listing runs.
    IFTPListSink* sink = folder->GetListSink();
    sink->AddFolder(".");
    sink->AddFolder("..");
    sink->AddFolder("real");
    ASSERT_TRUE(m_window.PumpUntil([&] { return folder->GetState() == FolderListed; }, 30000));
    m_window.Drain();
    EXPECT_EQ((std::vector<std::string>{"real"}), m_window.FolderNames());
    folder->Release();
}

TEST_F(FtpFolderNodeTest, ListingLinesWithoutANameMakeNoNodes)
{
    // A server's listing with a header line, lines in a layout the parser does not read, a folder line cut
    // short and the folder's own entries, around one file and one folder.
    CScriptedServer server(1, [](int, CConn& c) {
        LogIn(c);
        EXPECT_EQ("PASV", c.Line());
        // Six of these eight lines must make no node. The header and the two lines that start with
        // a date have no known kind, the short folder line stops after four fields and so has no
        // name, and "." and ".." are the folder itself and its parent. Only real.txt and sub
        // remain.
        ServeListing(c, "127.0.0.1",
                     "total 12\r\n"
                     "01-02-20  10:00AM       <DIR>          dosdir\r\n"
                     "01-02-20  10:00AM                  512 dosfile.txt\r\n"
                     "drwxr-xr-x 2 o g\r\n"
                     "drwxr-xr-x 2 o g 0 Jan 1 2020 .\r\n"
                     "drwxr-xr-x 2 o g 0 Jan 1 2020 ..\r\n"
                     "-rw-r--r-- 1 o g 5 Jan 1 2020 real.txt\r\n"
                     "drwxr-xr-x 2 o g 0 Jan 1 2020 sub\r\n",
                     "226 done\r\n", false);
        c.WaitForClose();
    });
    CFTPFolderNode* folder = NewRoot("ftp://127.0.0.1:" + std::to_string(server.Port()) + "/pub");
    // The script answers a single PASV and serves one listing, so both requests have to be
    // satisfied by the same LIST.
    folder->ListSubfolders();
    folder->ShowFiles();
    ASSERT_TRUE(m_window.PumpUntil([&] { return folder->GetState() == FolderListed; }, 30000)) << m_log->Dump();
    m_window.Pump(0);   // every node was posted before the listing ended
    EXPECT_EQ((std::vector<std::string>{"sub"}), m_window.FolderNames());
    EXPECT_EQ((std::vector<std::string>{"real.txt"}), m_window.FileNames());
    folder->Release();
    m_window.ReleaseAll();
    // The script is still in WaitForClose. Stopping the engine drops the session's connection and
    // lets the script end before the server object goes out of scope.
    m_engine->Stop();
}

TEST_F(FtpFolderNodeTest, NodeOperationsChangeTheServersDisk)
{
    CreateDirectoryA(ServerPath("/nodeops").c_str(), nullptr);
    CreateDirectoryA(ServerPath("/nodeops/old dir").c_str(), nullptr);
    ASSERT_TRUE(WriteWholeFile(ServerPath("/nodeops/file one.txt"), "one"));
    ASSERT_TRUE(WriteWholeFile(ServerPath("/nodeops/file two.txt"), "two"));
    // The blank and the "#" check that the upload stores the file under its plain name, not an
    // encoded or shortened one.
    std::string local = EnvOr("TW_TEST_WORK_WIN", "C:\\windows\\temp") + "\\up #1.txt";
    ASSERT_TRUE(WriteWholeFile(local, "uploaded bytes"));

    CFTPFolderNode* folder = NewRoot(SiteURL() + "nodeops");
    folder->ListSubfolders();
    folder->ShowFiles();
    ASSERT_TRUE(m_window.PumpUntil([&] { return folder->GetState() == FolderListed; }, 30000)) << m_log->Dump();
    m_window.Drain();

    // These pointers are borrowed from the window and stay usable until the ReleaseAll further
    // down. They are checked together because each is dereferenced afterwards.
    IBrowserFile* one = FindFile("file%20one.txt");
    IBrowserFile* two = FindFile("file%20two.txt");
    IBrowserFolder* dir = FindFolder("old%20dir");
    ASSERT_TRUE(one && two && dir);

    // Rename takes a plain name, not an encoded one: the percent sign reaches the server's disk
    // unchanged. The file stays in the same folder.
    one->Rename("renamed 100%.txt");
    ASSERT_EQ(FTPStatusDone, WaitFor(one)) << m_log->Dump();
    EXPECT_TRUE(PathExists(ServerPath("/nodeops/renamed 100%.txt")));
    EXPECT_FALSE(PathExists(ServerPath("/nodeops/file one.txt")));

    two->Delete();
    ASSERT_EQ(FTPStatusDone, WaitFor(two)) << m_log->Dump();
    EXPECT_FALSE(PathExists(ServerPath("/nodeops/file two.txt")));

    // The new folder and the upload have no node of their own yet, so their outcome is read from
    // the folder that started them. Each is waited for before the next begins, since only the last
    // command's status can be read.
    folder->CreateFolder("made here");
    ASSERT_EQ(FTPStatusDone, WaitFor(folder)) << m_log->Dump();
    EXPECT_TRUE(IsFolder(ServerPath("/nodeops/made here")));

    folder->Upload(local.c_str());
    ASSERT_EQ(FTPStatusDone, WaitFor(folder)) << m_log->Dump();
    std::string stored;
    ASSERT_TRUE(ReadWholeFile(ServerPath("/nodeops/up #1.txt"), &stored));
    EXPECT_EQ("uploaded bytes", stored);

    dir->Rename("new dir");
    ASSERT_EQ(FTPStatusDone, WaitFor(dir)) << m_log->Dump();
    EXPECT_TRUE(IsFolder(ServerPath("/nodeops/new dir")));

    // Listed again, the renamed folder is found under its new name and can be deleted.
    m_window.ReleaseAll();
    // A listed folder hands out what it already knows without a new LIST, so it has to forget the
    // old entries for the new name to appear.
    folder->Forget();
    folder->ListSubfolders();
    // This waits for the node itself rather than for the folder's state, because the node is what
    // the next step needs.
    ASSERT_TRUE(m_window.PumpUntil([&] { return FindFolder("new%20dir") != nullptr; }, 30000)) << m_log->Dump();
    IBrowserFolder* renamed = FindFolder("new%20dir");
    renamed->Delete();
    ASSERT_EQ(FTPStatusDone, WaitFor(renamed)) << m_log->Dump();
    EXPECT_FALSE(PathExists(ServerPath("/nodeops/new dir")));
    folder->Release();
}

TEST_F(FtpFolderNodeTest, StatesOfRefusedAndMissingFolders)
{
    CFTPFolderNode* missing = NewRoot(SiteURL() + "no-such-folder");
    missing->ShowFiles();
    ASSERT_TRUE(m_window.PumpUntil([&] { return missing->GetState() != FolderListing; }, 30000));
    // A folder that does not exist ends in the same state as one that may not be read.
    EXPECT_EQ(FolderNoPermission, missing->GetState());
    missing->Release();

    CreateDirectoryA(ServerPath("/anon").c_str(), nullptr);
    ASSERT_TRUE(WriteWholeFile(ServerPath("/anon/ro.txt"), "ro"));
    // This login may list the folder but not delete from it, so the listing succeeds and only the
    // later Delete is refused.
    CFTPFolderNode* anon = NewRoot(SiteURL() + "anon", "anonymous", "guest@example.com");
    anon->ShowFiles();
    ASSERT_TRUE(m_window.PumpUntil([&] { return anon->GetState() == FolderListed; }, 30000)) << m_log->Dump();
    m_window.Drain();
    IBrowserFile* ro = FindFile("ro.txt");
    ASSERT_NE(nullptr, ro);
    ro->Delete();
    CString result;
    EXPECT_EQ(FTPStatusNoPermission, WaitFor(ro));
    // WaitFor asks for the status without its text, so the text is fetched by a second call once
    // the command has ended.
    ro->GetStatus(&result, nullptr);
    EXPECT_STREQ("No permission", result);
    EXPECT_TRUE(PathExists(ServerPath("/anon/ro.txt")));
    anon->Release();
}

TEST_F(FtpFolderNodeTest, WithoutAnEngineNothingIsQueued)
{
    // With the engine stopped, the request must leave the folder unlisted instead of stuck in the
    // listing state, and the failure can be read at once without pumping the window.
    m_engine->Stop();
    CFTPFolderNode* folder = NewRoot(SiteURL() + "model");
    folder->ListSubfolders();
    EXPECT_EQ(FolderNotListed, folder->GetState());
    EXPECT_EQ(FTPStatusFailed, folder->GetStatus(nullptr, nullptr));
    folder->Release();
}

}  // namespace
