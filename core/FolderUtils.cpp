/*
 * Tests, measures, deletes and inspects folders through the ANSI Win32 file calls. The size,
 * delete and contents functions share ForEachEntry, which hands their callback an entry with its
 * full path; the first two call themselves for subfolders. Both test for a link before testing for
 * a folder, because a junction carries the directory attribute too and would otherwise be entered.
 */
#include "core/FolderUtils.h"

namespace {

// The folder with exactly one trailing backslash, ready for appending names.
CString WithBackslash(const char* pszFolder)
{
    CString s(pszFolder);
    // The empty test comes first because the index would otherwise be -1. A trailing slash also
    // counts, so "C:/a/" comes back unchanged.
    if (s.IsEmpty() || (s[s.GetLength() - 1] != '\\' && s[s.GetLength() - 1] != '/'))
        s += '\\';
    return s;
}

bool IsDots(const char* name)
{
    return name[0] == '.' && (name[1] == '\0' || (name[1] == '.' && name[2] == '\0'));
}

// Calls fn(findData, fullPath) for each entry of the folder but "." and ".."; fn returns false to stop.
template <typename F>
bool ForEachEntry(const char* pszFolder, F fn)
{
    CString base = WithBackslash(pszFolder);
    WIN32_FIND_DATAA fd;
    HANDLE h = ::FindFirstFileA(base + "*", &fd);
    if (h == INVALID_HANDLE_VALUE)
        return false;
    do
    {
        // In a do-while, continue jumps to the condition, so skipping an entry still fetches the
        // next one.
        if (IsDots(fd.cFileName))
            continue;
        if (!fn(fd, base + fd.cFileName))
            break;
    } while (::FindNextFileA(h, &fd));
    ::FindClose(h);
    // Reached after an early stop too; false means only that the search could not be opened.
    return true;
}

bool IsFolderEntry(const WIN32_FIND_DATAA& fd)
{
    return (fd.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
}

// Junctions and symbolic links carry the reparse-point attribute; their targets lie outside the tree.
bool IsLink(DWORD dwAttributes)
{
    // INVALID_FILE_ATTRIBUTES has every bit set, so without the first test a missing path would
    // pass for a link.
    return dwAttributes != INVALID_FILE_ATTRIBUTES && (dwAttributes & FILE_ATTRIBUTE_REPARSE_POINT) != 0;
}

// Removes a link itself, leaving its target alone: a directory link goes as an (empty) folder does.
bool RemoveLink(const char* pszPath, DWORD dwAttributes)
{
    if (dwAttributes & FILE_ATTRIBUTE_DIRECTORY)
        return ::RemoveDirectoryA(pszPath) != FALSE;
    return ::DeleteFileA(pszPath) != FALSE;
}

CString WithoutTrailingBackslash(const char* pszFolder)
{
    CString folder(pszFolder);
    // Stops at three characters so that "C:\" keeps its backslash; "C:" would mean the current
    // folder of that drive.
    while (folder.GetLength() > 3 && (folder[folder.GetLength() - 1] == '\\' || folder[folder.GetLength() - 1] == '/'))
        folder = folder.Left(folder.GetLength() - 1);
    return folder;
}

}  // namespace

BOOL FolderExists(const char* pszFolder)
{
    if (pszFolder == nullptr || *pszFolder == '\0')
        return FALSE;
    DWORD attr = ::GetFileAttributesA(pszFolder);
    if (attr == INVALID_FILE_ATTRIBUTES)
    {
        // Some forms are only understood with (or without) the trailing backslash.
        CString s(pszFolder);
        if (s[s.GetLength() - 1] == '\\' || s[s.GetLength() - 1] == '/')
            s = s.Left(s.GetLength() - 1);
        else
            s += '\\';
        attr = ::GetFileAttributesA(s);
    }
    return attr != INVALID_FILE_ATTRIBUTES && (attr & FILE_ATTRIBUTE_DIRECTORY) != 0;
}

ULONGLONG GetFolderSize(const char* pszFolder)
{
    if (pszFolder == nullptr)
        return 0;
    ULONGLONG total = 0;
    ForEachEntry(pszFolder, [&](const WIN32_FIND_DATAA& fd, const CString& path) {
        if (IsLink(fd.dwFileAttributes))
            return true;
        // A file's size comes in two 32-bit halves, the high one widened before the shift: high 1
        // and low 5 give 4294967301.
        if (IsFolderEntry(fd))
            total += GetFolderSize(path);
        else
            total += ((ULONGLONG)fd.nFileSizeHigh << 32) | fd.nFileSizeLow;
        return true;
    });
    return total;
}

bool DeleteFolderTree(const char* pszFolder)
{
    if (pszFolder == nullptr || *pszFolder == '\0')
        return false;
    CString folder = WithoutTrailingBackslash(pszFolder);
    DWORD dwAttributes = ::GetFileAttributesA(folder);
    if (IsLink(dwAttributes))
        return RemoveLink(folder, dwAttributes);
    // Single failures are ignored here: whatever stays behind makes the final RemoveDirectoryA
    // fail, as it removes only empty folders.
    ForEachEntry(pszFolder, [&](const WIN32_FIND_DATAA& fd, const CString& path) {
        if (IsLink(fd.dwFileAttributes))
            RemoveLink(path, fd.dwFileAttributes);
        else if (IsFolderEntry(fd))
            DeleteFolderTree(path);
        else
            ::DeleteFileA(path);
        return true;
    });
    return ::RemoveDirectoryA(folder) != FALSE;
}

void CheckFolderContents(const char* pszFolder, BOOL* pbHasFiles, BOOL* pbHasFolders)
{
    if (pbHasFiles == nullptr && pbHasFolders == nullptr)
        return;
    if (pbHasFiles != nullptr)
        *pbHasFiles = FALSE;
    if (pbHasFolders != nullptr)
        *pbHasFolders = FALSE;
    if (pszFolder == nullptr)
        return;
    ForEachEntry(pszFolder, [&](const WIN32_FIND_DATAA& fd, const CString&) {
        if (IsFolderEntry(fd))
        {
            if (pbHasFolders != nullptr)
                *pbHasFolders = TRUE;
        }
        else if (pbHasFiles != nullptr)
        {
            *pbHasFiles = TRUE;
        }
        // A flag that was not asked for counts as done, so asking for files alone ends the listing
        // at the first file.
        bool bFilesDone = pbHasFiles == nullptr || *pbHasFiles;
        bool bFoldersDone = pbHasFolders == nullptr || *pbHasFolders;
        return !(bFilesDone && bFoldersDone);
    });
}
