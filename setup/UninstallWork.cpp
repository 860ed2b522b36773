/*
 * Determines which folder an uninstall may delete from, and undoes the installation on a worker
 * thread. RegisteredInstallFolder has to be called before UnregisterAll, which deletes the key it
 * reads. The worker unregisters first, while the program and the DLL are still on disk to be used
 * for it, then deletes files and finally sends the completion message.
 */
#include "setup/UninstallWork.h"

#include <objbase.h>

#include "core/FileUtils.h"
#include "core/RegTable.h"
#include "core/RegistryRoot.h"
#include "setup/InstalledFileList.h"
#include "setup/Registration.h"
#include "setup/SetupMessages.h"
#include "setup/SetupPaths.h"
#include "setup/SetupWizard.h"
#include "ui/IntegrationSettings.h"

CString RegisteredInstallFolder()
{
    HKEY hKey = nullptr;
    if (::RegOpenKeyExA(HKEY_LOCAL_MACHINE, kUninstallKey, 0, KEY_READ, &hKey) != ERROR_SUCCESS)
        return CString();
    char buf[1024] = "";
    // Registry strings may lack a terminator; offering 1023 of the 1024 zeroed bytes guarantees
    // one. A longer value makes the query fail and the result empty.
    DWORD size = sizeof buf - 1, type = 0;
    LONG rc = ::RegQueryValueExA(hKey, "UninstallString", nullptr, &type, reinterpret_cast<BYTE*>(buf), &size);
    ::RegCloseKey(hKey);
    if (rc != ERROR_SUCCESS || type != REG_SZ)
        return CString();
    CString program = ProgramPathOfUninstallString(buf);
    if (program.IsEmpty())
        return CString();
    CString folder = FullFolderPath(GetPathFolder(program));
    // An empty result makes the worker skip file deletion and the dialog skip the batch.
    return IsRemovableInstallFolder(folder, GetSpecialFolders()) ? folder : CString();
}

void UnregisterAll(const char* pszProgramPath)
{
    RunSelfWithSwitch(pszProgramPath, false);
    RegisterDll(JoinPath(GetPathFolder(pszProgramPath), "Pandrel.dll"), false);
    ::RegDeleteKeyA(HKEY_CURRENT_USER, kBrowserMenuKey);
    DeleteRegKeyTree(HKEY_LOCAL_MACHINE, kUninstallKey);
    DeleteRegKeyTree(HKEY_CURRENT_USER, kDefaultRegistryRoot);
    // The maker's key goes too when nothing else of it is left.
    CString maker = kDefaultRegistryRoot;
    // For "Software\A\B" the last backslash is at 10, leaving "Software\A". RegDeleteKey refuses a
    // key that still has subkeys, which protects other products' settings.
    int slash = maker.ReverseFind('\\');
    if (slash > 0)
        ::RegDeleteKeyA(HKEY_CURRENT_USER, maker.Left(slash));
}

namespace {
void Report(CUninstallTarget* pTarget, UINT message, const char* pszLine)
{
    // The volatile handle is read once, so the test and the send use the same value even if the
    // dialog clears it in between.
    HWND hWnd = pTarget->hWnd;
    if (hWnd)
        ::SendMessageA(hWnd, message, reinterpret_cast<WPARAM>(pszLine), 0);
}
}  // namespace

DWORD WINAPI UninstallThreadProc(LPVOID pParam)
{
    CUninstallTarget* pTarget = static_cast<CUninstallTarget*>(pParam);
    if (!pTarget)
        return static_cast<DWORD>(-1);
    // COM is set up per thread, so the dialog's own initialisation does not cover this one.
    HRESULT hr = ::CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);
    UnregisterAll(pTarget->csProgramPath);
    Report(pTarget, MsgUninstallLine, "Cleaning registry");
    Report(pTarget, MsgUninstallLine, "Removing files");
    if (!pTarget->csInstallFolder.IsEmpty())
        DeleteInstalledFiles(pTarget->csInstallFolder, pTarget->csProgramPath);
    Report(pTarget, MsgUninstallLine, "Uninstallation is complete");
    Report(pTarget, MsgSetupWorkDone, nullptr);
    if (SUCCEEDED(hr))
        ::CoUninitialize();
    return 0;
}
