// Where the installation folder page starts, and when a drive has room for the program.
#include <windows.h>
#include <objbase.h>
#include <shlobj.h>

#include <gtest/gtest.h>

#include "SetupTestTree.h"
#include "setup/InstallFolderRules.h"
#include "setup/Shortcuts.h"

// Checks three groups of installer rules: the folder the wizard proposes, the decision whether a
// drive has room, and finding or deleting shortcuts by the program they point to. The first two
// groups run over tables of inputs and expected results. The last works on real link files on the
// desktop of the account running the test, and its steps depend on their order: CreateShortcut
// writes the same link name each time, so an earlier link has to be moved away before the next one
// is made.
TEST(InstallFolder, AnEarlierInstallationIsKeptOnlyWhileItsProgramExists)
{
    // The third row repeats the uninstall string of the first with exists false, so
    // D:\Tools\Tarnwick is dropped and the program files folder plus \Tarnwick is proposed.
    // Without a program files folder the proposal is empty.
    struct Case { const char* uninstall; bool exists; const char* programFiles; const char* folder; bool existing; } cases[] = {
        {"\"D:\\Tools\\Tarnwick\\Tarnwick.exe\" /OVUninst", true, "C:\\Program Files", "D:\\Tools\\Tarnwick", true},
        {"D:\\Old Place\\Tarnwick.exe /OVUninst", true, "C:\\Program Files", "D:\\Old Place", true},
        {"\"D:\\Tools\\Tarnwick\\Tarnwick.exe\" /OVUninst", false, "C:\\Program Files", "C:\\Program Files\\Tarnwick", false},
        {nullptr, false, "C:\\Program Files", "C:\\Program Files\\Tarnwick", false},
        {"", true, "C:\\Program Files\\", "C:\\Program Files\\Tarnwick", false},
        {"/OVUninst", true, "C:\\Program Files", "C:\\Program Files\\Tarnwick", false},
        {nullptr, false, "", "", false},
        {nullptr, false, nullptr, "", false},
    };
    for (const Case& c : cases) {
        // Starts as the opposite of the expected value, so a call that leaves the flag unwritten
        // fails the check.
        bool existing = !c.existing;
        EXPECT_STREQ(c.folder, ChooseInstallFolder(c.uninstall, c.exists, c.programFiles, &existing))
            << (c.uninstall ? c.uninstall : "(none)");
        EXPECT_EQ(c.existing, existing) << (c.uninstall ? c.uninstall : "(none)");
    }
}

TEST(InstallFolder, ThereIsRoomOnlyWithMoreFreeBytesThanRequired)
{
    // Equal numbers are refused: 1000 free for 1000 required is no room. In the fifth row both
    // sizes cut to 32 bits would be 0 and compare as no room, so a narrowed type shows up there.
    struct Case { ULONGLONG free, required; bool ok; } cases[] = {
        {1001, 1000, true},
        {1000, 1000, false},
        {999, 1000, false},
        {0, 0, false},
        {0x500000000ull, 0x400000000ull, true},    // sizes beyond 32 bits
        {0x100000000ull, 0x100000001ull, false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.ok, HasEnoughSpace(c.free, c.required)) << c.free << " " << c.required;
    // Only a folder with a drive letter has a drive whose space is read.
    EXPECT_EQ(0u, FreeSpaceForFolder("\\\\server\\share\\Tarnwick"));
    EXPECT_EQ(0u, FreeSpaceForFolder("Tarnwick"));
    EXPECT_EQ(0u, FreeSpaceForFolder(""));
    // Holds only on a machine whose drive C: has free space.
    EXPECT_GT(FreeSpaceForFolder("c:\\Program Files\\Tarnwick"), 0u);
    EXPECT_FALSE(HasDriveLetter("1:\\x"));
    EXPECT_TRUE(HasDriveLetter("z:\\x"));
}

TEST(Shortcuts, FoundByTheirTargetWhateverTheirName)
{
    // Shell links are COM objects, so COM has to be initialised on this thread before the first
    // shortcut call.
    ASSERT_TRUE(SUCCEEDED(::CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED)));
    SetupTestTree t;
    t.File("Tarnwick.exe", 10);
    t.File("Other.exe", 10);
    const std::string target = t.Path("Tarnwick.exe");
    char desktop[MAX_PATH] = "";
    ASSERT_TRUE(SUCCEEDED(::SHGetFolderPathA(nullptr, CSIDL_DESKTOPDIRECTORY, nullptr, 0, desktop)));
    const std::string link = std::string(desktop) + "\\Tarnwick.lnk";
    CreateShortcut(target.c_str(), CSIDL_DESKTOP);
    ASSERT_NE(INVALID_FILE_ATTRIBUTES, ::GetFileAttributesA(link.c_str()));
    // The user renames it and makes a second link to the program, and one to another program.
    const std::string renamed = std::string(desktop) + "\\My downloader.lnk";
    ASSERT_TRUE(::MoveFileA(link.c_str(), renamed.c_str()));
    CreateShortcut(target.c_str(), CSIDL_DESKTOP);
    CreateShortcut(t.Path("Other.exe").c_str(), CSIDL_DESKTOP);   // replaces nothing of ours: another name is used below
    // The link to Other.exe was also written as Tarnwick.lnk, so the move below starts from that
    // name.
    const std::string other = std::string(desktop) + "\\Other.lnk";
    ASSERT_TRUE(::MoveFileA(link.c_str(), other.c_str()));
    CreateShortcut(target.c_str(), CSIDL_DESKTOP);

    CString found;
    ASSERT_TRUE(FindShortcut(target.c_str(), CSIDL_DESKTOP, found));
    const std::string first = static_cast<const char*>(found);
    // Either link to the program may be found first; the checks below follow whichever it was.
    EXPECT_TRUE(first == renamed || first == link) << first;
    DeleteShortcut(target.c_str(), CSIDL_DESKTOP);
    EXPECT_EQ(INVALID_FILE_ATTRIBUTES, ::GetFileAttributesA(first.c_str())) << "the first match goes";
    const std::string second = first == renamed ? link : renamed;
    EXPECT_NE(INVALID_FILE_ATTRIBUTES, ::GetFileAttributesA(second.c_str())) << "a second link to the program stays";
    EXPECT_NE(INVALID_FILE_ATTRIBUTES, ::GetFileAttributesA(other.c_str())) << "a link to another program stays";
    CString otherFound;
    EXPECT_TRUE(FindShortcut(t.Path("Other.exe").c_str(), CSIDL_DESKTOP, otherFound));
    // One call deletes one link, so the remaining link to the program needs this second call.
    DeleteShortcut(target.c_str(), CSIDL_DESKTOP);
    DeleteShortcut(t.Path("Other.exe").c_str(), CSIDL_DESKTOP);
    EXPECT_FALSE(FindShortcut(target.c_str(), CSIDL_DESKTOP, found));
    // The variable still held the path from the first search; a search without a match has to
    // clear it.
    EXPECT_TRUE(found.IsEmpty());
    ::CoUninitialize();
}
