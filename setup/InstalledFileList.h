// The list of files an installation copied, kept in the installation folder. Uninstalling deletes what it
// names and nothing else. One path per line, relative to the installation folder.
#pragma once

#include <windows.h>

#include <vector>

#include "classlib/String.h"

extern const char kInstalledFileListName[];   // "TWFiles.lst"

bool WriteInstalledFileList(const char* pszFolder, const std::vector<CString>& files);
// The listed paths that are safe below the folder (relative, no drive, no "." or ".." part); FALSE when the
// list cannot be read.
bool ReadInstalledFileList(const char* pszFolder, std::vector<CString>& files);
// A path relative to a folder that cannot leave it.
bool IsSafeRelativePath(const char* pszPath);

// Deletes the listed files below the folder (except pszKeep, the running program file, which is left for
// the batch started at the end), then every folder of the list that became empty, then the list itself.
// Anything else in the folder stays. Returns the number of files that could not be deleted.
int DeleteInstalledFiles(const char* pszFolder, const char* pszKeep);
