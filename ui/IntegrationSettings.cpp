/*
 * Loads and saves the integration record through one table of registry values, and adds or removes
 * the browser's menu key separately, so that the key's existence is itself the setting.
 */
#include <windows.h>

#include "core/FileUtils.h"
#include "core/RegistryKey.h"
#include "core/RegistryRoot.h"
#include "resources/resource.h"
#include "ui/IntegrationSettings.h"

const char kBrowserMenuKey[] = "Software\\Microsoft\\Internet Explorer\\MenuExt\\Download With Tarnwick";

void CIntegrationSettings::Serialize(HKEY hKey, BOOL bLoad, int)
{
    // Each row ties a value name to a member, so the same table serves loading and saving.
    const CRegTableEntry table[] = {
        REG_ROW_DWORD("bIEIntercept", bIEIntercept),
        REG_ROW_DWORD("bMonitorClipboard", bMonitorClipboard),
        REG_ROW_SZ("csExtList", csExtList),
        REG_ROW_END,
    };
    SerializeRegTable(table, hKey, "Integration", bLoad);
}

CIntegrationSettings GetIntegration(BOOL* pbMenuEntryExists)
{
    CIntegrationSettings settings;
    settings.csExtList.LoadString(IDS_DEFAULT_EXTENSIONS);
    CRegistryKey root;
    if (OpenRegistryRoot(root, TRUE))
        settings.Serialize(root, TRUE);
    if (pbMenuEntryExists) {
        CRegistryKey menu;
        *pbMenuEntryExists = menu.Open(HKEY_CURRENT_USER, kBrowserMenuKey);
    }
    return settings;
}

void SetIntegration(const CIntegrationSettings* pSettings, BOOL bMenuEntry)
{
    // A null record leaves the stored values alone; the menu entry is still updated.
    if (pSettings) {
        CRegistryKey root;
        if (OpenRegistryRoot(root, FALSE))
            const_cast<CIntegrationSettings*>(pSettings)->Serialize(root, FALSE);
    }
    if (bMenuEntry)
        RegisterBrowserContextMenu(GetProgramFolder());
    else
        DeleteRegKeyTree(HKEY_CURRENT_USER, kBrowserMenuKey);
}

void RegisterBrowserContextMenu(const char* lpszFolder)
{
    CRegistryKey key;
    if (!key.Create(HKEY_CURRENT_USER, kBrowserMenuKey))
        return;
    CString page(lpszFolder ? lpszFolder : "");
    // The empty test must come first, or the index would be -1. "C:\Apps" becomes
    // "C:\Apps\TWExtMenu.htm".
    if (page.IsEmpty() || page[page.GetLength() - 1] != '\\')
        page += '\\';
    page += "TWExtMenu.htm";
    // The unnamed value written next holds the page's path, its length counting the closing null.
    key.WriteDWord("Contexts", 0x22);
    ::RegSetValueExA(key, nullptr, 0, REG_SZ, reinterpret_cast<const BYTE*>(page.GetString()),
                     static_cast<DWORD>(page.GetLength() + 1));
}
