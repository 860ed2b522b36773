// Which set-up run a command line asks for. The installer and uninstaller switches are found anywhere in
// the line, as written (letter case counts); the installer wins when both appear. No windows.h.
#pragma once

enum ESetupSwitch { SetupSwitchNone, SetupSwitchInstall, SetupSwitchUninstall };

extern const char kInstallSwitch[];     // "/OVInst"
extern const char kUninstallSwitch[];   // "/OVUninst"

// A null line asks for nothing.
ESetupSwitch FindSetupSwitch(const char* pszCommandLine);
