// Path, file and module helpers. Paths are ANSI. They report failure through their results and never
// show messages. Any thread.
#pragma once

#include <windows.h>

#include "classlib/String.h"

// Drive and directory of the path with the directory's trailing backslash ("C:\dir\" of "C:\dir\f.txt").
CString GetPathFolder(const char* pszPath);
// File name and extension of the path.
CString GetPathFileName(const char* pszPath);
// Full path of the running program file; its folder with a trailing backslash (empty when unavailable).
CString GetModulePath();
CString GetProgramFolder();

// The file opened for no access, sharing read and write, existing files only; INVALID_HANDLE_VALUE on
// failure. The caller closes the handle.
HANDLE OpenExistingFile(const char* pszPath);
BOOL FileExists(const char* pszPath);
// Low 32 bits of the file's size; 0 when it cannot be opened.
DWORD GetFileSizeByName(const char* pszPath);
// Loading the library succeeds (it is freed again at once).
BOOL IsLibraryLoadable(const char* pszName);
// Sets the file pointer to dwSize from the start and ends the file there.
bool SetFileSize(HANDLE hFile, DWORD dwSize);
// The shell's folder-path query, taken from "SHFolder.dll", else from "Shell32.dll"; -1 when neither
// offers "SHGetFolderPathA".
HRESULT GetShellFolderPath(HWND hwnd, int csidl, HANDLE hToken, DWORD dwFlags, char* pszPath);
