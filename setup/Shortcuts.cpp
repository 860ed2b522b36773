/*
 * Creates, finds and deletes link files through the shell's link object. Creating fills a link in
 * memory and saves it through its IPersistFile interface. Finding walks the folder's *.lnk files,
 * loads each one and compares its stored target, and deleting removes the file that search
 * returns. An empty string is how the helpers report failure to their callers.
 */
#include "setup/Shortcuts.h"

#include <windows.h>
#include <objbase.h>
#include <shlobj.h>

#include "core/FileUtils.h"
#include "setup/SetupPage.h"
#include "setup/SetupPaths.h"

namespace {

CString ShellFolder(int nFolder)
{
    char path[MAX_PATH] = "";
    if (FAILED(GetShellFolderPath(nullptr, nFolder, nullptr, 0, path)) || !path[0])
        return CString();
    return CString(path);
}

// Loads the link into a fresh shell object without resolving it, so the target is the path as
// stored, even if that file is gone. A failure at any stage gives an empty string.
CString LinkTarget(const char* pszLink)
{
    IShellLinkA* pLink = nullptr;
    if (FAILED(::CoCreateInstance(CLSID_ShellLink, nullptr, CLSCTX_INPROC_SERVER | CLSCTX_LOCAL_SERVER, IID_IShellLinkA,
                                  reinterpret_cast<void**>(&pLink))))
        return CString();
    CString target;
    IPersistFile* pFile = nullptr;
    if (SUCCEEDED(pLink->QueryInterface(IID_IPersistFile, reinterpret_cast<void**>(&pFile)))) {
        // IPersistFile takes wide paths only; the length -1 converts up to and including the
        // terminating null.
        WCHAR wide[MAX_PATH];
        ::MultiByteToWideChar(CP_ACP, 0, pszLink, -1, wide, MAX_PATH);
        if (SUCCEEDED(pFile->Load(wide, STGM_READ))) {
            char path[MAX_PATH] = "";
            // GetPath may succeed with S_FALSE for a link that has no file path; the buffer then
            // stays empty and so does the target.
            if (SUCCEEDED(pLink->GetPath(path, MAX_PATH, nullptr, SLGP_UNCPRIORITY)))
                target = path;
        }
        pFile->Release();
    }
    pLink->Release();
    return target;
}

}  // namespace

void CreateShortcut(const char* pszTargetPath, int nFolder)
{
    CString folder = ShellFolder(nFolder);
    if (folder.IsEmpty())
        return;
    ::CreateDirectoryA(folder, nullptr);
    IShellLinkA* pLink = nullptr;
    if (FAILED(::CoCreateInstance(CLSID_ShellLink, nullptr, CLSCTX_ALL, IID_IShellLinkA, reinterpret_cast<void**>(&pLink))))
        return;
    pLink->SetPath(pszTargetPath);
    pLink->SetIconLocation(pszTargetPath, 0);
    pLink->SetDescription(kSetupProductName);
    CString dir = GetPathFolder(pszTargetPath);
    if (!dir.IsEmpty())
        pLink->SetWorkingDirectory(dir);
    IPersistFile* pFile = nullptr;
    if (SUCCEEDED(pLink->QueryInterface(IID_IPersistFile, reinterpret_cast<void**>(&pFile)))) {
        CString name;
        name.Format("%s.lnk", kSetupProductName);
        CString link = JoinPath(folder, name);
        WCHAR wide[MAX_PATH];
        ::MultiByteToWideChar(CP_ACP, 0, link, -1, wide, MAX_PATH);
        pFile->Save(wide, TRUE);
        pFile->Release();
    }
    pLink->Release();
}

bool FindShortcut(const char* pszTargetPath, int nFolder, CString& csLinkPath)
{
    // Cleared first because the final return reads it as the found flag.
    csLinkPath = CString();
    CString folder = ShellFolder(nFolder);
    if (folder.IsEmpty())
        return false;
    WIN32_FIND_DATAA fd;
    HANDLE hFind = ::FindFirstFileA(JoinPath(folder, "*.lnk"), &fd);
    // A folder without any link also ends here, since FindFirstFile fails when nothing matches.
    if (hFind == INVALID_HANDLE_VALUE)
        return false;
    do {
        // In a do-while, continue jumps to the condition, so the search still advances to the next
        // file.
        if (fd.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)
            continue;
        CString link = JoinPath(folder, fd.cFileName);
        if (LinkTarget(link).CompareNoCase(pszTargetPath) == 0) {
            csLinkPath = link;
            break;
        }
    } while (::FindNextFileA(hFind, &fd));
    ::FindClose(hFind);
    return !csLinkPath.IsEmpty();
}

void DeleteShortcut(const char* pszTargetPath, int nFolder)
{
    CString link;
    if (FindShortcut(pszTargetPath, nFolder, link))
        ::DeleteFileA(link);
}
