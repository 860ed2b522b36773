/*
 * Runs the installer or uninstaller as a modal dialog when the command line asks for it, holding
 * the instance mutex meanwhile.
 */
#include <windows.h>

#include "classlib/MessageBox.h"
#include "resources/resource.h"
#include "setup/SetupEntry.h"
#include "setup/SetupPage.h"
#include "setup/SetupSwitch.h"
#include "setup/SetupWizard.h"
#include "setup/UninstallDlg.h"
#include "ui/InstanceMutex.h"

bool RunSetupFromCommandLine()
{
    ESetupSwitch which = FindSetupSwitch(::GetCommandLineA());
    if (which == SetupSwitchNone)
        return false;
    // The || means no mutex is created when an instance is already running. This path also returns
    // true, so the caller does not go on to a normal start.
    if (IsInstanceRunning() || !CreateInstanceMutex()) {
        CString format, text;
        format.LoadString(IDS_SETUP_ALREADY_RUNNING);
        text.Format(format, kSetupProductName);
        ::MessageBoxA(nullptr, text, kSetupProductName, MB_OK | MB_ICONEXCLAMATION);
        return true;
    }
    if (which == SetupSwitchInstall) {
        CSetupWizard wizard;
        wizard.DoModal();
    } else {
        CUninstallDlg dialog;
        dialog.DoModal();
    }
    CloseInstanceMutex();
    return true;
}
