// The FTP browser as a user meets it, in the real program against a real FTP server on 127.0.0.1: browse
// to a folder, see it in tree and list, rename a file, create a folder, delete it, upload a local file and
// download one through the New Download dialog; every change is checked on the server's disk, and the FTP
// log shows the dialogue without the password.
#include <windows.h>
#include <commctrl.h>

#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "support/WaitUntil.h"
#include "ui/ProgramProcess.h"
#include "ui/RemoteControls.h"

using namespace tw_test;

namespace {

// The limit in milliseconds for a single wait, not for a whole test. The waits run one after
// another, so a slow run can take far longer than this in total.
const DWORD kLimitMs = 60000;
const char kRoot[] = "Software\\Orvane\\Tarnwick";

// The command ids go to the main frame as the whole wParam of WM_COMMAND. They all fit in 16 bits,
// so the high word stays zero, as it is for a command chosen from a menu.
enum {
    IdAddress = 1009, IdUser = 1001, IdPassword = 1002, IdTree = 1011, IdList = 1010, IdLog = 1117,
    CmdStart = 32912, CmdRename = 32913, CmdCreateFolder = 32919, CmdDelete = 32808, CmdUpload = 32968,
    CmdProperties = 32927, CmdDownload = 32921, IdStatus = 1129
};

void SetValue(const char* name, DWORD value) { SetDWord(kRoot, name, value); }

// The bytes depend only on size and seed, so the same string serves as file content and as
// expected result. The term i / 509 shifts the sequence by one every 509 bytes; without it the
// data would repeat every 251 bytes. With seed 1, byte 0 is 1, byte 1 is 14 and byte 509 is 6619 %
// 251 = 93. Zero, CR and LF all occur, so a transfer that translates line ends shows up as a
// difference.
std::string Pattern(size_t size, int seed)
{
    std::string data(size, '\0');
    for (size_t i = 0; i < size; ++i)
        data[i] = static_cast<char>((i * 13 + seed + i / 509) % 251);
    return data;
}

void WriteFile(const std::string& path, const std::string& data)
{
    // Binary mode keeps each LF of the data from becoming CR LF. An existing file is truncated,
    // and the stream is closed on return, before the server is asked for the file.
    std::ofstream out(path, std::ios::binary);
    out << data;
}

bool IsFolder(const std::string& path)
{
    DWORD attributes = ::GetFileAttributesA(path.c_str());
    // INVALID_FILE_ATTRIBUTES has all bits set, the directory bit included. Without the first
    // comparison a missing path would count as a folder, and the wait for a deleted folder would
    // never end well.
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY);
}

// Any visible message box or question of the program.
HWND FindQuestion(DWORD pid)
{
    // #32770 is the window class of ordinary dialogs as well as of message boxes, so the No button
    // is what marks a question. Null means none is up yet, and the caller polls.
    for (HWND h : TopLevelWindows(pid, "#32770"))
        if (::IsWindowVisible(h) && ::GetDlgItem(h, IDNO))
            return h;
    return nullptr;
}

class FtpBrowserProgramTest : public ::testing::Test
{
protected:
    static void SetUpTestSuite()
    {
        s_exe = InstallProgram(TW_PROGRAM_BUILD_DIR);
        s_downloads = Env("TW_TEST_WORK_WIN") + "\\Downloads";
        ::CreateDirectoryA(s_downloads.c_str(), nullptr);
        // Wine's Explorer takes the desktop name from the first value and looks up the size of
        // that name in the second, so the two belong together.
        SetString("Software\\Wine\\Explorer", "Desktop", "Default");
        SetString("Software\\Wine\\Explorer\\Desktops", "Default", "1280x1000");
        RunProcess(s_exe, "/RegServer", 30000);
        // All these values are written before a test starts the program. The folder has to be
        // s_downloads, because the test looks there for the finished download.
        SetString(kRoot, "csDefDownloadFolder", s_downloads);
        SetValue("bShowBasket", 0);
        SetValue("iActiveMainPage", 1);
        SetValue("bFTPSurferLogin", 1);
        SetValue("bFTPLog", 1);
        SetValue("bShowSurferFolderTree", 1);
    }
    static std::string s_exe, s_downloads;
};

std::string FtpBrowserProgramTest::s_exe, FtpBrowserProgramTest::s_downloads;

// One FTP server of the tests and the login the browser uses for it.
struct CServer
{
    // Starts each screenshot name, so the runs against the two servers keep separate pictures.
    const char* name;       // of the screenshots
    // This and the next field name environment variables; their values are read when the test
    // runs.
    const char* portVariable;
    const char* rootVariable;
    const char* user;       // null: the browser's anonymous login as it stands
    // Must be set whenever user is, as both are typed into the login fields together.
    const char* password;
};

// The steps build on each other: the file renamed here is the one whose properties are shown and
// which is downloaded later. A failed ASSERT leaves only this function, which must return void for
// that, so the tests do nothing after calling it.
void BrowseChangeAndDownload(const CServer& site, const std::string& exe, const std::string& downloads)
{
    const std::string server = Env(site.rootVariable);
    const std::string pub = server + "\\pub";
    ::CreateDirectoryA(pub.c_str(), nullptr);
    const std::string data = Pattern(300000, 1);
    WriteFile(pub + "\\data.bin", data);
    WriteFile(server + "\\readme.txt", "hello\r\n");
    // Another seed and another size than data.bin, so neither file can pass for the other.
    const std::string upload = Pattern(120000, 7);
    const std::string local = Env("TW_TEST_WORK_WIN") + "\\upload-me.bin";
    WriteFile(local, upload);

    ProgramProcess app;
    ASSERT_TRUE(StartProcess(app, exe, ""));
    const DWORD pid = app.pi.dwProcessId;
    HWND hFrame = WaitForMainFrame(pid, kLimitMs);
    ASSERT_NE(nullptr, hFrame);
    HWND hTree = nullptr;
    ASSERT_TRUE(WaitUntil([&] { return (hTree = FindChild(hFrame, "SysTreeView32", IdTree)) != nullptr; }, kLimitMs));
    // GetDlgItem searches direct children only, so the list, the log and the address fields are
    // looked up in the tree's parent and not in the frame.
    HWND hBrowser = ::GetParent(hTree);
    HWND hList = ::GetDlgItem(hBrowser, IdList);
    HWND hLog = ::GetDlgItem(hBrowser, IdLog);
    ASSERT_TRUE(WaitUntil([&] { return ::IsWindowVisible(hTree) != FALSE; }, kLimitMs));

    // The address and a login, typed as a user would, then Start Surfing from the menu.
    const std::string address = "ftp://127.0.0.1:" + Env(site.portVariable) + "/";
    ::SendMessageA(::GetDlgItem(hBrowser, IdAddress), WM_SETTEXT, 0, reinterpret_cast<LPARAM>(address.c_str()));
    // SendMessage returns after the field has taken the text, so the login is complete before the
    // start command. Commands and clicks are posted instead: a handler that runs a modal dialog
    // would hold a sending test until the dialog closes, and the test itself has to operate that
    // dialog.
    if (site.user) {
        ::SendMessageA(::GetDlgItem(hBrowser, IdUser), WM_SETTEXT, 0, reinterpret_cast<LPARAM>(site.user));
        ::SendMessageA(::GetDlgItem(hBrowser, IdPassword), WM_SETTEXT, 0, reinterpret_cast<LPARAM>(site.password));
    }
    ::PostMessageA(hFrame, WM_COMMAND, CmdStart, 0);
    if (site.user) {
        // A login of its own: the browser offers to save it for the site; Yes, so that the download of a
        // file of the site finds it.
        HWND hQuestion = nullptr;
        ASSERT_TRUE(WaitUntil([&] { return (hQuestion = FindQuestion(pid)) != nullptr; }, kLimitMs));
        SaveScreenshot(TW_UI_SHOT_DIR, std::string(site.name) + "-save-login-question", hQuestion);
        ::PostMessageA(hQuestion, WM_COMMAND, IDYES, 0);
    }

    HTREEITEM hRoot = nullptr, hPub = nullptr;
    ASSERT_TRUE(WaitUntil([&] {
        hRoot = FindTreeChild(hTree, TVI_ROOT, address);
        return hRoot && (hPub = FindTreeChild(hTree, hRoot, "pub")) != nullptr;
    }, kLimitMs));
    EXPECT_TRUE(WaitUntil([&] { return FindListRow(hList, "readme.txt") >= 0; }, kLimitMs));
    // The root's list has no ".." row.
    EXPECT_EQ(-1, FindListRow(hList, ".."));

    // Into pub: its files, with ".." first.
    ASSERT_TRUE(ClickTreeItem(hTree, hPub));
    // The result is kept and asserted after the screenshot, so a failed listing leaves a picture
    // too.
    bool listed = WaitUntil([&] { return FindListRow(hList, "data.bin") >= 0; }, kLimitMs);
    SaveScreenshot(TW_UI_SHOT_DIR, std::string(site.name) + "-browsing");
    ASSERT_TRUE(listed);
    EXPECT_EQ(0, FindListRow(hList, ".."));
    EXPECT_FALSE(ListCell(hList, FindListRow(hList, "data.bin"), 1).empty());

    // Rename data.bin to moved.bin.
    ASSERT_TRUE(ClickListRow(hList, FindListRow(hList, "data.bin")));
    // The command is posted only when the list reports one selected row, since it carries no file
    // name itself.
    ASSERT_TRUE(WaitUntil([&] { return ::SendMessageA(hList, LVM_GETSELECTEDCOUNT, 0, 0) == 1; }, kLimitMs));
    ::PostMessageA(hFrame, WM_COMMAND, CmdRename, 0);
    HWND hRename = WaitForProgramDialog(pid, "Rename File", kLimitMs);
    ASSERT_NE(nullptr, hRename);
    // 1127 shows the present name, which proves that the dialog took the clicked row; 1128 takes
    // the new one.
    EXPECT_EQ("data.bin", WindowText(::GetDlgItem(hRename, 1127)));
    ::SendMessageA(::GetDlgItem(hRename, 1128), WM_SETTEXT, 0, reinterpret_cast<LPARAM>("moved.bin"));
    ::PostMessageA(::GetDlgItem(hRename, IDOK), BM_CLICK, 0, 0);
    // The status shows first, then Cancel becomes Close.
    EXPECT_TRUE(WaitUntil([&] {
        return WindowText(::GetDlgItem(hRename, IdStatus)) == "Rename succeeded" &&
               WindowText(::GetDlgItem(hRename, IDCANCEL)) == "Close";
    }, kLimitMs)) << WindowText(::GetDlgItem(hRename, IdStatus)) << " / " << WindowText(::GetDlgItem(hRename, IDCANCEL));
    SaveScreenshot(TW_UI_SHOT_DIR, std::string(site.name) + "-rename", hRename);
    ::PostMessageA(::GetDlgItem(hRename, IDCANCEL), BM_CLICK, 0, 0);
    EXPECT_TRUE(WaitUntil([&] { return !::IsWindow(hRename); }, kLimitMs));
    // The dialog has already reported success, so the disk is checked without waiting. The list is
    // refreshed separately and needs its own wait below.
    EXPECT_TRUE(FileExists(pub + "\\moved.bin"));
    EXPECT_FALSE(FileExists(pub + "\\data.bin"));
    EXPECT_TRUE(WaitUntil([&] { return FindListRow(hList, "moved.bin") >= 0; }, kLimitMs));

    // Create pub/newdir.
    ASSERT_TRUE(ClickTreeItem(hTree, hPub));
    ::PostMessageA(hFrame, WM_COMMAND, CmdCreateFolder, 0);
    HWND hCreate = WaitForProgramDialog(pid, "Create Folder", kLimitMs);
    ASSERT_NE(nullptr, hCreate);
    ::SendMessageA(::GetDlgItem(hCreate, 1139), WM_SETTEXT, 0, reinterpret_cast<LPARAM>("newdir"));
    ::PostMessageA(::GetDlgItem(hCreate, IDOK), BM_CLICK, 0, 0);
    EXPECT_TRUE(WaitUntil([&] { return WindowText(::GetDlgItem(hCreate, IdStatus)) == "Folder is created"; }, kLimitMs));
    SaveScreenshot(TW_UI_SHOT_DIR, std::string(site.name) + "-create-folder", hCreate);
    ::PostMessageA(::GetDlgItem(hCreate, IDCANCEL), BM_CLICK, 0, 0);
    EXPECT_TRUE(IsFolder(pub + "\\newdir"));

    // Delete it again, from the tree.
    HTREEITEM hNew = nullptr;
    ASSERT_TRUE(WaitUntil([&] { return (hNew = FindTreeChild(hTree, hPub, "newdir")) != nullptr; }, kLimitMs));
    ASSERT_TRUE(ClickTreeItem(hTree, hNew));
    ::PostMessageA(hFrame, WM_COMMAND, CmdDelete, 0);
    HWND hDelete = WaitForProgramDialog(pid, "Delete Files", kLimitMs);
    ASSERT_NE(nullptr, hDelete);
    SaveScreenshot(TW_UI_SHOT_DIR, std::string(site.name) + "-delete", hDelete);
    ::PostMessageA(::GetDlgItem(hDelete, IDOK), BM_CLICK, 0, 0);
    EXPECT_TRUE(WaitUntil([&] { return !IsFolder(pub + "\\newdir"); }, kLimitMs));
    // The OK button first starts the deletion and later closes the dialog under the label Close.
    // The second click has to wait for that label; the folder's disappearance from disk alone
    // doesn't show that the dialog is done.
    EXPECT_TRUE(WaitUntil([&] { return WindowText(::GetDlgItem(hDelete, IDOK)) == "Close"; }, kLimitMs));
    SaveScreenshot(TW_UI_SHOT_DIR, std::string(site.name) + "-delete-done", hDelete);
    ::PostMessageA(::GetDlgItem(hDelete, IDOK), BM_CLICK, 0, 0);
    EXPECT_TRUE(WaitUntil([&] { return !::IsWindow(hDelete); }, kLimitMs));

    // Upload a local file into pub through the file dialog.
    hPub = FindTreeChild(hTree, hRoot, "pub");
    // The handle of pub was fetched anew above, because an HTREEITEM is valid only as long as its
    // item exists and the tree has changed since.
    ASSERT_TRUE(ClickTreeItem(hTree, hPub));
    ::PostMessageA(hFrame, WM_COMMAND, CmdUpload, 0);
    HWND hUpload = WaitForProgramDialog(pid, "Upload", kLimitMs);
    ASSERT_NE(nullptr, hUpload);
    // OK starts out disabled, which gives the later wait for an enabled button its meaning: the
    // chosen file has arrived in the dialog.
    EXPECT_FALSE(::IsWindowEnabled(::GetDlgItem(hUpload, IDOK)));
    ::PostMessageA(::GetDlgItem(hUpload, 1008), BM_CLICK, 0, 0);
    HWND hOpen = nullptr;
    // The upload dialog has the same window class, so it is excluded by handle. 1148 and 1152 are
    // the standard ids of the file name field in the common file dialog, as a combo box or as a
    // plain edit field.
    ASSERT_TRUE(WaitUntil([&] {
        for (HWND h : TopLevelWindows(pid, "#32770"))
            if (::IsWindowVisible(h) && h != hUpload && (::GetDlgItem(h, 1148) || ::GetDlgItem(h, 1152)))
                hOpen = h;
        return hOpen != nullptr;
    }, kLimitMs));
    HWND hName = ::GetDlgItem(hOpen, 1148) ? ::GetDlgItem(hOpen, 1148) : ::GetDlgItem(hOpen, 1152);
    ::SendMessageA(hName, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(local.c_str()));
    ::PostMessageA(::GetDlgItem(hOpen, IDOK), BM_CLICK, 0, 0);
    ASSERT_TRUE(WaitUntil([&] { return ::IsWindowEnabled(::GetDlgItem(hUpload, IDOK)) != FALSE; }, kLimitMs));
    SaveScreenshot(TW_UI_SHOT_DIR, std::string(site.name) + "-upload", hUpload);
    ::PostMessageA(::GetDlgItem(hUpload, IDOK), BM_CLICK, 0, 0);
    EXPECT_TRUE(WaitUntil([&] { return WindowText(::GetDlgItem(hUpload, IDOK)) == "Close"; }, kLimitMs));
    SaveScreenshot(TW_UI_SHOT_DIR, std::string(site.name) + "-upload-done", hUpload);
    ::PostMessageA(::GetDlgItem(hUpload, IDOK), BM_CLICK, 0, 0);
    // The whole content is compared on every poll, so a partly written file just means another
    // round.
    EXPECT_TRUE(WaitUntil([&] { return ReadFileText(pub + "\\upload-me.bin") == upload; }, kLimitMs));
    EXPECT_TRUE(WaitUntil([&] { return FindListRow(hList, "upload-me.bin") >= 0; }, kLimitMs));

    // The properties of one file.
    ASSERT_TRUE(ClickListRow(hList, FindListRow(hList, "moved.bin")));
    ASSERT_TRUE(WaitUntil([&] { return ::SendMessageA(hList, LVM_GETSELECTEDCOUNT, 0, 0) == 1; }, kLimitMs));
    ::PostMessageA(hFrame, WM_COMMAND, CmdProperties, 0);
    HWND hProperties = WaitForProgramDialog(pid, "Properties", kLimitMs);
    ASSERT_NE(nullptr, hProperties);
    SaveScreenshot(TW_UI_SHOT_DIR, std::string(site.name) + "-properties", hProperties);
    ::PostMessageA(hProperties, WM_COMMAND, IDCANCEL, 0);
    EXPECT_TRUE(WaitUntil([&] { return !::IsWindow(hProperties); }, kLimitMs));

    // Download moved.bin through the New Download dialog: it arrives byte-identical.
    ASSERT_TRUE(ClickListRow(hList, FindListRow(hList, "moved.bin")));
    ASSERT_TRUE(WaitUntil([&] { return ::SendMessageA(hList, LVM_GETSELECTEDCOUNT, 0, 0) == 1; }, kLimitMs));
    ::PostMessageA(hFrame, WM_COMMAND, CmdDownload, 0);
    HWND hNewDownload = WaitForProgramDialog(pid, "New Download", kLimitMs);
    ASSERT_NE(nullptr, hNewDownload);
    SaveScreenshot(TW_UI_SHOT_DIR, std::string(site.name) + "-new-download", hNewDownload);
    ::PostMessageA(::GetDlgItem(hNewDownload, 1088), BM_CLICK, 0, 0);
    // The expected bytes are those written as data.bin at the start, so this also shows that
    // renaming left the content alone. A partial file compares unequal until its last byte is
    // there.
    EXPECT_TRUE(WaitUntil([&] { return ReadFileText(downloads + "\\moved.bin") == data; }, 120000));

    // The log holds the dialogue, never the password.
    int rows = static_cast<int>(SendBounded(hLog, LVM_GETITEMCOUNT, 0, 0));
    const std::string user = std::string("USER ") + (site.user ? site.user : "anonymous");
    bool sawUser = false;
    for (int i = 0; i < rows; ++i) {
        std::string text = ListCell(hLog, i, 4);
        if (text.find(user) != std::string::npos)
            sawUser = true;
        // Without a password there is nothing to search for, and passing null to find would be
        // undefined.
        if (site.password)
            EXPECT_EQ(std::string::npos, text.find(site.password)) << text;
    }
    // An empty log would pass the password check without proving anything; finding the USER line
    // shows that the dialogue was really recorded.
    EXPECT_TRUE(sawUser) << rows;
    SaveScreenshot(TW_UI_SHOT_DIR, std::string(site.name) + "-browser-log");
    ASSERT_TRUE(CloseProgram(hFrame, kLimitMs));
}

TEST_F(FtpBrowserProgramTest, BrowsesChangesAndDownloadsFilesOfAnFtpSite)
{
    BrowseChangeAndDownload({"pyftpdlib", "TW_FTP_PORT", "TW_FTP_ROOT_WIN", "tester", "secret"}, s_exe, s_downloads);
}

TEST_F(FtpBrowserProgramTest, DoesTheSameOnASecondServerAnonymously)
{
    // The variable is both the switch and the reason: any text in it skips the test and is
    // reported as the message.
    if (!Env("TW_VSFTPD_UNAVAILABLE").empty())
        GTEST_SKIP() << Env("TW_VSFTPD_UNAVAILABLE");
    // With a null user the login fields stay untouched, no question about saving is awaited, and
    // the log must show USER anonymous.
    BrowseChangeAndDownload({"vsftpd", "TW_VSFTPD_PORT", "TW_VSFTPD_ROOT_WIN", nullptr, nullptr}, s_exe, s_downloads);
}

}  // namespace
