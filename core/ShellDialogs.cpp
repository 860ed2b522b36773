#include "core/ShellDialogs.h"

#include <commdlg.h>
#include <shlobj.h>

#include <cstring>
#include <vector>

#ifndef BIF_NEWDIALOGSTYLE
#define BIF_NEWDIALOGSTYLE 0x0040
#endif

CString BrowseForFolder(HWND hOwner)
{
    char display[MAX_PATH + 1] = "";
    BROWSEINFOA bi;
    std::memset(&bi, 0, sizeof(bi));
    bi.hwndOwner = hOwner;
    bi.pszDisplayName = display;
    bi.lpszTitle = "Select the folder to add";
    bi.ulFlags = BIF_RETURNONLYFSDIRS | BIF_NEWDIALOGSTYLE;
    LPITEMIDLIST pidl = ::SHBrowseForFolderA(&bi);
    if (pidl == nullptr)
        return CString();
    char path[MAX_PATH + 1] = "";
    BOOL ok = ::SHGetPathFromIDListA(pidl, path);
    ::CoTaskMemFree(pidl);
    return ok ? CString(path) : CString();
}

bool BrowseForFiles(const char* pszFilter, CStringArray& out, HWND hOwner)
{
    const int kBufferSize = 4096;
    std::vector<char> names(kBufferSize, '\0');
    std::vector<char> filter;
    if (pszFilter != nullptr)
    {
        for (const char* p = pszFilter; *p != '\0'; ++p)
            filter.push_back(*p == '|' ? '\0' : *p);
        filter.push_back('\0');
        filter.push_back('\0');
    }
    OPENFILENAMEA ofn;
    std::memset(&ofn, 0, sizeof(ofn));
    ofn.lStructSize = sizeof(ofn);
    ofn.hwndOwner = hOwner;
    ofn.lpstrFilter = filter.empty() ? nullptr : filter.data();
    ofn.lpstrFile = names.data();
    ofn.nMaxFile = kBufferSize;
    ofn.Flags = OFN_EXPLORER | OFN_ALLOWMULTISELECT | OFN_HIDEREADONLY | OFN_FILEMUSTEXIST;
    if (!::GetOpenFileNameA(&ofn))
        return false;
    // One path, or a folder followed by NUL-separated names.
    const char* first = names.data();
    const char* next = first + std::strlen(first) + 1;
    if (*next == '\0')
    {
        out.Add(CString(first));
        return true;
    }
    CString folder(first);
    if (folder.IsEmpty() || folder[folder.GetLength() - 1] != '\\')
        folder += '\\';
    for (; *next != '\0'; next += std::strlen(next) + 1)
        out.Add(folder + next);
    return true;
}
