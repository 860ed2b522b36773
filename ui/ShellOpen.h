// Opening a document or web address with the shell's "open" verb, behind a seam: tests put a recording
// handler in place so that nothing leaves the machine; SetShellOpenHandler returns the handler it
// replaces (null: the real call again).
#pragma once

#include <windows.h>

typedef void (*PFN_SHELLOPEN)(HWND hOwner, const char* pszTarget);
PFN_SHELLOPEN SetShellOpenHandler(PFN_SHELLOPEN pfn);

// Opens the target with the verb "open", shown normally.
void ShellOpen(HWND hOwner, const char* pszTarget);
