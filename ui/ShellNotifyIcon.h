// The shell's notification-area call behind a seam: tests put a recording handler in place so that no icon
// reaches a real taskbar. SetShellNotifyIconHandler returns the handler it replaces (null: the real call
// again). Any thread.
#pragma once

#include <windows.h>
#include <shellapi.h>

typedef BOOL (*PFN_SHELLNOTIFYICON)(DWORD dwMessage, NOTIFYICONDATAA* pData);
PFN_SHELLNOTIFYICON SetShellNotifyIconHandler(PFN_SHELLNOTIFYICON pfn);
// NIM_ADD, NIM_MODIFY or NIM_DELETE with the record; TRUE when the shell (or the handler) accepted it.
BOOL ShellNotifyIcon(DWORD dwMessage, NOTIFYICONDATAA* pData);
