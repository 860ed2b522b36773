// Free space and volume information. Any thread.
#pragma once

#include <windows.h>

#include "classlib/String.h"

// Free bytes of the drive "X:\" as 64 bits (free clusters x sectors per cluster x bytes per sector);
// 0 on failure.
ULONGLONG GetDriveFreeSpace(char cDrive);
// Free bytes available to this user on the volume that holds the folder (a drive path or a UNC path; a
// folder that does not exist yet is answered for its nearest existing parent). FALSE when the space cannot
// be read: callers then go on as if there were room.
bool GetFolderFreeSpace(const char* pszFolder, ULONGLONG& nFreeBytes);
// Fills what is asked for (either pointer may be null); nothing on failure.
void GetDriveVolumeInfo(char cDrive, CString* pVolumeName, CString* pFileSystem);
