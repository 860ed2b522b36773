// Folder helpers. They work on full paths and never change the process's current directory, so any
// thread may call them (engine threads do). A trailing backslash on the folder is optional.
#pragma once

#include <windows.h>

#include "classlib/String.h"

BOOL FolderExists(const char* pszFolder);
// The sum of the sizes of every file below the folder, recursively; 0 when it cannot be read.
ULONGLONG GetFolderSize(const char* pszFolder);
// Deletes every file and, recursively, every subfolder, then the folder itself; the result is the removal
// of the folder itself.
bool DeleteFolderTree(const char* pszFolder);
// Sets the flags that are asked for (either pointer may be null) and stops as soon as every asked flag is
// set; "." and ".." do not count as folders.
void CheckFolderContents(const char* pszFolder, BOOL* pbHasFiles, BOOL* pbHasFolders);
