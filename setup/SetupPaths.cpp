/*
 * Builds, normalizes and compares paths as text, so the folders need not exist. The comparisons
 * run both sides through FullFolderPath first, and IsRemovableInstallFolder uses them to test a
 * folder against a list such as the one GetSpecialFolders returns.
 */
#include "setup/SetupPaths.h"

#include <shlobj.h>

#include "core/FileUtils.h"
#include "core/FormatUtils.h"
#include "setup/SetupSwitch.h"

CString JoinPath(const char* pszFolder, const char* pszName)
{
    CString out = pszFolder;
    // An empty folder gives the bare name, not a path at the drive's root.
    if (!out.IsEmpty())
        EnsureTrailingBackslash(out);
    out += pszName;
    return out;
}

CString FullFolderPath(const char* pszFolder)
{
    if (!pszFolder || !*pszFolder)
        return CString();
    char buf[MAX_PATH * 2];
    // A relative path is resolved against the current directory. If the buffer is too small, the
    // call returns the size needed, hence the n >= sizeof test.
    DWORD n = ::GetFullPathNameA(pszFolder, sizeof buf, buf, nullptr);
    if (n == 0 || n >= sizeof buf)
        return CString();
    CString out = buf;
    while (out.GetLength() > 3 && out[out.GetLength() - 1] == '\\')
        out = out.Left(out.GetLength() - 1);
    return out;
}

bool IsSameFolder(const char* pszA, const char* pszB)
{
    CString a = FullFolderPath(pszA), b = FullFolderPath(pszB);
    // Two paths that cannot be resolved are both empty and would compare equal, so an empty one is
    // refused.
    return !a.IsEmpty() && a.CompareNoCase(b) == 0;
}

bool IsFolderInside(const char* pszInner, const char* pszOuter)
{
    CString inner = FullFolderPath(pszInner), outer = FullFolderPath(pszOuter);
    if (inner.IsEmpty() || outer.IsEmpty() || inner.GetLength() <= outer.GetLength())
        return false;
    // The backslash keeps "C:\App2" from counting as inside "C:\App"; a drive root already ends
    // with one.
    if (outer[outer.GetLength() - 1] != '\\')
        outer += '\\';
    return inner.Left(outer.GetLength()).CompareNoCase(outer) == 0;
}

CString MakeUninstallString(const char* pszProgramPath)
{
    CString out;
    out.Format("\"%s\" %s", pszProgramPath, kUninstallSwitch);
    return out;
}

CString ProgramPathOfUninstallString(const char* pszUninstallString)
{
    CString text = pszUninstallString ? pszUninstallString : "";
    if (text.IsEmpty())
        return CString();
    if (text[0] == '"') {
        int end = text.Find('"', 1);
        // A closing quote at index 1 means an empty path, and -1 means none was found; both give
        // an empty string.
        return end > 1 ? text.Mid(1, end - 1) : CString();
    }
    // Cutting at the last blank lets an unquoted path contain blanks: "C:\My App\a.exe /u" gives
    // "C:\My App\a.exe". It relies on the switch itself having none.
    int blank = text.ReverseFind(' ');
    return blank > 0 ? text.Left(blank) : CString();
}

bool IsRemovableInstallFolder(const char* pszFolder, const std::vector<CString>& specialFolders)
{
    if (!pszFolder || !*pszFolder)
        return false;
    // Tested as given, because FullFolderPath would turn a relative path into an absolute one and
    // hide the difference.
    CString given = pszFolder;
    // A drive letter, a colon and a backslash: relative and share paths are refused.
    if (given.GetLength() < 4 || !IsCharAlphaA(given[0]) || given[1] != ':' || given[2] != '\\')
        return false;
    CString folder = FullFolderPath(pszFolder);
    // Checked again after resolving: "C:\App\.." passes the test above but becomes "C:\".
    if (folder.GetLength() <= 3)
        return false;
    for (const CString& special : specialFolders) {
        if (special.IsEmpty())
            continue;
        // A folder below a special one is allowed, so "Tarnwick" under the program files folder
        // passes while the program files folder itself does not.
        if (IsSameFolder(folder, special) || IsFolderInside(special, folder))
            return false;
    }
    return true;
}

std::vector<CString> GetSpecialFolders()
{
    static const int kFolders[] = {CSIDL_WINDOWS, CSIDL_SYSTEM, CSIDL_PROGRAM_FILES, CSIDL_PROGRAM_FILES_COMMON,
                                   CSIDL_PROFILE, CSIDL_PERSONAL, CSIDL_DESKTOPDIRECTORY, CSIDL_APPDATA,
                                   CSIDL_LOCAL_APPDATA, CSIDL_COMMON_APPDATA, CSIDL_PROGRAMS, CSIDL_STARTMENU,
                                   CSIDL_STARTUP, CSIDL_COMMON_PROGRAMS, CSIDL_COMMON_DESKTOPDIRECTORY,
                                   CSIDL_COMMON_DOCUMENTS, CSIDL_FAVORITES, CSIDL_FONTS, CSIDL_MYMUSIC,
                                   CSIDL_MYPICTURES, CSIDL_MYVIDEO};
    std::vector<CString> out;
    char path[MAX_PATH];
    for (int csidl : kFolders) {
        // Cleared each time so that a path left from the previous folder is not added again.
        path[0] = '\0';
        if (SUCCEEDED(GetShellFolderPath(nullptr, csidl, nullptr, 0, path)) && path[0])
            out.push_back(path);
    }
    if (::GetTempPathA(sizeof path, path))
        out.push_back(path);
    return out;
}
