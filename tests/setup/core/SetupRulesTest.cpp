// The set-up's rules that need no window: which switch a command line asks for, the uninstall string,
// which folders an uninstall may touch, what it deletes there, and the batch that removes the program.
#include <windows.h>

#include <gtest/gtest.h>

#include "SetupTestTree.h"
#include "setup/CopyContext.h"
#include "setup/CopyFolderTree.h"
#include "setup/InstalledFileList.h"
#include "setup/SelfDeletingBatch.h"
#include "setup/SetupPaths.h"
#include "setup/SetupSwitch.h"
#include "setup/UninstallWork.h"
#include "support/EngineTestSupport.h"

// Exercises set-up functions that work without a window, partly on plain text and partly on real
// files, the registry and a running batch. The text tests pass strings through tables and compare
// the answer. The file tests build a scratch tree, let the copy, the deletion or the batch work on
// it, and look at what is left. The registry test writes the machine-wide uninstall entry and
// deletes it afterwards, so it needs write access to HKEY_LOCAL_MACHINE and a machine without a
// real installation.
TEST(SetupSwitch, FoundAnywhereAsWrittenAndTheInstallerWins)
{
    // The switch is matched as a case-sensitive piece of the line, so "/OVInstall" counts as
    // "/OVInst". "/OVUninst" does not contain "/OVInst", because a U follows the V, and so the two
    // stay distinct.
    struct Case { const char* line; ESetupSwitch expected; } cases[] = {
        {"Tarnwick.exe /OVInst", SetupSwitchInstall},
        {"\"C:\\x\\Tarnwick.exe\" /OVUninst", SetupSwitchUninstall},
        {"Tarnwick.exe C:\\dl/OVInstall\\list.twl", SetupSwitchInstall},   // inside another argument
        {"Tarnwick.exe /OVUninst /OVInst", SetupSwitchInstall},
        {"Tarnwick.exe /ovinst", SetupSwitchNone},
        {"Tarnwick.exe /OVUNINST", SetupSwitchNone},
        {"Tarnwick.exe -OVInst", SetupSwitchNone},
        {"Tarnwick.exe /RegServer", SetupSwitchNone},
        {"", SetupSwitchNone},
        {nullptr, SetupSwitchNone},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.expected, FindSetupSwitch(c.line)) << (c.line ? c.line : "(null)");
}

TEST(UninstallString, QuotesTheProgramAndReadsOldAndNewFormsBack)
{
    // The quotes are needed because of the space in the path: without them a command line could be
    // split after C:\Program.
    EXPECT_STREQ("\"C:\\Program Files\\Tarnwick\\Tarnwick.exe\" /OVUninst",
                 MakeUninstallString("C:\\Program Files\\Tarnwick\\Tarnwick.exe"));
    // An unquoted path has to be read up to the switch, not up to the first space, or the second
    // row would give C:\Program. A quote that is never closed gives an empty path.
    struct Case { const char* text; const char* program; } cases[] = {
        {"\"C:\\Program Files\\Tarnwick\\Tarnwick.exe\" /OVUninst", "C:\\Program Files\\Tarnwick\\Tarnwick.exe"},
        {"C:\\Program Files\\Tarnwick\\Tarnwick.exe /OVUninst", "C:\\Program Files\\Tarnwick\\Tarnwick.exe"},
        {"C:\\Tools\\Tarnwick.exe /OVUninst", "C:\\Tools\\Tarnwick.exe"},
        {"\"unterminated /OVUninst", ""},
        {"/OVUninst", ""},
        {"", ""},
    };
    for (const Case& c : cases)
        EXPECT_STREQ(c.program, ProgramPathOfUninstallString(c.text)) << c.text;
}

TEST(UninstallFolder, NeverADriveRootASpecialFolderOrAFolderAboveOne)
{
    std::vector<CString> special = {"C:\\windows", "C:\\Program Files", "C:\\users\\me\\Documents", "C:\\users\\me\\Desktop\\"};
    struct Case { const char* folder; bool ok; } cases[] = {
        {"C:\\Program Files\\Tarnwick", true},
        {"C:\\Program Files\\Tarnwick\\", true},
        {"D:\\Tools\\Tarnwick", true},
        {"C:\\users\\me\\Documents\\Tarnwick", true},
        {"C:\\", false},
        {"C:", false},
        {"D:\\", false},
        {"C:\\Program Files", false},
        {"c:\\program files\\", false},
        {"C:\\Windows", false},
        {"C:\\users\\me\\Desktop", false},
        {"C:\\users", false},                  // holds the documents folder
        {"C:\\users\\me", false},
        {"\\\\server\\share", false},
        {"\\\\server\\share\\Tarnwick", false},
        {"Tarnwick", false},
        {"..\\Tarnwick", false},
        {"", false},
        {nullptr, false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.ok, IsRemovableInstallFolder(c.folder, special)) << (c.folder ? c.folder : "(null)");
    EXPECT_FALSE(GetSpecialFolders().empty());
    // Repeats the rule with the real special folders of this machine, so it does not rest on the
    // made-up list alone.
    for (const CString& f : GetSpecialFolders())
        EXPECT_FALSE(IsRemovableInstallFolder(f, GetSpecialFolders())) << static_cast<const char*>(f);
}

TEST(UninstallFiles, DeletesWhatTheInstallCopiedAndNothingElse)
{
    SetupTestTree t;
    t.Folder("src");
    t.File("src\\Tarnwick.exe", 3000);
    t.File("src\\Pandrel.dll", 2000);
    t.Folder("src\\sub");
    t.File("src\\sub\\x.ico", 10);
    CCopyContext ctx(nullptr, t.Path("inst").c_str());
    ctx.csSource = t.Path("src").c_str();
    // The real copy is used because it also writes TWFiles.lst, which DeleteInstalledFiles works
    // from.
    ASSERT_EQ(0u, CopyFiles(&ctx));
    // What the user put beside the installed files, and a list entry pointing outside the folder.
    t.Write("inst\\notes.txt", "mine");
    // Lies inside a folder the installation made, so that folder cannot become empty when x.ico
    // goes.
    t.Folder("inst\\sub\\mine");
    t.Write("outside.txt", "keep");
    // Append access puts the extra lines after the entries of the copy. OPEN_EXISTING makes the
    // test stop here if the copy wrote no list under this name.
    HANDLE h = ::CreateFileA(t.Path("inst\\TWFiles.lst").c_str(), FILE_APPEND_DATA, 0, nullptr, OPEN_EXISTING, 0, nullptr);
    ASSERT_NE(INVALID_HANDLE_VALUE, h);
    DWORD put = 0;
    // Three ways to leave the folder: a step up, a full path with a drive, and a path from the
    // root of the current drive. The write leaves out the closing zero byte.
    const char extra[] = "..\\outside.txt\r\nC:\\outside.txt\r\n\\outside.txt\r\n";
    ::WriteFile(h, extra, sizeof extra - 1, &put, nullptr);
    ::CloseHandle(h);

    // The 0 is not a count of deleted files: this call removes the DLL, the icon and the list,
    // skips the program named in the second argument, and still returns it.
    EXPECT_EQ(0, DeleteInstalledFiles(t.Path("inst").c_str(), t.Path("inst\\Tarnwick.exe").c_str()));
    EXPECT_TRUE(t.Exists("inst\\Tarnwick.exe")) << "the running program is left for the batch";
    EXPECT_FALSE(t.Exists("inst\\Pandrel.dll"));
    EXPECT_FALSE(t.Exists("inst\\sub\\x.ico"));
    EXPECT_FALSE(t.Exists("inst\\TWFiles.lst"));
    EXPECT_EQ("mine", t.Read("inst\\notes.txt"));
    EXPECT_TRUE(t.Exists("inst\\sub\\mine")) << "a folder still holding something stays";
    EXPECT_EQ("keep", t.Read("outside.txt"));
    EXPECT_TRUE(t.Exists("src\\Pandrel.dll"));

    // Without a list nothing is deleted.
    EXPECT_EQ(0, DeleteInstalledFiles(t.Path("src").c_str(), nullptr));
    EXPECT_TRUE(t.Exists("src\\Pandrel.dll"));
}

TEST(SelfDeletingBatch, QuotesEveryPathAndRetriesWithALimit)
{
    CString text = MakeSelfDeletingBatch("C:\\Program Files\\Tarnwick\\Tarnwick.exe", "C:\\Program Files\\Tarnwick",
                                         "C:\\temp dir\\DeleteTW.bat");
    std::string s = static_cast<const char*>(text);
    EXPECT_NE(std::string::npos, s.find("del \"C:\\Program Files\\Tarnwick\\Tarnwick.exe\"\r\n"));
    EXPECT_NE(std::string::npos, s.find("rmdir \"C:\\Program Files\\Tarnwick\"\r\n"));
    EXPECT_EQ(std::string::npos, s.find("/s")) << "the folder goes only when empty";
    // The retry loop compares its counter with 60, so the batch ends even when the program file
    // never becomes free.
    EXPECT_NE(std::string::npos, s.find("geq 60"));
    // The match has to end exactly where the text ends. The command processor reads a batch file
    // while running it, so a line after the one that deletes the batch could not be relied on.
    EXPECT_EQ(s.size() - std::string("del \"C:\\temp dir\\DeleteTW.bat\"\r\n").size(),
              s.rfind("del \"C:\\temp dir\\DeleteTW.bat\"\r\n"));
}

TEST(SelfDeletingBatch, RemovesTheProgramOnceItIsFreeThenTheEmptyFolder)
{
    SetupTestTree t;
    t.Folder("inst folder");
    t.File("inst folder\\Tarnwick.exe", 100);
    // Held open without sharing, as the running program's file is: the batch has to wait for it.
    HANDLE hHeld = ::CreateFileA(t.Path("inst folder\\Tarnwick.exe").c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING, 0, nullptr);
    ASSERT_NE(INVALID_HANDLE_VALUE, hHeld);
    // Has to start while the handle is open, otherwise the batch could finish before the checks
    // below see it.
    ASSERT_TRUE(StartSelfDeletingBatch(t.Path("inst folder\\Tarnwick.exe").c_str(), t.Path("inst folder").c_str()));
    char temp[MAX_PATH];
    ::GetTempPathA(sizeof temp, temp);
    // GetTempPathA returns a path that ends with a backslash, so the name is added directly.
    std::string batch = std::string(temp) + "DeleteTW.bat";
    // The batch has started and is retrying while the file is held.
    EXPECT_TRUE(WaitUntil([&] { return ::GetFileAttributesA(batch.c_str()) != INVALID_FILE_ATTRIBUTES; }, 5000));
    EXPECT_TRUE(t.Exists("inst folder\\Tarnwick.exe"));
    ::CloseHandle(hHeld);
    EXPECT_TRUE(WaitUntil([&] { return !t.Exists("inst folder"); }, 60000));
    // The batch file goes last, after the folder, and so gets its own wait.
    EXPECT_TRUE(WaitUntil([&] { return ::GetFileAttributesA(batch.c_str()) == INVALID_FILE_ATTRIBUTES; }, 30000));
}

TEST(UninstallFolder, OnlyTheRegisteredInstallationAndOnlyWhereItIsSafe)
{
    // Has to be the same key that RegisteredInstallFolder reads.
    const char key[] = "Software\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\"
                       "Tarnwick{7791C57B-34DA-4a7d-BCA4-AF436EA7DBD2}";
    char windows[MAX_PATH];
    ::GetWindowsDirectoryA(windows, sizeof windows);
    SetupTestTree t;
    t.Folder("inst");
    // The first two rows name the same program, quoted and unquoted, and give the same folder. The
    // others lead to a drive root, the Windows folder, no full path or nothing, and each of these
    // gives an empty folder.
    struct Case { std::string uninstall; std::string folder; } cases[] = {
        {"\"" + t.Path("inst\\Tarnwick.exe") + "\" /OVUninst", t.Path("inst")},
        {t.Path("inst\\Tarnwick.exe") + " /OVUninst", t.Path("inst")},
        {"\"C:\\Tarnwick.exe\" /OVUninst", ""},
        {"\"" + std::string(windows) + "\\Tarnwick.exe\" /OVUninst", ""},
        {"\"Tarnwick.exe\" /OVUninst", ""},
        {"", ""},
    };
    for (const Case& c : cases) {
        HKEY h = nullptr;
        // Opens the key when it already exists, so every pass overwrites the value of the pass
        // before.
        ASSERT_EQ(ERROR_SUCCESS, ::RegCreateKeyExA(HKEY_LOCAL_MACHINE, key, 0, nullptr, 0, KEY_WRITE, nullptr, &h, nullptr));
        ::RegSetValueExA(h, "UninstallString", 0, REG_SZ, reinterpret_cast<const BYTE*>(c.uninstall.c_str()),
                         static_cast<DWORD>(c.uninstall.size() + 1));
        ::RegCloseKey(h);
        EXPECT_STREQ(c.folder.c_str(), RegisteredInstallFolder()) << c.uninstall;
    }
    ::RegDeleteKeyA(HKEY_LOCAL_MACHINE, key);
    EXPECT_STREQ("", RegisteredInstallFolder()) << "no entry, no folder";
}
