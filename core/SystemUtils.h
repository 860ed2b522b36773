// System actions and queries: platform version, the turn-off actions, the clipboard, key state, text
// resources and help topics.
#pragma once

#include <windows.h>

#include "classlib/String.h"

// TRUE on the NT platform with a major version above 4.
BOOL IsWindowsNT5OrLater();

// The system's exit call (ExitWindowsEx) behind a seam. Tests put a handler of their own in place so that
// nothing ever ends the session; SetExitWindowsHandler returns the handler it replaces (null: the real
// call again).
typedef BOOL (*PFN_EXITWINDOWS)(UINT uFlags, DWORD dwReason);
PFN_EXITWINDOWS SetExitWindowsHandler(PFN_EXITWINDOWS pfn);

// On NT 5 or later first enables the process's shut-down privilege; then exits the system forcing
// applications closed: with bPowerOff it powers the computer off (shuts it down on older systems),
// otherwise restarts it. Forced exits send no end-session messages: callers save what must be kept
// first. Returns the exit call's result.
bool ExitWindowsForced(BOOL bPowerOff);
bool ShutDownComputer();   // ExitWindowsForced(TRUE)
bool RestartComputer();    // ExitWindowsForced(FALSE)
bool LogOffUser();         // logs off without forcing

// Nothing for null; otherwise empties the clipboard and puts a copy of the text there as plain text.
// FALSE when the clipboard could not be opened or written.
bool CopyTextToClipboard(const char* pszText);

// The key is down now (asynchronous key state). VK_LBUTTON and VK_RBUTTON name the primary and secondary
// buttons: with the buttons swapped the physical button that plays that role is asked.
bool IsKeyPressed(int nVirtKey);

// The program's resource of type "TEXT" named "#id", as text of exactly the resource's size; empty when
// there is none.
CString LoadTextResource(UINT nId);

// Opens the HTML Help topic given as program folder + topic (help file name, "::", topic inside it),
// owned by hOwner (the active window when null). FALSE when the help viewer is not available.
bool ShowHelpTopic(const char* pszTopic, HWND hOwner = nullptr);
