/*
 * Decides whether the module may load into the current process and, if so, registers its one COM
 * class with the server module. The loading process is judged by its executable's name alone. A
 * refused load never reaches Init, and m_bModuleInit carries that fact to ExitInstance, so that
 * Term runs only after a matching Init.
 */
#include <windows.h>
#include <ole2.h>

#include "Pandrel.h"
#include "browserext/ExtensionApp.h"
#include "browserext/IEHandler.h"
#include "classlib/ComServer.h"

namespace {

CExtensionApp theApp;

CComClassEntry g_classes[] = {
    {&CLSID_IEHandler, &CIEHandler::CreateInstance, "IEHandler Class", "Pandrel.IEHandler.1", "Pandrel.IEHandler",
     nullptr, &LIBID_PANDRELLib, "Apartment", nullptr, 0},
};

const char* const kAllowedHosts[] = {"iexplore", "regsvr32", "Tarnwick"};

}  // namespace

CExtensionApp& GetExtensionApp() { return theApp; }

CExtensionApp::CExtensionApp() : CWinApp("Pandrel"), m_bModuleInit(FALSE) {}

BOOL CExtensionApp::IsAllowedHost(const char* lpszExePath)
{
    if (!lpszExePath)
        return FALSE;
    CString name(lpszExePath);
    int slash = name.ReverseFind('\\');
    int fwd = name.ReverseFind('/');
    // The later of the two separators ends the folder part: "C:\Tools/regsvr32.exe" gives
    // "regsvr32.exe", then "regsvr32" once the extension is cut.
    if (fwd > slash)
        slash = fwd;
    name = name.Mid(slash + 1);
    int dot = name.ReverseFind('.');
    if (dot >= 0)
        name = name.Left(dot);
    for (const char* host : kAllowedHosts) {
        if (name.CompareNoCase(host) == 0)
            return TRUE;
    }
    return FALSE;
}

BOOL CExtensionApp::InitInstance()
{
    char path[MAX_PATH] = "";
    DWORD n = ::GetModuleFileNameA(nullptr, path, MAX_PATH);
    // A result of MAX_PATH means that the path was cut short, so its file name cannot be relied
    // on.
    if (n == 0 || n >= MAX_PATH || !IsAllowedHost(path))
        return FALSE;
    CComServerModule::Instance().Init(g_classes, static_cast<int>(sizeof g_classes / sizeof g_classes[0]));
    m_bModuleInit = TRUE;
    return CWinApp::InitInstance();
}

int CExtensionApp::ExitInstance()
{
    if (m_bModuleInit) {
        CComServerModule::Instance().Term();
        m_bModuleInit = FALSE;
    }
    return CWinApp::ExitInstance();
}
