// Folder helpers. They work on full paths and never change the process's current directory, so any
// thread may call them (engine threads do). A trailing backslash on the folder is optional.
#pragma once

#include <windows.h>

#include "classlib/String.h"

BOOL FolderExists(const char* pszFolder);
// Junctions and symbolic links below the folder (entries with FILE_ATTRIBUTE_REPARSE_POINT) are never
// followed: what they point at lies outside the folder.
// The sum of the sizes of every file below the folder, recursively, links not counted; 0 when it cannot be
// read.
ULONGLONG GetFolderSize(const char* pszFolder);
// Deletes every file and, recursively, every subfolder, then the folder itself; the result is the removal
// of the folder itself. A link is removed as a link and its target is left alone; a folder given as a link is
// removed as that link only.
bool DeleteFolderTree(const char* pszFolder);
// Sets the flags that are asked for (either pointer may be null) and stops as soon as every asked flag is
// set; "." and ".." do not count as folders.
void CheckFolderContents(const char* pszFolder, BOOL* pbHasFiles, BOOL* pbHasFolders);
