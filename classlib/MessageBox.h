// Message boxes of the application: the caption is the application's name, the owner the main window's
// last active popup (none while there is no main window). Return the button pressed (IDOK, IDYES, ...).
#pragma once

#include <windows.h>

int AfxMessageBox(const char* lpszText, UINT nType = MB_OK, UINT nIDHelp = 0);
// The text is the string resource nIDPrompt.
int AfxMessageBox(UINT nIDPrompt, UINT nType = MB_OK, UINT nIDHelp = (UINT)-1);
