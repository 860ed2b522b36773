/*
 * Classifies a command line by two substring searches; neither switch contains the other, so
 * "/OVUninst" alone does not pass the install test.
 */
#include "setup/SetupSwitch.h"

#include <cstring>

const char kInstallSwitch[] = "/OVInst";
const char kUninstallSwitch[] = "/OVUninst";

ESetupSwitch FindSetupSwitch(const char* pszCommandLine)
{
    if (!pszCommandLine)
        return SetupSwitchNone;
    if (std::strstr(pszCommandLine, kInstallSwitch))
        return SetupSwitchInstall;
    if (std::strstr(pszCommandLine, kUninstallSwitch))
        return SetupSwitchUninstall;
    return SetupSwitchNone;
}
