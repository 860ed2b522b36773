// The installer as a user meets it: the program of the installable layout started with "/OVInst" shows the
// wizard, which is stepped through with its buttons; then the installed files, the registry and the
// shortcuts are checked, the installed program downloads a file, and "/OVUninst" removes exactly what the
// installation made while a file the user put in the installation folder stays.
#include <windows.h>
#include <shlobj.h>
#include <winioctl.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "ui/ProgramProcess.h"

using namespace tw_test;

namespace {

// Drives the real program from outside, as separate processes, and judges it by its windows, files
// and registry entries. The helpers find dialogs by process id, read controls with a time limit
// and post button commands; the fixture starts the wizard from a private copy of the layout. A
// test waits for a page's title in control 1056 before it presses 1008, because a press is only
// posted and the page changes later. The tests share registry keys, shortcuts and the
// single-instance marker, so they have to run one after another and clean up behind them.
const DWORD kLimitMs = 90000;
const char kRoot[] = "Software\\Orvane\\Tarnwick";
const char kUninstallKey[] = "Software\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\"
                             "Tarnwick{7791C57B-34DA-4a7d-BCA4-AF436EA7DBD2}";
const char kMenuKey[] = "Software\\Microsoft\\Internet Explorer\\MenuExt\\Download With Tarnwick";

// Lists the files directly in the original layout, without folders, and sorts them so that the
// list can be compared with FolderFiles. SetUp copies this same set. A layout that cannot be read
// gives an empty list.
std::vector<std::string> DistFiles()
{
    std::vector<std::string> names;
    WIN32_FIND_DATAA fd;
    HANDLE h = ::FindFirstFileA((WinPath(TW_DIST_DIR) + "\\*").c_str(), &fd);
    if (h == INVALID_HANDLE_VALUE)
        return names;
    do {
        if (!(fd.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY))
            names.push_back(fd.cFileName);
    } while (::FindNextFileA(h, &fd));
    ::FindClose(h);
    std::sort(names.begin(), names.end());
    return names;
}

// Unlike DistFiles this keeps folders in the result, so that a stray folder in the installation
// shows up as a difference. Only the two dot entries are left out.
std::vector<std::string> FolderFiles(const std::string& folder)
{
    std::vector<std::string> names;
    WIN32_FIND_DATAA fd;
    HANDLE h = ::FindFirstFileA((folder + "\\*").c_str(), &fd);
    if (h == INVALID_HANDLE_VALUE)
        return names;
    do {
        std::string n = fd.cFileName;
        if (n != "." && n != "..")
            names.push_back(n);
    } while (::FindNextFileA(h, &fd));
    ::FindClose(h);
    std::sort(names.begin(), names.end());
    return names;
}

// The buffer starts empty and the result of the call is not looked at, so an empty string is the
// sign that there is no such folder.
std::string ShellFolder(int csidl)
{
    char path[MAX_PATH] = "";
    ::SHGetFolderPathA(nullptr, csidl, nullptr, 0, path);
    return path;
}

std::string Lower(std::string s)
{
    // The unsigned parameter matters: tolower is undefined for negative values, which a plain char
    // above 127 can become.
    std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return static_cast<char>(::tolower(c)); });
    return s;
}

// Creates the key together with missing parents, and does nothing when it cannot be opened. The
// size includes the closing zero, as REG_SZ expects.
void SetString(HKEY root, const char* path, const char* name, const char* value)
{
    HKEY h = nullptr;
    if (::RegCreateKeyExA(root, path, 0, nullptr, 0, KEY_WRITE, nullptr, &h, nullptr) != ERROR_SUCCESS)
        return;
    ::RegSetValueExA(h, name, 0, REG_SZ, reinterpret_cast<const BYTE*>(value), static_cast<DWORD>(strlen(value) + 1));
    ::RegCloseKey(h);
}

// Returns 0xFFFFFFFF when the key or value is missing or is not a DWORD. The numbers compared with
// it here run from 0 to 4, so the two cannot be confused.
DWORD RegDWord(HKEY root, const std::string& path, const char* name)
{
    HKEY h = nullptr;
    DWORD v = 0xFFFFFFFF, size = sizeof v, type = 0;
    if (::RegOpenKeyExA(root, path.c_str(), 0, KEY_READ, &h) != ERROR_SUCCESS)
        return v;
    // A value of another type may already have filled v by the time its type is checked, so v is
    // set back.
    if (::RegQueryValueExA(h, name, nullptr, &type, reinterpret_cast<BYTE*>(&v), &size) != ERROR_SUCCESS || type != REG_DWORD)
        v = 0xFFFFFFFF;
    ::RegCloseKey(h);
    return v;
}

// Visible dialog-class windows of the process.
std::vector<HWND> Dialogs(DWORD pid)
{
    std::vector<HWND> out;
    // #32770 is the window class of Windows dialogs. The wizard and the message boxes both have
    // it, so callers tell them apart by their text.
    for (HWND h : TopLevelWindows(pid, "#32770"))
        if (::IsWindowVisible(h))
            out.push_back(h);
    return out;
}

// The message box of the process showing text that contains the part (a dialog with a 0xFFFF static).
HWND WaitForMessageBox(DWORD pid, const std::string& part, DWORD timeoutMs = kLimitMs)
{
    // Stays null when the time runs out, so callers have to check the result before pressing a
    // button.
    HWND found = nullptr;
    WaitUntil([&] {
        for (HWND h : Dialogs(pid))
            if (MessageBoxText(h).find(part) != std::string::npos) {
                found = h;
                return true;
            }
        return false;
    }, timeoutMs);
    return found;
}

// Posts the command that a click on the button would give its dialog. It has to be posted, not
// sent: the handler may open a message box and return only when that is answered, and it is this
// test that answers it. The enabled state of the button is not looked at.
void Press(HWND hDialog, int id)
{
    ::PostMessageA(hDialog, WM_COMMAND, MAKEWPARAM(id, BN_CLICKED), reinterpret_cast<LPARAM>(::GetDlgItem(hDialog, id)));
}

// The text of a control of another process (WM_GETTEXT is carried across processes; edits keep their
// text where GetWindowText of another process does not look).
std::string ItemText(HWND hDialog, int id)
{
    // Longer text is cut to fit the buffer. A missing control, a hung program or five seconds
    // without an answer all give an empty string.
    char buf[4096] = "";
    DWORD_PTR got = 0;
    if (!::SendMessageTimeoutA(::GetDlgItem(hDialog, id), WM_GETTEXT, sizeof buf, reinterpret_cast<LPARAM>(buf),
                               SMTO_ABORTIFHUNG, 5000, &got))
        return std::string();
    return std::string(buf, got < sizeof buf ? got : 0);
}

// A screenshot of the display; a window just found is drawn first, so that it is not caught unpainted.
void Shot(const std::string& name, HWND hFresh = nullptr)
{
    if (hFresh) {
        // Its thread has gone through its first messages once it answers; the redraw then comes as a sent
        // paint request.
        DWORD_PTR ignored = 0;
        ::SendMessageTimeoutA(hFresh, WM_NULL, 0, 0, SMTO_ABORTIFHUNG, 5000, &ignored);
        ::RedrawWindow(hFresh, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_FRAME | RDW_ALLCHILDREN | RDW_UPDATENOW);
        ::SendMessageTimeoutA(hFresh, WM_NULL, 0, 0, SMTO_ABORTIFHUNG, 5000, &ignored);
    }
    SaveScreenshot(TW_UI_SHOT_DIR, name);
}

// The fixture of the installer tests. m_dist is a copy of the layout, so a test can add files such
// as locked.bin to it without touching the original. There is no TearDown: a test has to delete
// what it added, because the full installation test compares both the installed files and m_dist
// with the original layout.
class InstallTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // A virtual desktop, so that windows and message boxes are drawn with their frames.
        SetString(HKEY_CURRENT_USER, "Software\\Wine\\Explorer", "Desktop", "Default");
        // Works together with the value above: that one selects the desktop named Default, this
        // one gives the size for that name.
        SetString(HKEY_CURRENT_USER, "Software\\Wine\\Explorer\\Desktops", "Default", "1024x768");
        m_dist = Env("TW_TEST_WORK_WIN") + "\\dist";
        ::CreateDirectoryA(m_dist.c_str(), nullptr);
        // Existing copies are overwritten, but files that an earlier test added are not removed
        // here.
        for (const std::string& f : DistFiles())
            ::CopyFileA((WinPath(TW_DIST_DIR) + "\\" + f).c_str(), (m_dist + "\\" + f).c_str(), FALSE);
    }

    // Starts the layout's program with the switch and waits for its wizard.
    HWND StartWizard(ProgramProcess& proc)
    {
        if (!StartProcess(proc, m_dist + "\\Tarnwick.exe", "/OVInst"))
            return nullptr;
        HWND hWizard = nullptr;
        // Only the first 16 characters of the caption are compared, the length of "Install
        // Tarnwick", so whatever follows the name does not matter. The result is null if no such
        // window appears in time.
        WaitUntil([&] {
            for (HWND h : Dialogs(proc.pi.dwProcessId))
                if (WindowText(h).compare(0, 16, "Install Tarnwick") == 0)
                    hWizard = h;
            return hWizard != nullptr;
        }, kLimitMs);
        return hWizard;
    }

    // The visible page of the wizard that holds the control.
    static HWND PageWith(HWND hWizard, int id)
    {
        HWND found = nullptr;
        WaitUntil([&] {
            // The pages are child dialogs of the wizard, so Dialogs, which looks at top-level
            // windows, does not return them. A page counts only when it is visible as well, since
            // a hidden page can hold the control too.
            for (HWND h = ::FindWindowExA(hWizard, nullptr, "#32770", nullptr); h; h = ::FindWindowExA(hWizard, h, "#32770", nullptr))
                if (::IsWindowVisible(h) && ::GetDlgItem(h, id))
                    found = h;
            return found != nullptr;
        }, kLimitMs);
        return found;
    }

    // From the welcome page through the agreement to the folder page; the folder page.
    HWND ToFolderPage(HWND hWizard)
    {
        // Button 1008 is the same on every page, so a press before the new title has arrived would
        // act on the page still showing. The titles are not asserted here; a walk that got stuck
        // ends with a null page below.
        WaitForWizardTitle(hWizard, "Welcome to the Tarnwick setup program.");
        Press(hWizard, 1008);
        WaitForWizardTitle(hWizard,
                           "Please read the following license agreement. To install this product you must accept the agreement.");
        Press(hWizard, 1008);
        WaitForWizardTitle(hWizard, "Please select the location to install Tarnwick.");
        return PageWith(hWizard, 1002);
    }

    // A failed copy: its two messages are confirmed and the question whether to cancel is answered.
    static bool AnswerCopyFailure(DWORD pid, int answer)
    {
        // The three boxes come one after another, each only once the one before has been answered.
        // IDNO as the last answer brings the wizard back to the options page, IDYES ends the
        // set-up. False means that one of them never came.
        HWND hFailed = WaitForMessageBox(pid, "File copy operation failed.");
        if (!hFailed)
            return false;
        Shot("setup-5-copy-failed", hFailed);
        Press(hFailed, IDOK);
        HWND hReboot = WaitForMessageBox(pid, "Try to reboot the system");
        if (!hReboot)
            return false;
        Press(hReboot, IDOK);
        HWND hAsk = WaitForMessageBox(pid, "Are you sure you want to cancel the installation?");
        if (!hAsk)
            return false;
        Press(hAsk, answer);
        return true;
    }

    // Returns the wizard whether or not the title appeared, so that the call can be nested in
    // ItemText. A caller that depends on the page has to compare the title itself.
    HWND WaitForWizardTitle(HWND hWizard, const std::string& title)
    {
        WaitUntil([&] { return ItemText(hWizard, 1056) == title; }, kLimitMs);
        return hWizard;
    }

    std::string m_dist;
};

// Follows one installation through its whole life. The later parts need what the earlier ones
// left: the uninstall checks reuse the file list, the class id and the link paths gathered while
// the program was installed.
TEST_F(InstallTest, InstallDownloadAndUninstall)
{
    const std::string programFiles = RegString(HKEY_LOCAL_MACHINE, "SOFTWARE\\Microsoft\\Windows\\CurrentVersion",
                                               "ProgramFilesDir");
    ASSERT_NE("<missing>", programFiles);
    const std::string installed = programFiles + "\\Tarnwick";
    const std::string documents = ShellFolder(CSIDL_PERSONAL);
    ASSERT_FALSE(documents.empty());
    const std::string downloads = documents + "\\Downloads";
    // Every folder the installation touches lies inside this test's own prefix or home.
    const std::string home = Lower(WinPath(Env("HOME")));
    // Only the start of the path counts, below the home folder or on drive C:. Both sides are in
    // lower case, because Windows paths may differ in case alone.
    for (const std::string& f : {ShellFolder(CSIDL_DESKTOPDIRECTORY), ShellFolder(CSIDL_PROGRAMS), documents})
        EXPECT_TRUE(Lower(f).compare(0, home.size(), home) == 0 || Lower(f).compare(0, 3, "c:\\") == 0) << f;

    // ---- the wizard ----
    ProgramProcess setup;
    HWND hWizard = StartWizard(setup);
    ASSERT_NE(nullptr, hWizard);

    // The rows stand in the order of the pages. The back column tells whether button 1009 is
    // visible, which it is not on the first page. The screenshot name also selects the checks made
    // for one page only.
    struct Page { const char* title; const char* next; bool back; const char* shot; } pages[] = {
        {"Welcome to the Tarnwick setup program.", "Next >", false, "setup-1-welcome"},
        {"Please read the following license agreement. To install this product you must accept the agreement.",
         "I Agree", true, "setup-2-agreement"},
        {"Please select the location to install Tarnwick.", "Next >", true, "setup-3-folder"},
        {"Choose additional options.", "Install", true, "setup-4-options"},
    };
    for (const Page& p : pages) {
        WaitForWizardTitle(hWizard, p.title);
        ASSERT_EQ(p.title, ItemText(hWizard, 1056));
        EXPECT_EQ(p.next, ItemText(hWizard, 1008));
        EXPECT_EQ(p.back, ::IsWindowVisible(::GetDlgItem(hWizard, 1009)) != FALSE) << p.title;
        EXPECT_TRUE(::IsWindowVisible(::GetDlgItem(hWizard, IDCANCEL))) << p.title;
        // Set only on the two pages that ask about a missing folder, so after the press they also
        // tell which page's question to expect.
        HWND hFolder = nullptr, hDownload = nullptr;
        if (std::string(p.shot) == "setup-3-folder") {
            hFolder = PageWith(hWizard, 1002);
            ASSERT_NE(nullptr, hFolder);
            EXPECT_EQ(installed, ItemText(hFolder, 1002)) << "a first installation goes below the program files";
            EXPECT_FALSE(ItemText(hFolder, 1061).empty());
            EXPECT_FALSE(ItemText(hFolder, 1062).empty());
            // Control 3004 is visible only when an earlier installation was found;
            // AnEarlierInstallationIsOfferedAndAFailedCopyReturnsToTheOptions checks the other
            // case.
            EXPECT_FALSE(::IsWindowVisible(::GetDlgItem(hFolder, 3004)));
        }
        if (std::string(p.shot) == "setup-4-options") {
            hDownload = PageWith(hWizard, 1007);
            ASSERT_NE(nullptr, hDownload);
            EXPECT_EQ(downloads, ItemText(hDownload, 1001));
            for (int id : {1064, 1006, 1007})
                EXPECT_EQ(BST_CHECKED, ::SendMessageA(::GetDlgItem(hDownload, id), BM_GETCHECK, 0, 0)) << id;
        }
        // Taken before the press, since the page may be gone right after it.
        Shot(p.shot);
        Press(hWizard, 1008);
        if (hFolder) {
            // The press was posted, so the question appears some time later. The wizard moves on
            // only after it has been answered.
            HWND hBox = WaitForMessageBox(setup.pi.dwProcessId, "doesn't exist, do you want to create it?");
            ASSERT_NE(nullptr, hBox);
            EXPECT_EQ("Folder " + installed + " doesn't exist, do you want to create it?", MessageBoxText(hBox));
            Shot("setup-3-folder-question", hBox);
            Press(hBox, IDYES);
        }
        if (hDownload) {
            HWND hBox = WaitForMessageBox(setup.pi.dwProcessId, "doesn't exist, do you want to create it?");
            ASSERT_NE(nullptr, hBox);
            Press(hBox, IDYES);
        }
    }
    // Copying, then the closing page.
    WaitUntil([&] { std::string t = ItemText(hWizard, 1056);
                    return t == "Copying the files" || t == "The installation is finished."; }, kLimitMs);
    // A small layout may be copied before the test looks, so the wait above accepts either title
    // and the picture of the copy page is optional.
    if (ItemText(hWizard, 1056) == "Copying the files")
        Shot("setup-5-copy");
    WaitForWizardTitle(hWizard, "The installation is finished.");
    ASSERT_EQ("The installation is finished.", ItemText(hWizard, 1056));
    EXPECT_EQ("Finish", ItemText(hWizard, 1008));
    EXPECT_FALSE(::IsWindowVisible(::GetDlgItem(hWizard, 1009)));
    EXPECT_FALSE(::IsWindowVisible(::GetDlgItem(hWizard, IDCANCEL)));
    Shot("setup-6-finish");
    Press(hWizard, 1008);
    ASSERT_EQ(0, setup.Wait(kLimitMs)) << "the wizard ends after the post-install set-up";

    // ---- what the installation left ----
    std::vector<std::string> expectedFiles = DistFiles();
    // The copy adds its own list to the files of the layout. The folder has to match the result
    // exactly, which shows missing files as well as extra ones.
    expectedFiles.push_back("TWFiles.lst");
    std::sort(expectedFiles.begin(), expectedFiles.end());
    EXPECT_EQ(expectedFiles, FolderFiles(installed));
    EXPECT_EQ(ReadFileText(m_dist + "\\Tarnwick.exe"), ReadFileText(installed + "\\Tarnwick.exe"));
    EXPECT_EQ("Tarnwick", RegString(HKEY_LOCAL_MACHINE, kUninstallKey, "DisplayName"));
    EXPECT_EQ("\"" + installed + "\\Tarnwick.exe\" /OVUninst", RegString(HKEY_LOCAL_MACHINE, kUninstallKey, "UninstallString"));
    EXPECT_EQ(downloads, RegString(HKEY_CURRENT_USER, kRoot, "csDefDownloadFolder"));
    // The position of a row is also the iNum expected for it, from 0 for Music to 4 for Documents.
    struct Cat { const char* name; const char* ext; } cats[] = {
        {"Music", "mp3,wav,wma,vqf,ogg"}, {"Movies", "mpeg,mpg,mpe,mpa,avi,asf,wmv,mov,ram"},
        {"Pictures", "gif,jpg,jpeg,bmp,rle,png,tiff,tif"}, {"Software", "exe,com"}, {"Documents", "pdf,doc,txt"}};
    for (int i = 0; i < 5; ++i) {
        std::string key = std::string(kRoot) + "\\Categories\\" + cats[i].name;
        EXPECT_EQ(downloads + "\\" + cats[i].name, RegString(HKEY_CURRENT_USER, key, "csFolder")) << cats[i].name;
        EXPECT_EQ(cats[i].ext, RegString(HKEY_CURRENT_USER, key, "csExtList")) << cats[i].name;
        EXPECT_EQ(static_cast<DWORD>(i), RegDWord(HKEY_CURRENT_USER, key, "iNum")) << cats[i].name;
        EXPECT_NE(INVALID_FILE_ATTRIBUTES, ::GetFileAttributesA((downloads + "\\" + cats[i].name).c_str()));
    }
    std::string integration = std::string(kRoot) + "\\Integration";
    EXPECT_TRUE(KeyExists(HKEY_CURRENT_USER, integration));
    // The site keys are numbered from 0. Keys 0 to 3 have to exist and key 4 must not, so the run
    // ends after four.
    for (int i = 0; i < 4; ++i)
        EXPECT_TRUE(KeyExists(HKEY_CURRENT_USER, std::string(kRoot) + "\\Sites\\" + std::to_string(i))) << i;
    EXPECT_FALSE(KeyExists(HKEY_CURRENT_USER, std::string(kRoot) + "\\Sites\\4"));
    // A null name reads the default value of a key. The name leads to the class id, and that to
    // the server path, which has to point at the installed program and not at the copy the set-up
    // ran from. The id is kept for the check after the uninstall.
    std::string clsid = RegString(HKEY_CLASSES_ROOT, "TW.URLReceiver\\CLSID", nullptr);
    EXPECT_NE(std::string::npos,
              Lower(RegString(HKEY_CLASSES_ROOT, "CLSID\\" + clsid + "\\LocalServer32", nullptr)).find(Lower(installed + "\\Tarnwick.exe")));
    std::string bho = RegString(HKEY_CLASSES_ROOT, "Pandrel.IEHandler\\CLSID", nullptr);
    EXPECT_EQ(Lower(installed + "\\Pandrel.dll"), Lower(RegString(HKEY_CLASSES_ROOT, "CLSID\\" + bho + "\\InprocServer32", nullptr)));
    EXPECT_EQ(installed + "\\TWExtMenu.htm", RegString(HKEY_CURRENT_USER, kMenuKey, nullptr));
    const std::string desktopLink = ShellFolder(CSIDL_DESKTOPDIRECTORY) + "\\Tarnwick.lnk";
    const std::string menuLink = ShellFolder(CSIDL_PROGRAMS) + "\\Tarnwick.lnk";
    EXPECT_TRUE(FileExists(desktopLink)) << desktopLink;
    EXPECT_TRUE(FileExists(menuLink)) << menuLink;

    // ---- the installed program downloads a file ----
    std::string data(700 * 1024 + 3, '\0');
    for (size_t i = 0; i < data.size(); ++i)
        data[i] = static_cast<char>((i * 31 + 7) & 0xFF);
    {
        HANDLE h = ::CreateFileA((Env("TW_HTTP_ROOT_WIN") + "\\manual.pdf").c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
        DWORD put = 0;
        ::WriteFile(h, data.data(), static_cast<DWORD>(data.size()), &put, nullptr);
        ::CloseHandle(h);
    }
    {
        ProgramProcess program;
        ASSERT_TRUE(StartProcess(program, installed + "\\Tarnwick.exe", ""));
        // The main window has to be up before the client hands over the address.
        HWND hFrame = WaitForMainFrame(program.pi.dwProcessId, kLimitMs);
        ASSERT_NE(nullptr, hFrame);
        std::string url = "http://127.0.0.1:" + Env("TW_HTTP_PORT") + "/manual.pdf";
        EXPECT_EQ(0, RunProcess(WinPath(TW_CLIENT_EXE), "\"" + url + "\"", kLimitMs));
        // The client may end before the download does, so the file is polled. Comparing the whole
        // content also waits out a file that is only partly written. The extension pdf is in the
        // Documents list checked above, which decides the folder.
        EXPECT_TRUE(WaitUntil([&] { return ReadFileText(downloads + "\\Documents\\manual.pdf") == data; }, kLimitMs, 200))
            << "the download goes to the Documents category's folder";
        Shot("setup-7-installed-program");
        ::PostMessageA(hFrame, WM_CLOSE, 0, 0);
        EXPECT_NE(-1, program.Wait(kLimitMs));
    }

    // ---- uninstall ----
    {
        // Made after the installation, so it is not in TWFiles.lst and the uninstall has to leave
        // it alone.
        HANDLE h = ::CreateFileA((installed + "\\my notes.txt").c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
        DWORD put = 0;
        ::WriteFile(h, "mine", 4, &put, nullptr);
        ::CloseHandle(h);
    }
    ProgramProcess uninstall;
    ASSERT_TRUE(StartProcess(uninstall, installed + "\\Tarnwick.exe", "/OVUninst"));
    HWND hAsk = WaitForMessageBox(uninstall.pi.dwProcessId, "Do you really want to uninstall Tarnwick?");
    ASSERT_NE(nullptr, hAsk);
    Shot("uninstall-1-question", hAsk);
    Press(hAsk, IDYES);
    HWND hUninstall = nullptr;
    // The text grows line by line while the work goes on, so the wait looks for the last line;
    // only then is the whole text compared.
    ASSERT_TRUE(WaitUntil([&] {
        for (HWND h : Dialogs(uninstall.pi.dwProcessId))
            if (WindowText(h) == "UnInstall")
                hUninstall = h;
        return hUninstall && ItemText(hUninstall, 1001).find("Uninstallation is complete") != std::string::npos;
    }, kLimitMs));
    EXPECT_EQ("Cleaning registry\r\nRemoving files\r\nUninstallation is complete", ItemText(hUninstall, 1001));
    // Press would post the command to a disabled button's dialog as well, so the test first waits
    // until OK can be used.
    EXPECT_TRUE(WaitUntil([&] { return ::IsWindowEnabled(::GetDlgItem(hUninstall, IDOK)) != FALSE; }, kLimitMs));
    Shot("uninstall-2-done", hUninstall);
    Press(hUninstall, IDOK);
    EXPECT_EQ(0, uninstall.Wait(kLimitMs));
    // The batch removes the program file once the program has ended.
    EXPECT_TRUE(WaitUntil([&] { return !FileExists(installed + "\\Tarnwick.exe"); }, kLimitMs, 200));
    // Every installed file is gone; what the user (or the program itself, its download list) put there stays.
    for (const std::string& f : expectedFiles)
        EXPECT_FALSE(FileExists(installed + "\\" + f)) << f;
    EXPECT_EQ("mine", ReadFileText(installed + "\\my notes.txt"));
    EXPECT_EQ(data, ReadFileText(downloads + "\\Documents\\manual.pdf")) << "downloads are the user's";
    EXPECT_FALSE(KeyExists(HKEY_LOCAL_MACHINE, kUninstallKey));
    EXPECT_FALSE(KeyExists(HKEY_CURRENT_USER, kRoot));
    EXPECT_FALSE(KeyExists(HKEY_CURRENT_USER, "Software\\Orvane"));
    EXPECT_FALSE(KeyExists(HKEY_CURRENT_USER, kMenuKey));
    EXPECT_FALSE(KeyExists(HKEY_CLASSES_ROOT, "TW.URLReceiver"));
    // Works only because the id was read earlier: the name that led to it is already gone.
    EXPECT_FALSE(KeyExists(HKEY_CLASSES_ROOT, "CLSID\\" + clsid));
    EXPECT_FALSE(KeyExists(HKEY_CLASSES_ROOT, "Pandrel.IEHandler"));
    EXPECT_FALSE(FileExists(desktopLink));
    EXPECT_FALSE(FileExists(menuLink));
    EXPECT_TRUE(FolderFiles(m_dist) == DistFiles()) << "the layout it was installed from is untouched";
}

// Copies nothing. It goes forward and back between the first two pages, starts a second set-up
// beside the first, and answers the cancel question both ways. The last checks expect no registry
// entries at all, so they also need earlier tests to have removed theirs.
TEST_F(InstallTest, BackCancelAndASecondInstaller)
{
    ProgramProcess setup;
    HWND hWizard = StartWizard(setup);
    ASSERT_NE(nullptr, hWizard);
    const std::string welcome = "Welcome to the Tarnwick setup program.";
    const std::string agreement =
        "Please read the following license agreement. To install this product you must accept the agreement.";
    WaitForWizardTitle(hWizard, welcome);
    Press(hWizard, 1008);
    EXPECT_EQ(agreement, ItemText(WaitForWizardTitle(hWizard, agreement), 1056));
    Press(hWizard, 1009);
    EXPECT_EQ(welcome, ItemText(WaitForWizardTitle(hWizard, welcome), 1056));
    EXPECT_FALSE(::IsWindowVisible(::GetDlgItem(hWizard, 1009)));

    // The wizard holds the program's single-instance marker: a second installer only says so.
    {
        ProgramProcess second;
        ASSERT_TRUE(StartProcess(second, m_dist + "\\Tarnwick.exe", "/OVInst"));
        HWND hBox = WaitForMessageBox(second.pi.dwProcessId, "is already running");
        ASSERT_NE(nullptr, hBox);
        EXPECT_EQ("Tarnwick is already running. Close it and restart the installation.", MessageBoxText(hBox));
        Shot("setup-second-instance", hBox);
        Press(hBox, IDOK);
        // Refusing to start beside the first wizard still ends with exit code 0.
        EXPECT_EQ(0, second.Wait(kLimitMs));
    }

    Press(hWizard, IDCANCEL);
    HWND hAsk = WaitForMessageBox(setup.pi.dwProcessId, "Are you sure you want to cancel the installation?");
    ASSERT_NE(nullptr, hAsk);
    Shot("setup-cancel-question", hAsk);
    Press(hAsk, IDNO);
    // A closed box has no text any more. Waiting for that also keeps the second search for the
    // same question from finding the first box again.
    EXPECT_TRUE(WaitUntil([&] { return MessageBoxText(hAsk).empty(); }, kLimitMs));
    EXPECT_TRUE(setup.Running());
    EXPECT_EQ(welcome, ItemText(hWizard, 1056));
    Press(hWizard, IDCANCEL);
    hAsk = WaitForMessageBox(setup.pi.dwProcessId, "Are you sure you want to cancel the installation?");
    ASSERT_NE(nullptr, hAsk);
    Press(hAsk, IDYES);
    EXPECT_EQ(0, setup.Wait(kLimitMs));
    EXPECT_FALSE(KeyExists(HKEY_LOCAL_MACHINE, kUninstallKey));
    EXPECT_FALSE(KeyExists(HKEY_CURRENT_USER, kRoot));
}

// Uses one wizard run for two things: the folder of an earlier installation is proposed, and a
// failed copy leads back to the options page, from which the user can still cancel.
TEST_F(InstallTest, AnEarlierInstallationIsOfferedAndAFailedCopyReturnsToTheOptions)
{
    // An earlier installation whose program file still exists.
    const std::string old = Env("TW_TEST_WORK_WIN") + "\\Old Tarnwick";
    ::CreateDirectoryA(old.c_str(), nullptr);
    ::CopyFileA((m_dist + "\\TW.tlb").c_str(), (old + "\\Tarnwick.exe").c_str(), FALSE);
    // The old program is just another file of the layout under the program's name, since its
    // presence is what makes the wizard keep the folder.
    SetString(HKEY_LOCAL_MACHINE, kUninstallKey, "UninstallString", ("\"" + old + "\\Tarnwick.exe\" /OVUninst").c_str());
    // A file of the layout that cannot be read makes every copy attempt fail.
    const std::string locked = m_dist + "\\locked.bin";
    // Share mode 0 makes every other attempt to open the file fail for as long as the handle is
    // open. It is therefore closed only after the set-up has ended.
    HANDLE hLocked = ::CreateFileA(locked.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
    ASSERT_NE(INVALID_HANDLE_VALUE, hLocked);

    ProgramProcess setup;
    HWND hWizard = StartWizard(setup);
    ASSERT_NE(nullptr, hWizard);
    HWND hFolder = ToFolderPage(hWizard);
    ASSERT_NE(nullptr, hFolder);
    EXPECT_EQ(old, ItemText(hFolder, 1002));
    EXPECT_TRUE(::IsWindowVisible(::GetDlgItem(hFolder, 3004)));
    Shot("setup-3-folder-existing");
    Press(hWizard, 1008);   // the folder exists: no question
    WaitForWizardTitle(hWizard, "Choose additional options.");
    ASSERT_EQ("Choose additional options.", ItemText(hWizard, 1056));
    Press(hWizard, 1008);
    // The download folder may be new in this prefix.
    HWND hCreate = WaitForMessageBox(setup.pi.dwProcessId, "doesn't exist", 3000);
    // No box within the three seconds means that the folder already exists, which is no failure.
    if (hCreate)
        Press(hCreate, IDYES);
    // IDNO declines to cancel, and that is what brings the options page back.
    ASSERT_TRUE(AnswerCopyFailure(setup.pi.dwProcessId, IDNO));
    EXPECT_EQ("Choose additional options.", ItemText(WaitForWizardTitle(hWizard, "Choose additional options."), 1056));
    EXPECT_TRUE(::IsWindowVisible(::GetDlgItem(hWizard, 1009)));
    // Each attempt made its folder: the installation folder, then Bin1 and Bin2 below it.
    EXPECT_TRUE(FileExists(old + "\\Bin1"));
    EXPECT_TRUE(FileExists(old + "\\Bin2"));
    // The list belongs to a completed copy, so failed attempts must not leave one behind.
    EXPECT_FALSE(FileExists(old + "\\TWFiles.lst"));

    Press(hWizard, IDCANCEL);
    HWND hAsk = WaitForMessageBox(setup.pi.dwProcessId, "Are you sure you want to cancel the installation?");
    ASSERT_NE(nullptr, hAsk);
    Press(hAsk, IDYES);
    EXPECT_EQ(0, setup.Wait(kLimitMs));
    ::CloseHandle(hLocked);
    ::DeleteFileA(locked.c_str());
    ::RegDeleteKeyA(HKEY_LOCAL_MACHINE, kUninstallKey);
}

// First checks on the folder page how clicks on drive rows change the folder, then aborts a copy
// that is under way. It compares the size of the target file before and after to show that the
// copy pauses during the question and stops after it.
TEST_F(InstallTest, AbortingTheCopyAsksPausedAndEndsEveryAttempt)
{
    // A big (sparse) file in the layout keeps the copy running long enough to be aborted.
    const std::string big = m_dist + "\\big.bin";
    HANDLE h = ::CreateFileA(big.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
    ASSERT_NE(INVALID_HANDLE_VALUE, h);
    DWORD ignored = 0;
    ::DeviceIoControl(h, FSCTL_SET_SPARSE, nullptr, 0, nullptr, 0, &ignored, nullptr);
    LARGE_INTEGER size;
    // 3,145,728,000 bytes. The ll suffix is needed because the product does not fit in a 32-bit
    // int. The file is marked sparse before it is extended, so that its empty range need not take
    // up disk space.
    size.QuadPart = 3000ll * 1024 * 1024;
    ::SetFilePointerEx(h, size, nullptr, FILE_BEGIN);
    ::SetEndOfFile(h);
    ::CloseHandle(h);
    // Made beforehand, so that the folder page moves on without its question.
    const std::string target = Env("TW_TEST_WORK_WIN") + "\\Aborted";
    ::CreateDirectoryA(target.c_str(), nullptr);

    ProgramProcess setup;
    HWND hWizard = StartWizard(setup);
    ASSERT_NE(nullptr, hWizard);
    HWND hFolder = ToFolderPage(hWizard);
    ASSERT_NE(nullptr, hFolder);
    // A click on a drive row (the list tells the page with MsgSelChanged and the row's letter) changes the
    // folder's drive letter only when it has one; the space texts follow the folder.
    const UINT kMsgSelChanged = 0x8039;
    // The text is sent and the row click is posted, so the new folder is in place before the page
    // handles the click.
    HWND hEdit = ::GetDlgItem(hFolder, 1002);
    ::SendMessageA(hEdit, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(""));
    EXPECT_TRUE(WaitUntil([&] { return ItemText(hFolder, 1061).empty(); }, kLimitMs));
    ::PostMessageA(hFolder, kMsgSelChanged, 'C', 0);
    // That nothing changes can only be shown by waiting, so the wait is expected to run out its
    // full second.
    EXPECT_FALSE(WaitUntil([&] { return !ItemText(hFolder, 1002).empty(); }, 1000));
    ::SendMessageA(hEdit, WM_SETTEXT, 0, reinterpret_cast<LPARAM>("\\\\server\\share\\Tarnwick"));
    ::PostMessageA(hFolder, kMsgSelChanged, 'C', 0);
    EXPECT_FALSE(WaitUntil([&] { return ItemText(hFolder, 1002) != "\\\\server\\share\\Tarnwick"; }, 1000));
    EXPECT_EQ("", ItemText(hFolder, 1061)) << "a share has no drive whose space is shown";
    ::SendMessageA(hEdit, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(target.c_str()));
    ::PostMessageA(hFolder, kMsgSelChanged, 'C', 0);
    // Only the first character is replaced: Z:\work\Aborted would become C:\work\Aborted.
    EXPECT_TRUE(WaitUntil([&] { return ItemText(hFolder, 1002) == "C" + target.substr(1); }, kLimitMs));
    EXPECT_FALSE(ItemText(hFolder, 1061).empty());
    ::PostMessageA(hFolder, kMsgSelChanged, 'Z', 0);
    // Matches the original path only when the work folder lies on drive Z:.
    EXPECT_TRUE(WaitUntil([&] { return ItemText(hFolder, 1002) == target; }, kLimitMs));
    Press(hWizard, 1008);
    WaitForWizardTitle(hWizard, "Choose additional options.");
    Press(hWizard, 1008);
    HWND hCreate = WaitForMessageBox(setup.pi.dwProcessId, "doesn't exist", 3000);
    if (hCreate)
        Press(hCreate, IDYES);
    // Button 1008 now means Abort, so the page has to be confirmed before the button is pressed
    // again.
    ASSERT_EQ("Copying the files", ItemText(WaitForWizardTitle(hWizard, "Copying the files"), 1056));
    EXPECT_EQ("Abort", ItemText(hWizard, 1008));
    // The copy of the big file is under way.
    ASSERT_TRUE(WaitUntil([&] { WIN32_FILE_ATTRIBUTE_DATA a;
                                return ::GetFileAttributesExA((target + "\\big.bin").c_str(), GetFileExInfoStandard, &a) &&
                                       a.nFileSizeLow > 0; }, kLimitMs, 10));
    Shot("setup-5-copy-running", hWizard);
    Press(hWizard, 1008);
    HWND hAsk = WaitForMessageBox(setup.pi.dwProcessId, "Are you sure you want to abort the file copy process?");
    ASSERT_NE(nullptr, hAsk);
    // While the question is open the copy stands still.
    auto copied = [&] { WIN32_FILE_ATTRIBUTE_DATA a = {};
                        ::GetFileAttributesExA((target + "\\big.bin").c_str(), GetFileExInfoStandard, &a);
                        // Joins the two 32-bit halves of the size. The structure starts zeroed, so
                        // a file that cannot be read counts as 0 bytes.
                        return (static_cast<ULONGLONG>(a.nFileSizeHigh) << 32) | a.nFileSizeLow; };
    // The worker stops before its next block: the one it was writing when the question came may still land.
    const ULONGLONG kBlock = 102400;
    // Read only once the question is on screen, so at most the block then being written can still
    // be added.
    ULONGLONG paused = copied();
    // Expected to time out: growth beyond one block within 1.5 seconds would mean that the copy
    // did not pause.
    EXPECT_FALSE(WaitUntil([&] { return copied() > paused + kBlock; }, 1500)) << "the worker goes on while asked";
    Press(hAsk, IDYES);
    // An abort ends in the same boxes as a failed copy. IDYES confirms the cancel and lets the
    // set-up end.
    ASSERT_TRUE(AnswerCopyFailure(setup.pi.dwProcessId, IDYES));
    EXPECT_EQ(0, setup.Wait(kLimitMs));
    // On a quick disk the big file may be complete before the question came; when it was not, the abort
    // stopped it where it stood.
    if (paused < static_cast<ULONGLONG>(size.QuadPart))
        EXPECT_LT(copied(), static_cast<ULONGLONG>(size.QuadPart)) << "the abort stopped the copy";
    // The remaining attempts each made their folder and stopped at their first block.
    EXPECT_TRUE(FileExists(target + "\\Bin1"));
    EXPECT_TRUE(FileExists(target + "\\Bin2"));
    EXPECT_FALSE(FileExists(target + "\\TWFiles.lst"));
    EXPECT_FALSE(KeyExists(HKEY_LOCAL_MACHINE, kUninstallKey));
    ::DeleteFileA(big.c_str());
}

}  // namespace
