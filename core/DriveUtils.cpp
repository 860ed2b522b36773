/*
 * Reports free space and volume names through the Windows volume functions. The folder query
 * climbs towards the root until a path answers; the drive queries ask once about the root of the
 * given letter.
 */
#include "core/DriveUtils.h"

#include "core/FileUtils.h"

ULONGLONG GetDriveFreeSpace(char cDrive)
{
    char root[] = { cDrive, ':', '\\', '\0' };
    DWORD dwSectorsPerCluster = 0, dwBytesPerSector = 0, dwFreeClusters = 0, dwClusters = 0;
    if (!::GetDiskFreeSpaceA(root, &dwSectorsPerCluster, &dwBytesPerSector, &dwFreeClusters, &dwClusters))
        return 0;
    // Widening the first factor makes both products 64-bit; in 32 bits the result would wrap at 4
    // GB.
    return (ULONGLONG)dwFreeClusters * dwSectorsPerCluster * dwBytesPerSector;
}

bool GetFolderFreeSpace(const char* pszFolder, ULONGLONG& nFreeBytes)
{
    nFreeBytes = 0;
    if (pszFolder == nullptr || *pszFolder == '\0')
        return false;
    CString folder(pszFolder);
    // Walks up to the nearest folder that exists: the target folder of a download may not be made yet.
    for (int guard = 0; guard < 64 && !folder.IsEmpty(); ++guard)
    {
        CString query = folder;
        // A UNC name must end with a backslash for this call, so one is added to every path
        // lacking a separator.
        if (query[query.GetLength() - 1] != '\\' && query[query.GetLength() - 1] != '/')
            query += '\\';
        ULARGE_INTEGER avail, total, free;
        if (::GetDiskFreeSpaceExA(query, &avail, &total, &free))
        {
            // The figure for the calling user, which a disk quota can make smaller than the
            // volume's free total.
            nFreeBytes = avail.QuadPart;
            return true;
        }
        CString trimmed = folder;
        while (!trimmed.IsEmpty() && (trimmed[trimmed.GetLength() - 1] == '\\' || trimmed[trimmed.GetLength() - 1] == '/'))
            trimmed = trimmed.Left(trimmed.GetLength() - 1);
        CString parent = GetPathFolder(trimmed);
        // Each step must give a shorter path, otherwise the climb has reached the top and would
        // repeat itself.
        if (parent.IsEmpty() || parent.GetLength() >= folder.GetLength())
            break;
        folder = parent;
    }
    return false;
}

void GetDriveVolumeInfo(char cDrive, CString* pVolumeName, CString* pFileSystem)
{
    char root[] = { cDrive, ':', '\\', '\0' };
    char name[MAX_PATH + 1] = "", fs[MAX_PATH + 1] = "";
    DWORD dwSerial = 0, dwMaxLen = 0, dwFlags = 0;
    if (!::GetVolumeInformationA(root, name, MAX_PATH, &dwSerial, &dwMaxLen, &dwFlags, fs, MAX_PATH))
        return;
    if (pVolumeName != nullptr)
        *pVolumeName = name;
    if (pFileSystem != nullptr)
        *pFileSystem = fs;
}
