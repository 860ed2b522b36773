// Private window messages between the set-up windows and their workers.
#pragma once

#include <windows.h>

const UINT MsgUninstallLine = 0x8001;   // uninstall worker -> dialog (sent): WPARAM const char* line
const UINT MsgSetupWorkDone = 0x8003;   // worker -> window (posted by the copy worker, sent by the uninstaller)
const UINT MsgCopyProgress = 0x8005;    // copy worker -> page (posted): WPARAM file done, LPARAM attempt done
const UINT MsgCopyNewFile = 0x8006;     // copy worker -> page (sent): WPARAM file size, LPARAM file name
const UINT MsgDeferredInit = 0x8008;    // copy page -> itself (posted)
