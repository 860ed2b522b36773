#include <windows.h>

#include "setup/SetupEntry.h"

bool RunSetupFromCommandLine()
{
    // The installer and uninstaller wizards are not part of this build yet: every run is the program's own.
    return false;
}
