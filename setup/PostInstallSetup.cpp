// The post-install set-up of the options page: what an installation leaves in the registry and the shell.
#include <winsock2.h>
#include <windows.h>
#include <shlobj.h>

#include "core/DownloadCategory.h"
#include "core/ProxyInfo.h"
#include "core/RegistryKey.h"
#include "core/RegistryRoot.h"
#include "resources/resource.h"
#include "search/SearchEngineInfo.h"
#include "setup/Registration.h"
#include "setup/SetupOptionsPage.h"
#include "setup/SetupPaths.h"
#include "setup/Shortcuts.h"
#include "ui/InstanceMutex.h"
#include "ui/IntegrationSettings.h"

namespace {

// Turns the choices of the options page into registry settings, category folders, registrations
// and shortcuts, all for the current user's registry root. RunPostInstallSetup goes through the
// steps in a fixed order, and a step that fails does not stop the later ones. The start choice is
// only remembered here, in this flag, until ShouldStartAfterSetup is asked for it; before a
// finished installation it is false.
bool g_bStartAfterSetup = false;

// The categories a new installation starts with. Movies takes the two extensions the program's built-in
// table lacks.
struct CInstallCategory
{
    const char* pszName;
    const char* pszExtList;
};
const CInstallCategory kInstallCategories[] = {
    {"Music", "mp3,wav,wma,vqf,ogg"},
    {"Movies", "mpeg,mpg,mpe,mpa,avi,asf,wmv,mov,ram"},
    {"Pictures", "gif,jpg,jpeg,bmp,rle,png,tiff,tif"},
    {"Software", "exe,com"},
    {"Documents", "pdf,doc,txt"},
};

}  // namespace

bool ShouldStartAfterSetup()
{
    return g_bStartAfterSetup;
}

void RunPostInstallSetup(const CPostInstallChoices& choices)
{
    // Releases the mutex taken by RunSetupFromCommandLine before the installed program is run
    // below. RunSetupFromCommandLine calls this function again at its end, so it must bear a
    // second call.
    CloseInstanceMutex();
    CRegistryKey root;
    if (root.Create(HKEY_CURRENT_USER, kDefaultRegistryRoot)) {
        root.WriteString("csDefDownloadFolder", choices.csDownloadFolder);
        CHTTPProxyInfo http;
        CFTPProxyInfo ftp;
        ReadBrowserProxy(http, ftp);
        if (http.IsValid())
            http.Serialize(root, FALSE);
        // The qualified name calls the base class's check, even if CFTPProxyInfo has an IsValid of
        // its own.
        if (ftp.CProxyInfo::IsValid())
            ftp.Serialize(root, FALSE);
    }
    root.Close();

    CRegistryKey categories;
    if (categories.Create(HKEY_CURRENT_USER, CString(kDefaultRegistryRoot) + "\\Categories")) {
        int i = 0;
        for (const CInstallCategory& row : kInstallCategories) {
            // CreateDirectoryA makes one level only, so the download folder must exist by now;
            // CSetupOptionsPage::OnNext sees to that. With "D:\Get" the first row's folder is
            // "D:\Get\Music". A folder that already exists is simply used.
            CDownloadCategory category(row.pszName, JoinPath(choices.csDownloadFolder, row.pszName), row.pszExtList);
            ::CreateDirectoryA(category.m_csFolder, nullptr);
            // The number follows the table order, Music 0 to Documents 4, and has to be set before
            // Save.
            category.m_iNum = i++;
            category.Save(categories);
        }
    }
    categories.Close();

    // Blocks until the registering run has ended, so the settings written below come after
    // anything that run stores. The root key is closed meanwhile and opened anew afterwards.
    RunSelfWithSwitch(choices.csProgramPath, true);

    if (root.Create(HKEY_CURRENT_USER, kDefaultRegistryRoot)) {
        CIntegrationSettings integration;
        integration.bIEIntercept = 1;
        integration.bMonitorClipboard = 1;
        integration.csExtList.LoadString(IDS_DEFAULT_EXTENSIONS);
        integration.Serialize(root, FALSE);
    }
    root.Close();

    ResetSearchEngines();
    if (root.Create(HKEY_CURRENT_USER, kDefaultRegistryRoot))
        SaveSearchEngines(root);
    root.Close();

    RegisterDll(JoinPath(choices.csInstallFolder, "Pandrel.dll"), true);
    RegisterBrowserContextMenu(choices.csInstallFolder);
    if (choices.bDesktop)
        CreateShortcut(choices.csProgramPath, CSIDL_DESKTOP);
    if (choices.bStartMenu)
        CreateShortcut(choices.csProgramPath, CSIDL_PROGRAMS);
    g_bStartAfterSetup = choices.bStartNow;
}
