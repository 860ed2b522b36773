/*
 * Keeps a text file in the installation folder that names what was copied, and uses it to undo the
 * copy. WriteInstalledFileList stores the paths; DeleteInstalledFiles gets them back through
 * ReadInstalledFileList, which drops every line that IsSafeRelativePath refuses. Deletion
 * therefore works on checked paths only, joined to the folder the caller gives.
 */
#include "setup/InstalledFileList.h"

#include <algorithm>
#include <cstring>
#include <string>

#include "setup/SetupPaths.h"

const char kInstalledFileListName[] = "TWFiles.lst";

bool WriteInstalledFileList(const char* pszFolder, const std::vector<CString>& files)
{
    std::string text;
    for (const CString& f : files) {
        text += static_cast<const char*>(f);
        text += "\r\n";
    }
    HANDLE h = ::CreateFileA(JoinPath(pszFolder, kInstalledFileListName), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                             FILE_ATTRIBUTE_NORMAL, nullptr);
    if (h == INVALID_HANDLE_VALUE)
        return false;
    DWORD put = 0;
    bool ok = ::WriteFile(h, text.data(), static_cast<DWORD>(text.size()), &put, nullptr) && put == text.size();
    // CloseHandle stands left of the && so that the handle is closed even after a failed or short
    // write.
    ok = ::CloseHandle(h) && ok;
    return ok;
}

bool IsSafeRelativePath(const char* pszPath)
{
    if (!pszPath || !*pszPath || *pszPath == '\\' || *pszPath == '/' || std::strchr(pszPath, ':'))
        return false;
    std::string path = pszPath;
    size_t start = 0;
    // The bound is <= so that a trailing separator yields one more, empty part: "a\" gives "a",
    // then "", and is refused. Doubled separators fail the same way.
    while (start <= path.size()) {
        size_t end = path.find_first_of("\\/", start);
        if (end == std::string::npos)
            end = path.size();
        std::string part = path.substr(start, end - start);
        if (part.empty() || part == "." || part == "..")
            return false;
        start = end + 1;
    }
    return true;
}

bool ReadInstalledFileList(const char* pszFolder, std::vector<CString>& files)
{
    files.clear();
    HANDLE h = ::CreateFileA(JoinPath(pszFolder, kInstalledFileListName), GENERIC_READ, FILE_SHARE_READ, nullptr,
                             OPEN_EXISTING, 0, nullptr);
    if (h == INVALID_HANDLE_VALUE)
        return false;
    std::string text;
    char buf[8192];
    DWORD got = 0;
    // Stops gathering once 8 MB of text is held, so a huge file cannot fill the memory.
    while (::ReadFile(h, buf, sizeof buf, &got, nullptr) && got > 0 && text.size() < (8u << 20))
        text.append(buf, got);
    ::CloseHandle(h);
    size_t start = 0;
    while (start < text.size()) {
        // Splitting at either character makes "\r\n" end one line and add an empty one, which
        // IsSafeRelativePath then drops.
        size_t end = text.find_first_of("\r\n", start);
        if (end == std::string::npos)
            end = text.size();
        std::string line = text.substr(start, end - start);
        if (IsSafeRelativePath(line.c_str()))
            files.push_back(line.c_str());
        start = end + 1;
    }
    return true;
}

int DeleteInstalledFiles(const char* pszFolder, const char* pszKeep)
{
    std::vector<CString> files;
    if (!ReadInstalledFileList(pszFolder, files))
        return 0;
    int failed = 0;
    std::vector<CString> folders;
    for (const CString& rel : files) {
        CString path = JoinPath(pszFolder, rel);
        int slash = rel.ReverseFind('\\');
        if (slash > 0)
            folders.push_back(rel.Left(slash));
        // Full paths are compared without case, so another spelling of the kept file still
        // matches. Its folder has already been noted above.
        if (pszKeep && *pszKeep && FullFolderPath(path).CompareNoCase(FullFolderPath(pszKeep)) == 0)
            continue;
        // A file that is already gone does not count as a failure.
        if (!::DeleteFileA(path) && ::GetLastError() != ERROR_FILE_NOT_FOUND)
            ++failed;
    }
    // Deepest first; every folder above a listed file too, as far as it is empty.
    std::vector<CString> all;
    for (CString f : folders) {
        // For "a\b\c.txt" the noted folder is "a\b"; this adds "a\b", then "a". Files sharing a
        // folder add it repeatedly, which is harmless: removing it again merely fails.
        for (;;) {
            all.push_back(f);
            int slash = f.ReverseFind('\\');
            if (slash <= 0)
                break;
            f = f.Left(slash);
        }
    }
    // A folder's path is longer than its parent's, so sorting by falling length empties parents of
    // their subfolders before their own turn.
    std::sort(all.begin(), all.end(), [](const CString& a, const CString& b) {
        return a.GetLength() != b.GetLength() ? a.GetLength() > b.GetLength() : a.CompareNoCase(b) < 0;
    });
    // RemoveDirectoryA refuses a folder that still has contents, which is what keeps foreign
    // files; its result is therefore ignored.
    for (const CString& f : all)
        ::RemoveDirectoryA(JoinPath(pszFolder, f));
    ::DeleteFileA(JoinPath(pszFolder, kInstalledFileListName));
    return failed;
}
