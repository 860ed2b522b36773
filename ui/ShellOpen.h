// Opening a document, file or web address with the shell's "open" verb, behind a seam: tests put a
// recording handler in place so that nothing is started outside the program. SetShellOpenHandler returns the
// handler it replaces (null: the real call again).
#pragma once

#include <windows.h>

typedef BOOL (*PFN_SHELLOPEN)(HWND hOwner, const char* lpszFile, int nShowCmd);
PFN_SHELLOPEN SetShellOpenHandler(PFN_SHELLOPEN pfn);
// Runs "open" on the target; TRUE when the shell (or the handler) accepted it.
BOOL ShellOpenFile(HWND hOwner, const char* lpszFile, int nShowCmd = SW_SHOWNORMAL);
