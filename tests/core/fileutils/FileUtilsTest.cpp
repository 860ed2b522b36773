// Path, file, folder and drive helpers on a scratch folder of the test run.
#include <gtest/gtest.h>

#include <windows.h>
#include <shlobj.h>

#include <cstdlib>
#include <string>

#include "core/DriveUtils.h"
#include "core/FileUtils.h"
#include "core/FolderUtils.h"
#include "ui/ProgramProcess.h"

namespace {

// Gives each test a scratch folder of its own. m_root and m_unixRoot name that same folder in
// Windows and in Unix form; the second is needed for the shell command in MakeLink.
class FileUtilsTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        const char* work = std::getenv("TW_TEST_WORK_WIN");
        ASSERT_NE(work, nullptr);
        char unique[32];
        // The tick count keeps folders of different runs apart. The longest result is 13
        // characters, a backslash, "fu" and ten digits, which fits the buffer.
        wsprintfA(unique, "\\fu%lu", ::GetTickCount());
        ASSERT_NE(std::getenv("TW_TEST_WORK"), nullptr);
        // Skips the leading backslash and adds the test's name, for example
        // "fu123456_FilesSizesAndTruncation".
        CString name = CString(unique + 1) + "_" + ::testing::UnitTest::GetInstance()->current_test_info()->name();
        m_root = CString(work) + "\\" + name;
        m_unixRoot = CString(std::getenv("TW_TEST_WORK")) + "/" + name;
        ASSERT_TRUE(::CreateDirectoryA(m_root, nullptr));
        ::GetCurrentDirectoryA(MAX_PATH, m_cwd);
    }
    void TearDown() override
    {
        char now[MAX_PATH];
        ::GetCurrentDirectoryA(MAX_PATH, now);
        // The current directory belongs to the whole process, so a helper that changed it would
        // disturb other threads and relative paths. This check runs after each test of the
        // fixture.
        EXPECT_STREQ(now, m_cwd) << "the current directory was changed";
        DeleteFolderTree(m_root);
    }
    // Creates the file or replaces it, filled with nBytes of 'x'. The handle is closed before
    // returning, so a size read afterwards sees all the data.
    void WriteFile(const CString& path, int nBytes)
    {
        HANDLE h = ::CreateFileA(path, GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
        ASSERT_NE(h, INVALID_HANDLE_VALUE) << path;
        std::string data(nBytes, 'x');
        DWORD written = 0;
        ::WriteFile(h, data.data(), (DWORD)data.size(), &written, nullptr);
        ::CloseHandle(h);
    }

    // Makes a symbolic link on the Linux side of the Z: drive (Wine shows a link to a folder as a folder with
    // the reparse-point attribute); names are relative to the test's folder. Waits for the link to appear.
    void MakeLink(const char* pszLink, const char* pszTarget)
    {
        // Both names are made absolute. A bare "outside" as the target of "tree/sub/link" would be
        // looked up inside tree/sub and not in the test's folder. The single quotes keep the shell
        // from splitting paths at spaces.
        CString cmd = CString("ln -s '") + m_unixRoot + "/" + pszTarget + "' '" + m_unixRoot + "/" + pszLink + "'";
        ASSERT_TRUE(tw_test::StartUnixShell((const char*)cmd)) << cmd;
        CString link = m_root + "\\" + pszLink;
        // The shell runs on its own, so the link may appear after the start call has returned. A
        // timeout is not checked here, because the attributes read next show it.
        tw_test::WaitUntil([&] { return ::GetFileAttributesA(link) != INVALID_FILE_ATTRIBUTES; }, 15000);
        DWORD attr = ::GetFileAttributesA(link);
        ASSERT_NE(attr, INVALID_FILE_ATTRIBUTES) << "the link " << (const char*)link << " did not appear";
        // Both bits are required. Without the reparse-point bit the tests would work on an
        // ordinary folder and prove nothing about links.
        ASSERT_EQ(attr & (FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_REPARSE_POINT), (DWORD)(FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_REPARSE_POINT));
    }

    CString m_root;
    CString m_unixRoot;
    char m_cwd[MAX_PATH];
};

}  // namespace

TEST(PathParts, FolderAndFileName)
{
    // The split lies after the last backslash or colon and the folder keeps that character, so
    // folder and file name put together give the input again.
    EXPECT_STREQ(GetPathFolder("C:\\dir\\sub\\file.txt"), "C:\\dir\\sub\\");
    EXPECT_STREQ(GetPathFileName("C:\\dir\\sub\\file.txt"), "file.txt");
    // A drive without a backslash stays "C:". Adding one would change the meaning from the drive's
    // current folder to its root.
    EXPECT_STREQ(GetPathFolder("C:file.txt"), "C:");
    EXPECT_STREQ(GetPathFileName("C:file.txt"), "file.txt");
    EXPECT_STREQ(GetPathFolder("file.txt"), "");
    EXPECT_STREQ(GetPathFileName("file.txt"), "file.txt");
    EXPECT_STREQ(GetPathFolder("\\\\server\\share\\f.bin"), "\\\\server\\share\\");
    // A path that ends in a backslash is all folder, and its file name is empty.
    EXPECT_STREQ(GetPathFolder("C:\\dir\\"), "C:\\dir\\");
    EXPECT_STREQ(GetPathFileName("C:\\dir\\"), "");
}

TEST(ModulePaths, ProgramFileAndFolder)
{
    CString path = GetModulePath();
    ASSERT_FALSE(path.IsEmpty());
    // The extension is compared in lower case on a copy, while the path itself stays as it is for
    // the prefix comparison below.
    CString lower = path;
    lower.MakeLower();
    EXPECT_EQ(lower.Right(4), CString(".exe"));
    CString folder = GetProgramFolder();
    // The closing backslash is part of the result, so a file name can be appended directly.
    EXPECT_EQ(folder[folder.GetLength() - 1], '\\');
    EXPECT_EQ(path.Left(folder.GetLength()), folder);
    EXPECT_TRUE(FileExists(path));
    EXPECT_TRUE(IsLibraryLoadable("kernel32.dll"));
    EXPECT_FALSE(IsLibraryLoadable("no-such-library-here.dll"));
    char appData[MAX_PATH] = "";
    EXPECT_EQ(GetShellFolderPath(nullptr, CSIDL_APPDATA, nullptr, 0, appData), S_OK);
    EXPECT_NE(appData[0], '\0');
}

TEST_F(FileUtilsTest, FilesSizesAndTruncation)
{
    CString file = m_root + "\\a.bin";
    EXPECT_FALSE(FileExists(file));
    // A missing file gives size 0, the same as an empty one. Callers that must tell them apart
    // need FileExists.
    EXPECT_EQ(GetFileSizeByName(file), 0u);
    WriteFile(file, 1000);
    EXPECT_TRUE(FileExists(file));
    EXPECT_EQ(GetFileSizeByName(file), 1000u);
    EXPECT_FALSE(FileExists(m_root)) << "a folder is not a file";

    HANDLE h = ::CreateFileA(file, GENERIC_WRITE, 0, nullptr, OPEN_EXISTING, 0, nullptr);
    ASSERT_NE(h, INVALID_HANDLE_VALUE);
    // One handle is used first to cut the file from 1000 to 300 bytes and then to extend it to
    // 5000, so the function has to work in both directions.
    EXPECT_TRUE(SetFileSize(h, 300));
    EXPECT_TRUE(SetFileSize(h, 5000));
    ::CloseHandle(h);
    EXPECT_EQ(GetFileSizeByName(file), 5000u);

    // The probe handle shares read and write: a writer keeps working while it is open.
    HANDLE hProbe = OpenExistingFile(file);
    ASSERT_NE(hProbe, INVALID_HANDLE_VALUE);
    // Sharing is checked both ways: the writer must allow the access the probe already has, just
    // as the probe must allow writing.
    HANDLE hWriter = ::CreateFileA(file, GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING, 0, nullptr);
    EXPECT_NE(hWriter, INVALID_HANDLE_VALUE);
    ::CloseHandle(hWriter);
    ::CloseHandle(hProbe);
}

TEST_F(FileUtilsTest, FolderHelpersOnFullPaths)
{
    EXPECT_TRUE(FolderExists(m_root));
    EXPECT_TRUE(FolderExists(m_root + "\\"));
    EXPECT_FALSE(FolderExists(m_root + "\\missing"));
    // An empty or null path is answered with false and not taken as the current folder.
    EXPECT_FALSE(FolderExists(""));
    EXPECT_FALSE(FolderExists(nullptr));

    // Both flags start as TRUE, so the FALSE results show that the function clears them and does
    // not only set them.
    BOOL bFiles = TRUE, bFolders = TRUE;
    CheckFolderContents(m_root, &bFiles, &bFolders);
    EXPECT_FALSE(bFiles);
    EXPECT_FALSE(bFolders) << "\".\" and \"..\" are not folders";

    ASSERT_TRUE(::CreateDirectoryA(m_root + "\\sub", nullptr));
    ASSERT_TRUE(::CreateDirectoryA(m_root + "\\sub\\deeper", nullptr));
    WriteFile(m_root + "\\sub\\one.bin", 100);
    WriteFile(m_root + "\\sub\\deeper\\two.bin", 250);
    CheckFolderContents(m_root, &bFiles, &bFolders);
    // The files lie one and two levels further down. Only the folder's own entries count, so the
    // root still reports no files.
    EXPECT_FALSE(bFiles);
    EXPECT_TRUE(bFolders);
    bFiles = FALSE;
    // Either output pointer may be null when the caller does not need that answer.
    CheckFolderContents(m_root + "\\sub\\", &bFiles, nullptr);
    EXPECT_TRUE(bFiles);
    CheckFolderContents(m_root, nullptr, nullptr);

    WriteFile(m_root + "\\top.bin", 7);
    // 100 + 250 + 7 = 357: files at every depth are added up, and folders themselves add nothing.
    // Without top.bin, sub alone gives 350.
    EXPECT_EQ(GetFolderSize(m_root), 357u);
    EXPECT_EQ(GetFolderSize(m_root + "\\sub\\"), 350u);
    EXPECT_EQ(GetFolderSize(m_root + "\\missing"), 0u);

    EXPECT_TRUE(DeleteFolderTree(m_root + "\\sub\\"));
    EXPECT_FALSE(FolderExists(m_root + "\\sub"));
    // The folder is already gone, so a second deletion reports failure.
    EXPECT_FALSE(DeleteFolderTree(m_root + "\\sub"));
    EXPECT_TRUE(FolderExists(m_root));
}

// Set-up and uninstall delete whole folders: a link inside (or the folder itself given as a link) must go
// as a link, and what it points at must not be counted or touched.
TEST_F(FileUtilsTest, LinksAreNeitherFollowedNorDeletedThrough)
{
    ASSERT_TRUE(::CreateDirectoryA(m_root + "\\outside", nullptr));
    WriteFile(m_root + "\\outside\\keep.bin", 1000);
    ASSERT_TRUE(::CreateDirectoryA(m_root + "\\tree", nullptr));
    ASSERT_TRUE(::CreateDirectoryA(m_root + "\\tree\\sub", nullptr));
    WriteFile(m_root + "\\tree\\top.bin", 5);
    WriteFile(m_root + "\\tree\\sub\\inner.bin", 3);
    // This link sits two levels down, where the recursion meets it. The next one is passed to
    // DeleteFolderTree directly, so both ways of reaching a link are covered.
    MakeLink("tree/sub/link", "outside");
    MakeLink("rootlink", "outside");

    // 5 + 3 = 8. Following the link would add the 1000 bytes of keep.bin and give 1008.
    EXPECT_EQ(GetFolderSize(m_root + "\\tree"), 8u) << "the linked folder's file is not counted";
    EXPECT_EQ(GetFolderSize(m_root + "\\tree\\sub\\link"), 1000u) << "a link asked for by name is measured";

    bool bRemoved = DeleteFolderTree(m_root + "\\rootlink\\");
    EXPECT_EQ(GetFileSizeByName(m_root + "\\outside\\keep.bin"), 1000u) << "deleting a link deleted its target's files";
    // Whether the link itself can be removed is left open. The return value must merely agree with
    // what is on the disk afterwards.
    EXPECT_EQ(bRemoved, !FolderExists(m_root + "\\rootlink"));

    bRemoved = DeleteFolderTree(m_root + "\\tree");
    EXPECT_EQ(GetFileSizeByName(m_root + "\\outside\\keep.bin"), 1000u) << "deleting the tree deleted through its link";
    // The tree's own files must be gone even if the folder holding the link could not be removed.
    EXPECT_FALSE(FileExists(m_root + "\\tree\\top.bin"));
    EXPECT_FALSE(FileExists(m_root + "\\tree\\sub\\inner.bin"));
    EXPECT_EQ(bRemoved, !FolderExists(m_root + "\\tree"));
    EXPECT_TRUE(FolderExists(m_root + "\\outside"));
}

namespace {
// Each thread gets its own Arg, so ok needs no lock.
struct Arg { CString root; bool ok; };

DWORD WINAPI ProbeFolders(LPVOID p)
{
    Arg* a = static_cast<Arg*>(p);
    // The size must be 10 in every round. State shared between calls, such as a static buffer or
    // the current directory, could let the threads spoil each other's answers. A failed round sets
    // ok to false and no later round sets it back.
    for (int k = 0; k < 200; ++k)
        if (!FolderExists(a->root + "\\t") || GetFolderSize(a->root) != 10)
            a->ok = false;
    return 0;
}
}  // namespace

TEST_F(FileUtilsTest, FolderHelpersFromManyThreadsAtOnce)
{
    ASSERT_TRUE(::CreateDirectoryA(m_root + "\\t", nullptr));
    WriteFile(m_root + "\\t\\f.bin", 10);
    Arg args[4];
    HANDLE threads[4];
    for (int i = 0; i < 4; ++i)
    {
        args[i].root = m_root;
        args[i].ok = true;
        threads[i] = ::CreateThread(nullptr, 0, &ProbeFolders, &args[i], 0, nullptr);
    }
    ::WaitForMultipleObjects(4, threads, TRUE, 30000);
    for (int i = 0; i < 4; ++i)
    {
        EXPECT_TRUE(args[i].ok);
        ::CloseHandle(threads[i]);
    }
}

TEST_F(FileUtilsTest, FreeSpaceOfTheTargetFolder)
{
    ULONGLONG nFree = 0;
    ASSERT_TRUE(GetFolderFreeSpace(m_root, nFree));
    EXPECT_GT(nFree, 0u);
    ULONGLONG nFreeMissing = 0;
    // None of the three folders exists, so the answer has to come from a parent further up.
    EXPECT_TRUE(GetFolderFreeSpace(m_root + "\\not\\made\\yet\\", nFreeMissing))
        << "a folder still to be made is answered for its parent";
    EXPECT_GT(nFreeMissing, 0u);
    EXPECT_FALSE(GetFolderFreeSpace("", nFree));
    // nFree still held the size from the first call, so 0 here shows that a failed call clears its
    // output.
    EXPECT_EQ(nFree, 0u);

    char cDrive = m_root[0];
    EXPECT_GT(GetDriveFreeSpace(cDrive), 0u);
    EXPECT_EQ(GetDriveFreeSpace('?'), 0u);
    CString name("unset"), fs;
    GetDriveVolumeInfo(cDrive, &name, &fs);
    // A volume may have no label, so only the name of the file system has to be non-empty.
    EXPECT_FALSE(fs.IsEmpty());
    GetDriveVolumeInfo(cDrive, nullptr, nullptr);
}
