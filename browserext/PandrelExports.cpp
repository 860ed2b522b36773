// The module entry and the four exports of Pandrel.dll (named through Pandrel.def).
#include <windows.h>
#include <ole2.h>

#include "Pandrel.h"
#include "browserext/ExtensionApp.h"
#include "classlib/ComServer.h"

namespace {

// The browser loads the object named by this subkey; the key's presence is enough, so it is
// created without values.
const char kHelperObjectKey[] =
    "SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Explorer\\Browser Helper Objects\\"
    "{F4A27D22-E603-4B1B-B8D0-1CF7D57E56F2}";

CString ModulePath()
{
    char path[MAX_PATH] = "";
    DWORD n = ::GetModuleFileNameA(GetExtensionApp().m_hInstance, path, MAX_PATH);
    // GetModuleFileNameA returns 0 on failure and MAX_PATH when it cuts the path short; both give
    // an empty string, so a truncated path is not registered.
    return n > 0 && n < MAX_PATH ? CString(path) : CString();
}

// Creates a key with no values below hRoot.
HRESULT CreateEmptyKey(HKEY hRoot, const char* lpszPath)
{
    HKEY hKey = nullptr;
    LONG rc = ::RegCreateKeyExA(hRoot, lpszPath, 0, nullptr, REG_OPTION_NON_VOLATILE, KEY_WRITE, nullptr, &hKey,
                                nullptr);
    if (rc != ERROR_SUCCESS)
        return HRESULT_FROM_WIN32(rc);
    ::RegCloseKey(hKey);
    return S_OK;
}

}  // namespace

extern "C" BOOL WINAPI DllMain(HINSTANCE hInstance, DWORD dwReason, LPVOID)
{
    CExtensionApp& app = GetExtensionApp();
    switch (dwReason) {
    case DLL_PROCESS_ATTACH:
        app.m_hInstance = hInstance;
        ::DisableThreadLibraryCalls(hInstance);
        // FALSE from here makes the library load fail.
        return app.InitInstance();
    case DLL_PROCESS_DETACH:
        app.ExitInstance();
        break;
    default:
        break;
    }
    return TRUE;
}

STDAPI DllCanUnloadNow()
{
    // Each live CIEHandler holds a lock, so COM keeps the code loaded until the last one is gone.
    return CComServerModule::Instance().GetLockCount() == 0 ? S_OK : S_FALSE;
}

STDAPI DllGetClassObject(REFCLSID rclsid, REFIID riid, LPVOID* ppv)
{
    // COM callers expect a null out pointer with a failure, so it is cleared before the refusal.
    if (!GetExtensionApp().IsModuleInitialised()) {
        if (ppv)
            *ppv = nullptr;
        return CLASS_E_CLASSNOTAVAILABLE;
    }
    return CComServerModule::Instance().GetClassObject(rclsid, riid, ppv);
}

// The first failing step ends the registration; keys written before it stay in the registry.
STDAPI DllRegisterServer()
{
    CString path = ModulePath();
    if (path.IsEmpty())
        return E_UNEXPECTED;
    HRESULT hr = CComServerModule::Instance().RegisterClasses(path, FALSE);
    if (FAILED(hr))
        return hr;
    hr = CreateEmptyKey(HKEY_CLASSES_ROOT, "CLSID\\" + GuidToString(CLSID_IEHandler) + "\\Programmable");
    if (FAILED(hr))
        return hr;
    hr = CreateEmptyKey(HKEY_LOCAL_MACHINE, kHelperObjectKey);
    if (FAILED(hr))
        return hr;
    return RegisterTypeLibFile(path);
}

STDAPI DllUnregisterServer()
{
    // Removal goes on past a failure so that the remaining entries still go. The last failure is
    // returned: a type library error replaces an earlier class error.
    HRESULT hr = CComServerModule::Instance().UnregisterClasses();
    HRESULT h = DeleteRegistryTree(HKEY_LOCAL_MACHINE, kHelperObjectKey);
    if (FAILED(h))
        hr = h;
    h = UnregisterTypeLibrary(LIBID_PANDRELLib, 1, 0);
    if (FAILED(h))
        hr = h;
    return hr;
}
