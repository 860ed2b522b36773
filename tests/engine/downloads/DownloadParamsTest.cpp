// The parameter record: URL normalisation, file names taken from URLs and servers, the list-file node,
// the status table and the status texts.
#include <gtest/gtest.h>

#include "core/PropertyTree.h"
#include "engine/DownloadItem.h"
#include "engine/DownloadParams.h"

TEST(DownloadParams, SetUrlSplitsAndRebuildsHttpWithLoginAndPort)
{
    CDownloadParams p;
    ASSERT_TRUE(p.SetURL("http://joe:secret@files.example.com:8080/a%20b/file.zip"));
    EXPECT_EQ(SchemeHttp, p.m_iScheme);
    EXPECT_STREQ("files.example.com", p.m_csServer);
    EXPECT_EQ(8080, p.m_wPort);
    EXPECT_STREQ("/a%20b/file.zip", p.m_csObject);
    EXPECT_TRUE(p.m_login.IsUsed());
    EXPECT_STREQ("joe", p.m_login.GetUser());
    EXPECT_STREQ("secret", p.m_login.GetPassword());
    EXPECT_STREQ("http://joe@files.example.com:8080/a%20b/file.zip", p.m_csURL) << "no password in URL texts";
    EXPECT_STREQ("file.zip", p.m_csFileName);
}

TEST(DownloadParams, FtpPathIsDecodedHttpPathIsNot)
{
    CDownloadParams ftp, http;
    ASSERT_TRUE(ftp.SetURL("ftp://host/dir/a%20b.txt"));
    EXPECT_EQ(SchemeFtp, ftp.m_iScheme);
    EXPECT_STREQ("/dir/a b.txt", ftp.m_csObject);
    EXPECT_EQ(21, ftp.m_wPort);
    ASSERT_TRUE(http.SetURL("http://host/dir/a%20b.txt"));
    EXPECT_STREQ("/dir/a%20b.txt", http.m_csObject);
    EXPECT_STREQ("a b.txt", http.m_csFileName);
    EXPECT_STREQ("http://host/dir/a%20b.txt", http.m_csURL);
}

TEST(DownloadParams, RefusedUrlsChangeNothing)
{
    CDownloadParams p;
    ASSERT_TRUE(p.SetURL("http://host/first.bin"));
    CString url = p.m_csURL, server = p.m_csServer, prev = p.m_csPrevServer;
    const char* refused[] = {nullptr, "mailto:someone@example.com", "gopher://host/1", "https://host/x.bin",
                             "not a url", "ftp://host/a%0D%0ADELE%20x",
                             "ftp://joe:pw%0D%0ADELE%20x@host/a.bin", "http://jo%00e@host/a.bin"};
    for (const char* url2 : refused) {
        EXPECT_FALSE(p.SetURL(url2)) << (url2 ? url2 : "(null)");
        EXPECT_STREQ(url, p.m_csURL);
        EXPECT_STREQ(server, p.m_csServer);
        EXPECT_STREQ(prev, p.m_csPrevServer);
    }
}

TEST(DownloadParams, SetUrlKeepsFileNameAndRemembersPreviousServer)
{
    CDownloadParams p;
    p.SetFileName("mine.bin");
    ASSERT_TRUE(p.SetURL("http://one.example/other.zip"));
    ASSERT_TRUE(p.SetURL("http://two.example/other.zip"));
    EXPECT_STREQ("mine.bin", p.m_csFileName);
    EXPECT_STREQ("one.example", p.m_csPrevServer);
}

TEST(DownloadParams, FileNamesDerivedFromUrls)
{
    struct Case { const char* url; const char* name; } cases[] = {
        {"http://host/get.php?file=setup.exe", "setup.exe"},
        {"http://host/dir/archive.tar.gz", "archive.tar.gz"},
        {"http://host/dir/", ""},
        {"http://host/a%3Ab%7Cc.txt", "a_b_c.txt"},         // decoded characters a file name may not hold
        {"http://host/..%2F..%2Fevil.exe", "evil.exe"},      // decoded slashes never leave the folder
        {"http://host/..%5C..%5Cevil.exe", "evil.exe"},
        {"http://host/%2e%2e", ""},
        {"http://host/con.txt", ""},                         // device names are refused
        {"http://host/LPT1", ""},
        {"http://host/a%2541.bin", "a%41.bin"},              // decoded once only
        {"http://host/x?y=1.a|b", ""},                       // a bad character in the extension
        {"http://host/dots...", "dots"},                     // no trailing dots
        {"http://host/s.php?id=%01%02.bin", "__.bin"},       // control characters replaced
    };
    for (const Case& c : cases) {
        CDownloadParams p;
        ASSERT_TRUE(p.SetURL(c.url)) << c.url;
        EXPECT_STREQ(c.name, p.m_csFileName) << c.url;
    }
}

TEST(DownloadParams, SetFileNameNeverLeavesTheFolder)
{
    struct Case { const char* given; const char* stored; } cases[] = {
        {"report.pdf", "report.pdf"},
        {"..\\..\\Windows\\system.ini", "system.ini"},
        {"../../etc/passwd", "passwd"},
        {"%2e%2e%2fboot.ini", "boot.ini"},
        {"C:\\autoexec.bat", "autoexec.bat"},
        {"dir/sub/", ""},
        {"..", ""},
        {".", ""},
        {"CON", ""},
        {"nul.txt", ""},
        {"Com3.log", ""},
        {"com10.log", "com10.log"},
        {"abc. . ", "abc"},
        {"a\x01" "b?c*d<e>f\"g", "a_b_c_d_e_f_g"},
        {"stream.txt:hidden", "stream.txt_hidden"},
        {"50%25.zip", "50%.zip"},
    };
    for (const Case& c : cases) {
        CDownloadParams p;
        p.m_csLocalFolder = "C:\\Downloads";
        p.SetFileName(c.given);
        EXPECT_STREQ(c.stored, p.m_csFileName) << c.given;
        if (*c.stored) {
            CString path = p.GetLocalPath();
            EXPECT_EQ(0, path.Find("C:\\Downloads\\")) << path.GetString();
            EXPECT_EQ(-1, path.Mid(13).FindOneOf("\\/:")) << path.GetString();
        }
    }
}

TEST(DownloadParams, LocalPathAndFlags)
{
    CDownloadParams p;
    p.SetLocalPath("D:\\dl\\sub\\file%20one.bin");
    EXPECT_STREQ("D:\\dl\\sub\\", p.m_csLocalFolder);
    EXPECT_STREQ("file%20one.bin", p.m_csFileName) << "a path on the disk is not decoded";
    p.m_csLocalFolder = "D:\\dl";
    EXPECT_STREQ("D:\\dl\\file%20one.bin", p.GetLocalPath());
    p.SetLocalPath("D:\\dl\\CON");
    EXPECT_STREQ("", p.m_csFileName) << "but still made safe";

    CDownloadParams ftp;
    ASSERT_TRUE(ftp.SetURL("ftp://host/f.bin"));
    EXPECT_FALSE(ftp.SetFlags(DownloadFlagWholeFile));
    EXPECT_EQ(DownloadFlagWholeFile, ftp.m_dwFlags);
    CDownloadParams http;
    ASSERT_TRUE(http.SetURL("http://host/f.bin"));
    EXPECT_TRUE(http.SetFlags(DownloadFlagWholeFile));
}

TEST(DownloadParams, LoginWithAtSignsAndEscapesIsTakenOnceAndKeptOutOfUrls)
{
    struct Case { const char* url; const char* server; const char* user; const char* password; const char* stored; };
    const Case cases[] = {
        {"ftp://joe:p@ss@files.example.com/pub/a.bin", "files.example.com", "joe", "p@ss",
         "ftp://joe@files.example.com/pub/a.bin"},
        {"http://joe:p%40ss%2541@host:8080/a.bin", "host", "joe", "p@ss%41", "http://joe@host:8080/a.bin"},
        {"ftp://me%40work:pw@host/a.bin", "host", "me@work", "pw", "ftp://me%40work@host/a.bin"},
        {"http://host/x?mail=a@b.c", "host", "", "", "http://host/x?mail=a@b.c"},
    };
    for (const Case& c : cases) {
        CDownloadParams p;
        ASSERT_TRUE(p.SetURL(c.url)) << c.url;
        EXPECT_STREQ(c.server, p.m_csServer) << c.url;
        EXPECT_STREQ(c.user, p.m_login.GetUser()) << c.url;
        EXPECT_STREQ(c.password, p.m_login.GetPassword()) << c.url;
        EXPECT_STREQ(c.stored, p.m_csURL) << c.url;
        // Parsing the stored URL again keeps the login as it is.
        CDownloadParams again = p;
        ASSERT_TRUE(again.SetURL(p.m_csURL)) << c.url;
        EXPECT_STREQ(c.user, again.m_login.GetUser()) << c.url;
        EXPECT_STREQ(c.password, again.m_login.GetPassword()) << c.url;
        EXPECT_STREQ(c.server, again.m_csServer) << c.url;
    }
}

TEST(DownloadParams, PathsAndNamesAreDecodedOnceAcrossSaveAndLoad)
{
    struct Case { const char* url; const char* object; const char* name; } cases[] = {
        {"ftp://host/a%2541.bin", "/a%41.bin", "a%41.bin"},
        {"ftp://host/dir%2520x/50%25.zip", "/dir%20x/50%.zip", "50%.zip"},
        {"ftp://host/a%20b.txt", "/a b.txt", "a b.txt"},
        {"http://host/a%2541.bin", "/a%2541.bin", "a%41.bin"},
        {"http://host/d%2520/b%25.bin", "/d%2520/b%25.bin", "b%.bin"},
    };
    for (const Case& c : cases) {
        CDownloadParams p;
        p.m_csOriginalURL = c.url;
        ASSERT_TRUE(p.SetURL(c.url)) << c.url;
        p.m_csLocalFolder = "C:\\dl\\";
        EXPECT_STREQ(c.object, p.m_csObject) << c.url;
        EXPECT_STREQ(c.name, p.m_csFileName) << c.url;
        EXPECT_STREQ(c.url, p.m_csURL) << c.url;
        // A restart parses the saved URL again: nothing is decoded a second time.
        for (int round = 0; round < 2; ++round) {
            CPropertyTree tree;
            tree.BeginGroup("DNL");
            ASSERT_TRUE(p.Save(tree));
            tree.EndGroup();
            CPropertyTree back;
            ASSERT_TRUE(back.LoadText(tree.FormatText()));
            ASSERT_TRUE(back.EnterGroup("DNL"));
            CDownloadParams q;
            ASSERT_TRUE(q.Load(back)) << c.url;
            EXPECT_STREQ(c.object, q.m_csObject) << c.url << " round " << round;
            EXPECT_STREQ(c.name, q.m_csFileName) << c.url << " round " << round;
            EXPECT_STREQ(c.url, q.m_csURL) << c.url << " round " << round;
            ASSERT_TRUE(q.SetURL(q.m_csOriginalURL));
            EXPECT_STREQ(c.object, q.m_csObject) << c.url << " after a restart";
            p = q;
        }
    }
}

namespace {

void BeginNode(CPropertyTree& tree, const char* folder, const char* prior, const char* clientId)
{
    tree.BeginGroup("DNL");
    tree.AddString("URL_original", "http://host/a.bin");
    tree.AddString("URL_remote", "http://host/a.bin");
    if (folder)
        tree.AddString("LocalFolder", folder);
    if (prior)
        tree.AddString("Prior", prior);
    if (clientId)
        tree.AddString("ClientID", clientId);
    tree.AddString("csPrevServer", "before.example");
}

} // namespace

TEST(DownloadParams, LoadChecksRequiredValuesAndClamps)
{
    {
        CPropertyTree tree;
        BeginNode(tree, nullptr, "5", "1");
        CDownloadParams p;
        EXPECT_FALSE(p.Load(tree));
    }
    {
        CPropertyTree tree;
        BeginNode(tree, "C:\\dl\\", "15", nullptr);
        CDownloadParams p;
        EXPECT_TRUE(p.Load(tree));
        EXPECT_EQ(10, p.m_iPriority);
        EXPECT_EQ(ClientUser, p.m_iClientID);
        EXPECT_STREQ("before.example", p.m_csPrevServer);
        EXPECT_STREQ("host", p.m_csServer);
        EXPECT_STREQ("a.bin", p.m_csFileName);
    }
}

TEST(DownloadParams, SaveLeavesPasswordOutOfUrlsAndLoadBringsItBack)
{
    CDownloadParams p;
    p.m_csOriginalURL = "http://joe:s3cr3t@host/a.bin";
    ASSERT_TRUE(p.SetURL(p.m_csOriginalURL));
    p.m_csLocalFolder = "C:\\dl\\";
    p.m_iClientID = ClientUser;
    CPropertyTree tree;
    tree.BeginGroup("DNL");
    ASSERT_TRUE(p.Save(tree));
    tree.EndGroup();
    CString text = tree.FormatText();
    EXPECT_EQ(-1, text.Find("s3cr3t")) << text.GetString();
    EXPECT_GE(text.Find("http://joe@host/a.bin"), 0);

    ASSERT_TRUE(tree.EnterGroup("DNL"));
    CDownloadParams q;
    ASSERT_TRUE(q.Load(tree));
    EXPECT_STREQ("joe", q.m_login.GetUser());
    EXPECT_STREQ("s3cr3t", q.m_login.GetPassword());
    EXPECT_STREQ("http://joe@host/a.bin", q.m_csURL);
}

TEST(DownloadStatus, TableAndPriorities)
{
    EXPECT_EQ((DWORD)StatusNone, GetStatusCode(28));
    EXPECT_EQ((DWORD)StatusNone, GetStatusCode(-1));
    EXPECT_EQ((DWORD)StatusScheduled, GetStatusCode(27));
    EXPECT_EQ(206, GetStatusBitmap(StatusNone));
    EXPECT_EQ(-1, GetStatusBitmap(0x3001C));
    EXPECT_EQ(0xFFFFu, GetStatusStringIdAt(28));
    EXPECT_EQ(61305u, GetStatusStringId(StatusDownloading));
    EXPECT_STREQ("Target file exists", GetStatusText(StatusTargetExists));
    EXPECT_EQ(11, GetPriorityCount());
    EXPECT_STREQ("5 (Normal)", FormatPriority(5));
    EXPECT_STREQ("0 (Lowest)", FormatPriority(0));
    EXPECT_STREQ("10 (Highest)", FormatPriority(10));
    EXPECT_STREQ("7", FormatPriority(7));
    for (int row = 0; row < StatusRowCount; ++row)
        EXPECT_EQ(row, GetStatusRow(GetStatusCode(row)));
}

TEST(DownloadStatus, SizeWithBytes)
{
    EXPECT_STREQ("1.50 MB (1572864 bytes)", FormatSizeWithBytes(1572864));
    EXPECT_STREQ("5.00 GB (5368709120 bytes)", FormatSizeWithBytes(5368709120ull));
}

TEST(DownloadStatus, StatusColumnText)
{
    EXPECT_STREQ("", FormatDownloadStatus(nullptr));
    CDownloadParams params;
    ASSERT_TRUE(params.SetURL("http://host/a.bin"));
    params.m_iClientID = ClientUser;
    CDownloadItem* item = new CDownloadItem(nullptr, &params);
    EXPECT_STREQ("Waiting", FormatDownloadStatus(item));
    item->SetStatus(StatusConnecting);
    item->IncrementAttempt();
    item->IncrementAttempt();
    EXPECT_STREQ("Attempt 3 / Connecting", FormatDownloadStatus(item));
    item->SetSuperStatus(StatusUnauthorized);
    item->SetStatus(StatusWaitForUser);
    EXPECT_STREQ("Unauthorized / Wait for user", FormatDownloadStatus(item));
    item->Release();
}
