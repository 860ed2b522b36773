// Opening a folder in a shell window with the "explore" verb, behind a seam: tests put a recording
// handler in place so that no window outside the program opens. SetShellExploreHandler returns the handler
// it replaces (null: the real call again).
#pragma once

#include <windows.h>

typedef BOOL (*PFN_SHELLEXPLORE)(HWND hOwner, const char* lpszFolder);

PFN_SHELLEXPLORE SetShellExploreHandler(PFN_SHELLEXPLORE pfn);
// Runs "explore" on the folder, shown normally; TRUE when the shell (or the handler) accepted it.
BOOL ShellExploreFolder(HWND hOwner, const char* lpszFolder);
