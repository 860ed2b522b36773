/*
 * Splits paths at their last separator and wraps Win32 file and module calls, turning failures
 * into empty strings, zero, FALSE or an error value. GetProgramFolder is GetModulePath cut by
 * GetPathFolder; FileExists and GetFileSizeByName both open through OpenExistingFile and close the
 * handle themselves. Nothing is kept between calls.
 */
#include "core/FileUtils.h"

#include <cstring>

namespace {

int LastSeparator(const char* p)
{
    int n = -1;
    for (int i = 0; p[i] != '\0'; ++i)
        if (p[i] == '\\' || p[i] == '/')
            n = i;
    return n;
}

bool HasDriveLetter(const char* p)
{
    return p[0] != '\0' && p[1] == ':';
}

}  // namespace

CString GetPathFolder(const char* pszPath)
{
    if (pszPath == nullptr)
        return CString();
    int n = LastSeparator(pszPath);
    // For "C:\dir\f.txt" n is 6, and the first 7 characters are kept, separator included.
    if (n >= 0)
        return CString(pszPath, n + 1);
    return HasDriveLetter(pszPath) ? CString(pszPath, 2) : CString();
}

CString GetPathFileName(const char* pszPath)
{
    if (pszPath == nullptr)
        return CString();
    int n = LastSeparator(pszPath);
    if (n >= 0)
        return CString(pszPath + n + 1);
    return HasDriveLetter(pszPath) ? CString(pszPath + 2) : CString(pszPath);
}

CString GetModulePath()
{
    char buf[MAX_PATH + 1];
    DWORD n = ::GetModuleFileNameA(nullptr, buf, MAX_PATH);
    // A path that does not fit is cut and reported as MAX_PATH, so that count is a failure just
    // like 0.
    if (n == 0 || n >= MAX_PATH)
        return CString();
    return CString(buf, (int)n);
}

CString GetProgramFolder()
{
    CString path = GetModulePath();
    if (path.IsEmpty())
        return path;
    return GetPathFolder(path);
}

HANDLE OpenExistingFile(const char* pszPath)
{
    if (pszPath == nullptr)
        return INVALID_HANDLE_VALUE;
    // Asking for no access lets the open succeed on a file held elsewhere without sharing. A
    // directory fails, as FILE_FLAG_BACKUP_SEMANTICS is not given.
    return ::CreateFileA(pszPath, 0, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING, 0, nullptr);
}

BOOL FileExists(const char* pszPath)
{
    HANDLE h = OpenExistingFile(pszPath);
    if (h == INVALID_HANDLE_VALUE)
        return FALSE;
    ::CloseHandle(h);
    return TRUE;
}

DWORD GetFileSizeByName(const char* pszPath)
{
    HANDLE h = OpenExistingFile(pszPath);
    if (h == INVALID_HANDLE_VALUE)
        return 0;
    DWORD dwSize = ::GetFileSize(h, nullptr);
    ::CloseHandle(h);
    return dwSize == INVALID_FILE_SIZE ? 0 : dwSize;
}

BOOL IsLibraryLoadable(const char* pszName)
{
    if (pszName == nullptr)
        return FALSE;
    HMODULE h = ::LoadLibraryA(pszName);
    if (h == nullptr)
        return FALSE;
    ::FreeLibrary(h);
    return TRUE;
}

bool SetFileSize(HANDLE hFile, DWORD dwSize)
{
    LONG nHigh = 0;
    // With a high half of 0, dwSize counts as unsigned: 0xC0000000 moves to 3 GB, not backwards. A
    // valid low half can equal INVALID_SET_FILE_POINTER, so the last error decides.
    if (::SetFilePointer(hFile, (LONG)dwSize, &nHigh, FILE_BEGIN) == INVALID_SET_FILE_POINTER &&
        ::GetLastError() != NO_ERROR)
        return false;
    return ::SetEndOfFile(hFile) != FALSE;
}

HRESULT GetShellFolderPath(HWND hwnd, int csidl, HANDLE hToken, DWORD dwFlags, char* pszPath)
{
    typedef HRESULT(WINAPI * PFN)(HWND, int, HANDLE, DWORD, LPSTR);
    const char* const kLibraries[] = { "SHFolder.dll", "Shell32.dll" };
    for (const char* lib : kLibraries)
    {
        HMODULE h = ::LoadLibraryA(lib);
        if (h == nullptr)
            continue;
        PFN pfn = reinterpret_cast<PFN>(reinterpret_cast<void*>(::GetProcAddress(h, "SHGetFolderPathA")));
        if (pfn != nullptr)
        {
            // The first library that has the function decides: its error is returned without
            // trying the next. It is freed only after the call, because pfn points into it.
            HRESULT hr = pfn(hwnd, csidl, hToken, dwFlags, pszPath);
            ::FreeLibrary(h);
            return hr;
        }
        ::FreeLibrary(h);
    }
    return (HRESULT)-1;
}
