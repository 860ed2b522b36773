// The COM side of the application's start-up and exit: OLE for the user-interface thread, the class table
// with URLReceiver, the registration run ("RegServer" / "UnregServer") and the class objects registered
// for local-server activation.
#include <winsock2.h>
#include <windows.h>
#include <ole2.h>

#include "TW.h"
#include "classlib/ComServer.h"
#include "core/FileUtils.h"
#include "ui/CommandLine.h"
#include "ui/MainApp.h"
#include "ui/URLReceiver.h"

namespace {

// {9AEA5F8F-16F1-405F-948E-AB48F0A9D997}
const GUID APPID_Tarnwick = {0x9AEA5F8F, 0x16F1, 0x405F, {0x94, 0x8E, 0xAB, 0x48, 0xF0, 0xA9, 0xD9, 0x97}};

CComClassEntry g_classes[] = {
    {&CLSID_URLReceiver, &CURLReceiver::CreateInstance, "URLReceiver Class", "TW.URLReceiver.1", "TW.URLReceiver",
     &APPID_Tarnwick, &LIBID_TWLib, nullptr, nullptr, 0},
};

void Register()
{
    CString module = GetModulePath();
    RegisterAppID(APPID_Tarnwick, "TW", "TW.EXE");
    CComServerModule::Instance().RegisterClasses(module, TRUE);
    // The type library embedded in the program, then the file beside it by its full path (never by bare
    // name: the system's search could find some other file of that name).
    RegisterTypeLibFile(module);
    CString folder = GetProgramFolder();
    CString tlb = folder + "TW.tlb";
    if (!folder.IsEmpty() && ::GetFileAttributesA(tlb) != INVALID_FILE_ATTRIBUTES)
        RegisterTypeLibFile(tlb);
}

void Unregister()
{
    UnregisterAppID(APPID_Tarnwick, "TW.EXE");
    CComServerModule::Instance().UnregisterClasses();
    UnregisterTypeLibrary(LIBID_TWLib, 1, 0);
}

}  // namespace

BOOL CMainApp::InitComServer()
{
    if (FAILED(::OleInitialize(nullptr))) {
        m_bComServer = false;
        return FALSE;
    }
    m_bComServer = true;
    CComServerModule::Instance().Init(g_classes, static_cast<int>(sizeof g_classes / sizeof g_classes[0]));
    ERegistrationSwitch sw = FindRegistrationSwitch(::GetCommandLineA());
    if (sw == RegSwitchNone)
        return TRUE;
    if (sw == RegSwitchUnregister)
        Unregister();
    else
        Register();
    m_bComServer = false;
    CComServerModule::Instance().Term();
    ::OleUninitialize();
    return FALSE;
}

BOOL CMainApp::RegisterComClassObjects()
{
    HRESULT hr = CComServerModule::Instance().RegisterClassObjects(CLSCTX_LOCAL_SERVER, REGCLS_MULTIPLEUSE);
    if (FAILED(hr)) {
        m_bComServer = false;
        CComServerModule::Instance().Term();
        ::OleUninitialize();
        return FALSE;
    }
    return TRUE;
}

void CMainApp::TermComServer()
{
    CComServerModule::Instance().RevokeClassObjects();
    CComServerModule::Instance().Term();
    ::OleUninitialize();
    m_bComServer = false;
}
