// Browser integration settings: the record kept in the subkey "Integration" of the settings root, read and
// written by the program and by the browser extension alike (value by value, through the registry only;
// the last writer wins), and the browser's context-menu entry "Download With Tarnwick".
#pragma once

#include <windows.h>

#include "classlib/String.h"
#include "core/RegTable.h"

class CIntegrationSettings : public CRegRecord
{
public:
    CIntegrationSettings() : bIEIntercept(1), bMonitorClipboard(1) {}

    // The three values under "Integration" of hKey.
    void Serialize(HKEY hKey, BOOL bLoad, int iIndex = 0) override;

    DWORD bIEIntercept;        // the browser extension offers downloads at all
    DWORD bMonitorClipboard;   // the New Download dialog takes a URL from the clipboard
    CString csExtList;         // extensions offered, separated by blanks, compared without regard to case
};

// The context-menu key below HKEY_CURRENT_USER.
extern const char kBrowserMenuKey[];

// The defaults with the program's default extension list, overlaid with what is stored under the
// settings root. With pbMenuEntryExists, reports whether the context-menu key exists.
CIntegrationSettings GetIntegration(BOOL* pbMenuEntryExists = nullptr);
// Saves the three values (creating the root when needed); then registers the context-menu entry with the
// program folder, or removes its key (no error when it is absent).
void SetIntegration(const CIntegrationSettings* pSettings, BOOL bMenuEntry);
// Creates the context-menu key: "Contexts" = 0x22 (links and images) and the default value the folder,
// a backslash when it lacks one, and "TWExtMenu.htm". Nothing when the key cannot be created.
void RegisterBrowserContextMenu(const char* lpszFolder);
