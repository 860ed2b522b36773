// The uninstaller's worker and what it takes out of the registry.
#pragma once

#include <windows.h>

#include "classlib/String.h"

struct CUninstallTarget
{
    HWND volatile hWnd;        // receives MsgUninstallLine and MsgSetupWorkDone (sent); null: nobody listens
    CString csProgramPath;     // the running program file
    CString csInstallFolder;   // the registered installation folder; empty: no files are deleted
};

// The registered installation folder, when there is an uninstall entry and its folder is one an uninstall may
// delete files from; empty otherwise.
CString RegisteredInstallFolder();
// Takes out everything the installation registered: the COM server (by running the program with
// "/UnregServer"), the browser extension (by full path), the context-menu entry, the uninstall entry and
// the whole settings root.
void UnregisterAll(const char* pszProgramPath);
// Unregisters, deletes the installed files and reports each step. The target stays the caller's.
DWORD WINAPI UninstallThreadProc(LPVOID pParam);
