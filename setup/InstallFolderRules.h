// The installation folder page's decisions: which folder it starts with, and whether a drive has room.
#pragma once

#include <windows.h>

#include "classlib/String.h"

// The starting folder. pszUninstallString: the "UninstallString" of an earlier installation, or null when
// there is none; bProgramExists: that entry's program file still exists. The earlier folder is kept only
// while its program exists; otherwise the program files folder + "\Tarnwick" (empty when that is unknown).
// pbExisting tells whether the earlier folder was taken.
CString ChooseInstallFolder(const char* pszUninstallString, bool bProgramExists, const char* pszProgramFilesDir,
                            bool* pbExisting);
// The same, from this machine's registry and files.
CString DefaultInstallFolder(bool* pbExisting);

// The folder starts with a drive letter (and so has a drive whose space can be read).
bool HasDriveLetter(const char* pszFolder);
// The free bytes of the folder's drive; 0 for a folder without a drive letter.
ULONGLONG FreeSpaceForFolder(const char* pszFolder);
// There is room when the free space is above what is required; equal is not enough.
inline bool HasEnoughSpace(ULONGLONG nFree, ULONGLONG nRequired) { return nFree > nRequired; }
