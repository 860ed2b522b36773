// Path rules of the installer and uninstaller: joining and comparing folders, reading the program path back
// from the uninstall string, and which folders an uninstall may remove files from. Any thread.
#pragma once

#include <windows.h>

#include <vector>

#include "classlib/String.h"

// Folder + "\" + name (no doubled backslash).
CString JoinPath(const char* pszFolder, const char* pszName);
// The absolute form of the folder without a trailing backslash (a drive root keeps "X:\"); empty when the
// path cannot be made absolute.
CString FullFolderPath(const char* pszFolder);
// Same folder, ignoring letter case and trailing backslashes.
bool IsSameFolder(const char* pszA, const char* pszB);
// pszInner lies strictly below pszOuter.
bool IsFolderInside(const char* pszInner, const char* pszOuter);

// The uninstall entry's command: the quoted program path and the uninstaller switch.
CString MakeUninstallString(const char* pszProgramPath);
// The program path of an uninstall string: the quoted path of a string that starts with a quote, else the
// text before the last blank (older entries); empty when there is none.
CString ProgramPathOfUninstallString(const char* pszUninstallString);

// The folder may have installed files removed from it: an absolute path on a drive, not a drive root or a
// share's top, and neither one of the listed special folders nor a folder above one of them.
bool IsRemovableInstallFolder(const char* pszFolder, const std::vector<CString>& specialFolders);
// The system's special folders (Windows, system, program files, the user's profile, documents, desktop,
// application data, temporary folder ...) that are known on this machine.
std::vector<CString> GetSpecialFolders();
