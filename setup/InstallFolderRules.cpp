/*
 * Works out the default installation folder and answers questions about a folder's drive.
 * DefaultInstallFolder gathers the facts from the registry and the disk, and ChooseInstallFolder
 * decides from its arguments alone. An earlier installation whose program file still exists comes
 * first, then the product's folder below the program files folder, then an empty string.
 */
#include "setup/InstallFolderRules.h"

#include "core/DriveUtils.h"
#include "core/FileUtils.h"
#include "setup/SetupPage.h"
#include "setup/SetupPaths.h"
#include "setup/SetupWizard.h"

namespace {
CString ReadString(HKEY hRoot, const char* pszKey, const char* pszName, bool* pbFound)
{
    *pbFound = false;
    HKEY hKey = nullptr;
    if (::RegOpenKeyExA(hRoot, pszKey, 0, KEY_READ, &hKey) != ERROR_SUCCESS)
        return CString();
    char buf[1024] = "";
    // One byte is held back for the terminator added below, as registry strings may be stored
    // without one. A value longer than 1023 bytes makes the query fail and counts as not found.
    DWORD size = sizeof buf - 1, type = 0;
    LONG rc = ::RegQueryValueExA(hKey, pszName, nullptr, &type, reinterpret_cast<BYTE*>(buf), &size);
    ::RegCloseKey(hKey);
    if (rc != ERROR_SUCCESS || (type != REG_SZ && type != REG_EXPAND_SZ))
        return CString();
    buf[size < sizeof buf ? size : sizeof buf - 1] = '\0';
    *pbFound = true;
    return CString(buf);
}
}  // namespace

CString ChooseInstallFolder(const char* pszUninstallString, bool bProgramExists, const char* pszProgramFilesDir,
                            bool* pbExisting)
{
    if (pbExisting)
        *pbExisting = false;
    CString program = ProgramPathOfUninstallString(pszUninstallString);
    if (bProgramExists && !program.IsEmpty()) {
        CString folder = GetPathFolder(program);
        while (folder.GetLength() > 3 && folder[folder.GetLength() - 1] == '\\')
            folder = folder.Left(folder.GetLength() - 1);
        if (!folder.IsEmpty()) {
            if (pbExisting)
                *pbExisting = true;
            return folder;
        }
    }
    if (!pszProgramFilesDir || !*pszProgramFilesDir)
        return CString();
    return JoinPath(pszProgramFilesDir, kSetupProductName);
}

CString DefaultInstallFolder(bool* pbExisting)
{
    bool found = false;
    CString uninstall = ReadString(HKEY_LOCAL_MACHINE, kUninstallKey, "UninstallString", &found);
    bool exists = false;
    if (found) {
        CString program = ProgramPathOfUninstallString(uninstall);
        exists = !program.IsEmpty() && FileExists(program);
    }
    bool haveDir = false;
    CString programFiles = ReadString(HKEY_LOCAL_MACHINE, "SOFTWARE\\Microsoft\\Windows\\CurrentVersion",
                                      "ProgramFilesDir", &haveDir);
    return ChooseInstallFolder(found ? static_cast<const char*>(uninstall) : nullptr, exists, programFiles, pbExisting);
}

bool HasDriveLetter(const char* pszFolder)
{
    // The order matters: an empty string fails on its first character, so the second is not read.
    return pszFolder && ((pszFolder[0] >= 'A' && pszFolder[0] <= 'Z') || (pszFolder[0] >= 'a' && pszFolder[0] <= 'z')) &&
           pszFolder[1] == ':';
}

ULONGLONG FreeSpaceForFolder(const char* pszFolder)
{
    // A result of 0 can mean a full drive or no drive letter; HasDriveLetter tells them apart.
    return HasDriveLetter(pszFolder) ? GetDriveFreeSpace(pszFolder[0]) : 0;
}
