// CExtensionApp: the application object of Pandrel.dll. Its InitInstance runs when the module is loaded and
// refuses the load (the loader then fails) in any process but the browser ("iexplore"), the registration
// tool ("regsvr32") and the program itself ("Tarnwick"); otherwise it sets up the COM module with the
// IEHandler class. ExitInstance, at unload, takes the COM module down again.
// Both run under the loader lock: they only touch this module's own state.
#pragma once

#include "classlib/WinApp.h"

class CExtensionApp : public CWinApp
{
public:
    CExtensionApp();

    BOOL InitInstance() override;
    int ExitInstance() override;

    // TRUE when the executable's file name, without folder and extension, is one of the allowed hosts
    // (ignoring case).
    static BOOL IsAllowedHost(const char* lpszExePath);
    BOOL IsModuleInitialised() const { return m_bModuleInit; }

private:
    BOOL m_bModuleInit;
};

CExtensionApp& GetExtensionApp();
