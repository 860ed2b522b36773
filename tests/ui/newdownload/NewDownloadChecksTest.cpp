// What the New Download dialog makes of what is typed into it: the checks of Download with their messages
// (the dialog stays open with the input), the category and folder it proposes by the file's extension, and
// the login it takes from the URL or the site list, with a password typed in the URL kept out of the text.
#include <gtest/gtest.h>

#include "NewDownloadTestSupport.h"
#include "core/Settings.h"
#include "core/SiteLogin.h"
#include "resources/resource.h"
#include "ui/NewDownloadDlg.h"

using namespace newdl_test;

namespace {

class NewDownloadChecksTest : public NewDownloadTest
{
};

struct CheckCase
{
    const char* url;        // "@" stands for the nginx address
    const char* fileName;
    bool missingFolder;
    const char* message;    // "%s" stands for the folder
};

std::string Expand(const char* text, const std::string& with)
{
    std::string s = text;
    size_t at = s.find('@');
    return at == std::string::npos ? s : s.replace(at, 1, with);
}

}  // namespace

TEST_F(NewDownloadChecksTest, EachFailedCheckShowsItsMessageAndKeepsTheInput)
{
    const std::string listed = HttpUrl("files/listed.bin");
    IDownloadItem* item = AddTestDownload(m_downloader->Get(), listed, m_scratch, StartPaused);
    ASSERT_NE(nullptr, item);
    item->Release();
    const std::string server = "127.0.0.1:" + Env("TW_HTTP_PORT");
    const CheckCase cases[] = {
        {"mailto:joe@example.com", "", false, "Entered URL is not a valid FTP or HTTP link."},
        {"gopher://@/x.bin", "", false, "Entered URL is not a valid FTP or HTTP link."},
        {"http://:80/x.bin", "", false, "Entered URL does not contain a valid server name."},
        {"http://@", "", false, "Entered URL does not contain the file name."},
        {"http://@/", "", false, "Entered URL does not contain the file name."},
        {"HTTP://@/FILES/LISTED.BIN", "", false, "This URL is already in the download list."},
        {"http://@/files/new.bin", "", true, "Folder %s doesn't exist or you\ndon't have enough rights to access it."},
        {"http://@/files/new.bin", "a:b.bin", false,
         "A filename cannot contain any of the following characters:\n\\ / : * ? \" < > |"},
        {"http://@/files/new.bin", "what?.bin", false,
         "A filename cannot contain any of the following characters:\n\\ / : * ? \" < > |"},
        {"http://@/files/new.bin", "..", false,
         "This name is reserved by the system and cannot be used as a filename."},
        {"http://@/files/new.bin", " . ", false,
         "This name is reserved by the system and cannot be used as a filename."},
        {"http://@/files/new.bin", "nul.txt", false,
         "This name is reserved by the system and cannot be used as a filename."},
        {"http://@/files/new.bin", "COM1", false,
         "This name is reserved by the system and cannot be used as a filename."},
    };
    for (const CheckCase& c : cases) {
        SCOPED_TRACE(c.url);
        HWND hDlg = OpenAndWait(FALSE, nullptr);
        ASSERT_NE(nullptr, hDlg);
        const std::string url = Expand(c.url, server);
        PasteUrl(hDlg, url);
        const std::string folder = c.missingFolder ? m_scratch + "gone" : m_defaultFolder;
        SetItemText(hDlg, IDC_NEWDL_FOLDER, folder.c_str());
        SetItemText(hDlg, IDC_NEWDL_FILENAME, c.fileName);
        std::string expected = c.message;
        size_t s = expected.find("%s");
        if (s != std::string::npos)
            expected.replace(s, 2, folder);
        EXPECT_EQ(expected, DownloadAndReadMessage(hDlg));
        ASSERT_TRUE(::IsWindow(hDlg));
        EXPECT_EQ(url, ItemText(hDlg, IDC_NEWDL_URL));
        EXPECT_EQ(folder, ItemText(hDlg, IDC_NEWDL_FOLDER));
        EXPECT_EQ(c.fileName, ItemText(hDlg, IDC_NEWDL_FILENAME));
        CloseDialog();
    }
    // Nothing was added by any of them.
    EXPECT_EQ(1, m_downloader->Get()->GetCount());
}

TEST_F(NewDownloadChecksTest, DownloadIsEnabledOnlyWhileThereIsAUrl)
{
    HWND hDlg = OpenAndWait(FALSE, nullptr);
    ASSERT_NE(nullptr, hDlg);
    EXPECT_FALSE(Enabled(hDlg, IDC_NEWDL_DOWNLOAD));
    TypeUrl(hDlg, "h");
    EXPECT_TRUE(Enabled(hDlg, IDC_NEWDL_DOWNLOAD));
    ::PostMessageA(UrlEdit(hDlg), WM_CHAR, VK_BACK, 1);
    Drain();
    EXPECT_EQ("", ItemText(hDlg, IDC_NEWDL_URL));
    EXPECT_FALSE(Enabled(hDlg, IDC_NEWDL_DOWNLOAD));
    // Enter then does nothing: no message, the dialog stays.
    ::SendMessageA(hDlg, WM_COMMAND, IDOK, 0);
    Drain();
    EXPECT_TRUE(::IsWindowEnabled(hDlg));
    EXPECT_TRUE(IsNewDownloadDialogOpen());
}

TEST_F(NewDownloadChecksTest, TheExtensionChoosesTheCategoryAndTheCategoryTheFolder)
{
    const std::string music = Folder("music"), software = Folder("software"), other = Folder("other");
    const std::string spare = Folder("spare");
    ASSERT_TRUE(SetCategories({CDownloadCategory("Music", music.c_str(), "mp3 ogg"),
                               CDownloadCategory("Any", spare.c_str(), "*"),
                               CDownloadCategory("Software", software.c_str(), "exe,zip"),
                               CDownloadCategory("Other", other.c_str(), "*")}));
    HWND hDlg = OpenAndWait(FALSE, nullptr);
    ASSERT_NE(nullptr, hDlg);
    EXPECT_EQ((std::vector<std::string>{"Music", "Any", "Software", "Other"}), ComboEntries(hDlg, IDC_NEWDL_CATEGORY));

    struct
    {
        const char* url;
        int category;
        std::string folder;
    } const cases[] = {
        {"http://h/a/song.MP3", 0, music},
        {"ftp://h/pub/tool.zip", 2, software},
        {"http://h/a.b/setup.exe?x=1.mp3", 2, software},   // the query is not the path
        {"http://h/notes.xyz", 3, other},                  // the last category that takes "*"
        {"http://h/folder/", 3, other},
    };
    for (const auto& c : cases) {
        PasteUrl(hDlg, c.url);
        EXPECT_EQ(c.category, Selected(hDlg, IDC_NEWDL_CATEGORY)) << c.url;
        EXPECT_EQ(c.folder, ItemText(hDlg, IDC_NEWDL_FOLDER)) << c.url;
    }
    // A category chosen by hand brings its folder.
    ChooseEntry(hDlg, IDC_NEWDL_CATEGORY, 1);
    EXPECT_EQ(spare, ItemText(hDlg, IDC_NEWDL_FOLDER));
    CloseDialog();

    // Without a "*" category an unknown extension leaves the choice as it is; with none chosen the folder
    // is the default download folder.
    ASSERT_TRUE(SetCategories({CDownloadCategory("Music", music.c_str(), "mp3"),
                               CDownloadCategory("Software", software.c_str(), "zip")}));
    hDlg = OpenAndWait(FALSE, nullptr);
    ASSERT_NE(nullptr, hDlg);
    PasteUrl(hDlg, "http://h/notes.xyz");
    EXPECT_EQ(-1, Selected(hDlg, IDC_NEWDL_CATEGORY));
    EXPECT_EQ(m_defaultFolder, ItemText(hDlg, IDC_NEWDL_FOLDER));
    PasteUrl(hDlg, "http://h/tool.zip");
    EXPECT_EQ(1, Selected(hDlg, IDC_NEWDL_CATEGORY));
    PasteUrl(hDlg, "http://h/notes.xyz");
    EXPECT_EQ(1, Selected(hDlg, IDC_NEWDL_CATEGORY));
    EXPECT_EQ(software, ItemText(hDlg, IDC_NEWDL_FOLDER));

    // Categories changed in the options: the list is filled again and chosen again.
    ASSERT_TRUE(SetCategories({CDownloadCategory("Texts", other.c_str(), "xyz"),
                               CDownloadCategory("Music", music.c_str(), "mp3")}));
    m_downloader->Get()->Notify(EventSettingsChanged, 2, 0);
    PumpUntil([&] { return ComboEntries(hDlg, IDC_NEWDL_CATEGORY).size() == 2; }, 10000);
    EXPECT_EQ((std::vector<std::string>{"Texts", "Music"}), ComboEntries(hDlg, IDC_NEWDL_CATEGORY));
    EXPECT_EQ(0, Selected(hDlg, IDC_NEWDL_CATEGORY));
}

TEST_F(NewDownloadChecksTest, TheLoginComesFromTheUrlOrTheSiteListAndThePasswordLeavesTheText)
{
    ASSERT_TRUE(AddSite(CSiteLogin(TRUE, "files.example", "ann", "site-pw")));
    HWND hDlg = OpenAndWait(FALSE, nullptr);
    ASSERT_NE(nullptr, hDlg);
    ::SendMessageA(hDlg, WM_COMMAND, MAKEWPARAM(IDC_NEWDL_ADVANCED, BN_CLICKED),
                   reinterpret_cast<LPARAM>(::GetDlgItem(hDlg, IDC_NEWDL_ADVANCED)));
    EXPECT_FALSE(Checked(hDlg, IDC_NEWDL_LOGIN));
    EXPECT_FALSE(Enabled(hDlg, IDC_NEWDL_USER));

    // Typed one character at a time: once the host follows the login, the text loses the password.
    TypeUrl(hDlg, "http://joe:p%40ss@127.0.0.1/f.zip");
    EXPECT_EQ("http://joe@127.0.0.1/f.zip", ItemText(hDlg, IDC_NEWDL_URL));
    EXPECT_TRUE(Checked(hDlg, IDC_NEWDL_LOGIN));
    EXPECT_TRUE(Enabled(hDlg, IDC_NEWDL_USER));
    EXPECT_TRUE(Enabled(hDlg, IDC_NEWDL_PASSWORD));
    EXPECT_EQ("joe", ItemText(hDlg, IDC_NEWDL_USER));
    EXPECT_EQ("p@ss", ItemText(hDlg, IDC_NEWDL_PASSWORD));

    // A password typed into the login part stays while the caret is in it, and leaves with the focus.
    HWND hEdit = UrlEdit(hDlg);
    int afterUser = static_cast<int>(std::string("http://joe").size());
    ::SendMessageA(hEdit, EM_SETSEL, afterUser, afterUser);
    TypeUrl(hDlg, ":new");
    EXPECT_EQ("http://joe:new@127.0.0.1/f.zip", ItemText(hDlg, IDC_NEWDL_URL));
    EXPECT_EQ("new", ItemText(hDlg, IDC_NEWDL_PASSWORD));
    ::SendMessageA(hDlg, WM_COMMAND, MAKEWPARAM(IDC_NEWDL_URL, CBN_KILLFOCUS),
                   reinterpret_cast<LPARAM>(::GetDlgItem(hDlg, IDC_NEWDL_URL)));
    Drain();
    EXPECT_EQ("http://joe@127.0.0.1/f.zip", ItemText(hDlg, IDC_NEWDL_URL));
    EXPECT_EQ("new", ItemText(hDlg, IDC_NEWDL_PASSWORD));

    // A server of the site list brings its login; any other server clears it.
    PasteUrl(hDlg, "ftp://files.example/pub/x.zip");
    EXPECT_TRUE(Checked(hDlg, IDC_NEWDL_LOGIN));
    EXPECT_EQ("ann", ItemText(hDlg, IDC_NEWDL_USER));
    EXPECT_EQ("site-pw", ItemText(hDlg, IDC_NEWDL_PASSWORD));
    PasteUrl(hDlg, "http://other.example/x.zip");
    EXPECT_FALSE(Checked(hDlg, IDC_NEWDL_LOGIN));
    EXPECT_FALSE(Enabled(hDlg, IDC_NEWDL_USER));
    EXPECT_EQ("", ItemText(hDlg, IDC_NEWDL_USER));
    EXPECT_EQ("", ItemText(hDlg, IDC_NEWDL_PASSWORD));

    // "Login is required" enables the fields.
    Click(hDlg, IDC_NEWDL_LOGIN);
    PumpUntil([&] { return Enabled(hDlg, IDC_NEWDL_USER); }, 5000);
    EXPECT_TRUE(Enabled(hDlg, IDC_NEWDL_PASSWORD));

    // A URL given with a password shows without it from the start.
    CloseDialog();
    hDlg = OpenAndWait(FALSE, "http://max:hidden@127.0.0.1/g.zip");
    ASSERT_NE(nullptr, hDlg);
    PumpUntil([&] { return ItemText(hDlg, IDC_NEWDL_URL) == "http://max@127.0.0.1/g.zip"; }, 5000);
    EXPECT_EQ("http://max@127.0.0.1/g.zip", ItemText(hDlg, IDC_NEWDL_URL));
    EXPECT_EQ("hidden", ItemText(hDlg, IDC_NEWDL_PASSWORD));
}
