/*
 * Serves COM classes from one table of entries and writes the registry keys that let clients find
 * them. Init gives the entries their factories and comes first; after it a local server announces
 * them through RegisterClassObjects, while an in-process server hands them out through
 * GetClassObject. A client's CreateInstance then runs the entry's creator function. The
 * registration methods walk the same table, so they too need Init, whereas the AppID and type
 * library functions stand alone. RevokeClassObjects must precede Term, which forgets the table.
 */
#include <windows.h>
#include <ole2.h>
#include <oleauto.h>

#include <new>
#include <vector>

#include "classlib/ComServer.h"

// ---- class factory ----

CComClassFactory::CComClassFactory(PFN_COM_CREATE pfnCreate) : m_cRef(1), m_pfnCreate(pfnCreate) {}

STDMETHODIMP CComClassFactory::QueryInterface(REFIID riid, void** ppv)
{
    if (!ppv)
        return E_INVALIDARG;
    *ppv = nullptr;
    // Both interface ids yield the same pointer, which keeps the factory's COM identity stable.
    if (IsEqualIID(riid, IID_IUnknown) || IsEqualIID(riid, IID_IClassFactory)) {
        *ppv = static_cast<IClassFactory*>(this);
        AddRef();
        return S_OK;
    }
    return E_NOINTERFACE;
}

STDMETHODIMP_(ULONG) CComClassFactory::AddRef() { return static_cast<ULONG>(InterlockedIncrement(&m_cRef)); }

STDMETHODIMP_(ULONG) CComClassFactory::Release()
{
    // The count starts at 1 for the module's own reference, dropped in Term, so a factory still
    // held by COM or a client outlives Term. The result sits in a local because m_cRef is gone
    // after the delete.
    LONG n = InterlockedDecrement(&m_cRef);
    if (n == 0)
        delete this;
    return static_cast<ULONG>(n);
}

STDMETHODIMP CComClassFactory::CreateInstance(IUnknown* pUnkOuter, REFIID riid, void** ppv)
{
    if (!ppv)
        return E_POINTER;
    *ppv = nullptr;
    // An aggregated object would have to delegate its IUnknown to the outer one, and
    // PFN_COM_CREATE has no parameter to pass that on.
    if (pUnkOuter)
        return CLASS_E_NOAGGREGATION;
    if (!m_pfnCreate)
        return E_UNEXPECTED;
    try {
        return m_pfnCreate(riid, ppv);
    } catch (...) {
        return E_UNEXPECTED;
    }
}

// The lock goes to the module's count, not to m_cRef; references to the factory alone leave the
// module's count unchanged.
STDMETHODIMP CComClassFactory::LockServer(BOOL fLock)
{
    if (fLock)
        CComServerModule::Instance().Lock();
    else
        CComServerModule::Instance().Unlock();
    return S_OK;
}

// ---- module ----

CComServerModule& CComServerModule::Instance()
{
    static CComServerModule module;
    return module;
}

void CComServerModule::Init(CComClassEntry* pEntries, int nEntries)
{
    m_pEntries = pEntries;
    m_nEntries = nEntries;
    for (int i = 0; i < nEntries; ++i) {
        // An entry that already has a factory keeps it. The nothrow new leaves null on failure,
        // which RegisterClassObjects and GetClassObject later report as E_OUTOFMEMORY, since Init
        // itself returns nothing.
        if (!pEntries[i].pFactory)
            pEntries[i].pFactory = new (std::nothrow) CComClassFactory(pEntries[i].pfnCreate);
        // Zero means not registered; RevokeClassObjects skips such entries.
        pEntries[i].dwRegister = 0;
    }
}

void CComServerModule::Term()
{
    for (int i = 0; i < m_nEntries; ++i) {
        if (m_pEntries[i].pFactory) {
            m_pEntries[i].pFactory->Release();
            // A null pointer here lets a later Init on the same table make a fresh factory.
            m_pEntries[i].pFactory = nullptr;
        }
    }
    m_pEntries = nullptr;
    m_nEntries = 0;
}

LONG CComServerModule::Lock() { return InterlockedIncrement(&m_nLocks); }

// Returns the count after the change: the caller that gets 0 has just released the last lock.
LONG CComServerModule::Unlock() { return InterlockedDecrement(&m_nLocks); }

HRESULT CComServerModule::RegisterClassObjects(DWORD dwClsContext, DWORD dwFlags)
{
    for (int i = 0; i < m_nEntries; ++i) {
        CComClassEntry& e = m_pEntries[i];
        if (!e.pFactory)
            return E_OUTOFMEMORY;
        HRESULT hr = ::CoRegisterClassObject(*e.pclsid, e.pFactory, dwClsContext, dwFlags, &e.dwRegister);
        if (FAILED(hr)) {
            // The failed entry has no cookie to revoke. If entries 0 and 1 succeeded and entry 2
            // fails, 0 and 1 are revoked and the caller gets entry 2's error, not the result of
            // the revocation.
            e.dwRegister = 0;
            RevokeClassObjects();
            return hr;
        }
    }
    return S_OK;
}

HRESULT CComServerModule::RevokeClassObjects()
{
    for (int i = 0; i < m_nEntries; ++i) {
        CComClassEntry& e = m_pEntries[i];
        if (!e.dwRegister)
            continue;
        HRESULT hr = ::CoRevokeClassObject(e.dwRegister);
        // Cleared before the result is tested, so a repeated call goes on with the entries after a
        // failed one instead of trying that cookie again.
        e.dwRegister = 0;
        if (FAILED(hr))
            return hr;
    }
    return S_OK;
}

HRESULT CComServerModule::GetClassObject(REFCLSID rclsid, REFIID riid, void** ppv)
{
    if (!ppv)
        return E_POINTER;
    *ppv = nullptr;
    for (int i = 0; i < m_nEntries; ++i) {
        if (IsEqualCLSID(*m_pEntries[i].pclsid, rclsid)) {
            if (!m_pEntries[i].pFactory)
                return E_OUTOFMEMORY;
            // The reference handed out is the caller's, on top of the module's own. A known class
            // asked for an interface other than the factory's two gives E_NOINTERFACE, an unknown
            // class CLASS_E_CLASSNOTAVAILABLE.
            return m_pEntries[i].pFactory->QueryInterface(riid, ppv);
        }
    }
    return CLASS_E_CLASSNOTAVAILABLE;
}

namespace {

// Creates HKCR\path and sets one value (null name = the default value); the key is closed again.
HRESULT SetKeyValue(const char* lpszPath, const char* lpszName, const char* lpszValue)
{
    HKEY hKey = nullptr;
    LONG rc = ::RegCreateKeyExA(HKEY_CLASSES_ROOT, lpszPath, 0, nullptr, REG_OPTION_NON_VOLATILE, KEY_WRITE, nullptr,
                                &hKey, nullptr);
    if (rc != ERROR_SUCCESS)
        return HRESULT_FROM_WIN32(rc);
    // A null value leaves just the key. The size of a REG_SZ includes the ending zero: "abc" is
    // written as 4 bytes.
    if (lpszValue)
        rc = ::RegSetValueExA(hKey, lpszName, 0, REG_SZ, reinterpret_cast<const BYTE*>(lpszValue),
                              static_cast<DWORD>(strlen(lpszValue) + 1));
    ::RegCloseKey(hKey);
    return rc == ERROR_SUCCESS ? S_OK : HRESULT_FROM_WIN32(rc);
}

}  // namespace

CString GuidToString(REFGUID guid)
{
    CString s;
    // The first two bytes of Data4 form the fourth group and the other six the last, 38 characters
    // in all with braces and hyphens.
    s.Format("{%08lX-%04X-%04X-%02X%02X-%02X%02X%02X%02X%02X%02X}", static_cast<unsigned long>(guid.Data1),
             guid.Data2, guid.Data3, guid.Data4[0], guid.Data4[1], guid.Data4[2], guid.Data4[3], guid.Data4[4],
             guid.Data4[5], guid.Data4[6], guid.Data4[7]);
    return s;
}

// Works depth first, because RegDeleteKeyA refuses a key that still has subkeys.
HRESULT DeleteRegistryTree(HKEY hRoot, const char* lpszSubKey)
{
    HKEY hKey = nullptr;
    LONG rc = ::RegOpenKeyExA(hRoot, lpszSubKey, 0, KEY_READ | KEY_WRITE, &hKey);
    if (rc == ERROR_FILE_NOT_FOUND)
        return S_OK;
    if (rc != ERROR_SUCCESS)
        return HRESULT_FROM_WIN32(rc);
    // Collect the children first: deleting while enumerating shifts the indexes.
    std::vector<CString> children;
    // Room for the longest key name the registry allows, 255 characters, and its ending zero.
    char name[256];
    for (DWORD i = 0;; ++i) {
        // RegEnumKeyExA overwrites len with the name's length, so the full buffer size must be set
        // again each round.
        DWORD len = sizeof name;
        if (::RegEnumKeyExA(hKey, i, name, &len, nullptr, nullptr, nullptr, nullptr) != ERROR_SUCCESS)
            break;
        children.push_back(CString(name, static_cast<int>(len)));
    }
    HRESULT hr = S_OK;
    // A failing child does not stop its siblings; the last failure is returned and this key is
    // then kept.
    for (const CString& child : children) {
        HRESULT h = DeleteRegistryTree(hKey, child);
        if (FAILED(h))
            hr = h;
    }
    ::RegCloseKey(hKey);
    if (FAILED(hr))
        return hr;
    rc = ::RegDeleteKeyA(hRoot, lpszSubKey);
    return rc == ERROR_SUCCESS || rc == ERROR_FILE_NOT_FOUND ? S_OK : HRESULT_FROM_WIN32(rc);
}

HRESULT CComServerModule::RegisterClasses(const char* lpszServerPath, BOOL bLocalServer)
{
    if (!lpszServerPath)
        return E_INVALIDARG;
    // A path with blanks is quoted so that the activation's command line names the whole file.
    CString server(lpszServerPath);
    // The test of the first character prevents a second pair of quotes. An in-process path stays
    // bare, since it is loaded as a file and not run as a command line.
    if (bLocalServer && server.Find(' ') >= 0 && server[0] != '"')
        server = "\"" + server + "\"";
    for (int i = 0; i < m_nEntries; ++i) {
        const CComClassEntry& e = m_pEntries[i];
        CString clsid = GuidToString(*e.pclsid);
        CString key = "CLSID\\" + clsid;
        HRESULT hr = SetKeyValue(key, nullptr, e.lpszDescription);
        if (FAILED(hr))
            return hr;
        // The links run both ways: a client resolves the ProgID to the class through its CLSID
        // subkey, and the class names its ProgID.
        if (e.lpszProgID) {
            SetKeyValue(CString(e.lpszProgID), nullptr, e.lpszDescription);
            SetKeyValue(CString(e.lpszProgID) + "\\CLSID", nullptr, clsid);
            SetKeyValue(key + "\\ProgID", nullptr, e.lpszProgID);
        }
        if (e.lpszVersionIndependentProgID) {
            CString vip(e.lpszVersionIndependentProgID);
            SetKeyValue(vip, nullptr, e.lpszDescription);
            SetKeyValue(vip + "\\CLSID", nullptr, clsid);
            // CurVer leads from the version-independent name to the current versioned one, so it
            // needs a ProgID to point at.
            if (e.lpszProgID)
                SetKeyValue(vip + "\\CurVer", nullptr, e.lpszProgID);
            SetKeyValue(key + "\\VersionIndependentProgID", nullptr, vip);
        }
        if (bLocalServer) {
            hr = SetKeyValue(key + "\\LocalServer32", nullptr, server);
        } else {
            hr = SetKeyValue(key + "\\InprocServer32", nullptr, server);
            // ThreadingModel is a named value beside the path in the same key, hence written after
            // the path succeeded.
            if (SUCCEEDED(hr) && e.lpszThreadingModel)
                hr = SetKeyValue(key + "\\InprocServer32", "ThreadingModel", e.lpszThreadingModel);
        }
        if (FAILED(hr))
            return hr;
        if (e.pAppID)
            SetKeyValue(key, "AppID", GuidToString(*e.pAppID));
        if (e.pLibID)
            SetKeyValue(key + "\\TypeLib", nullptr, GuidToString(*e.pLibID));
    }
    return S_OK;
}

HRESULT CComServerModule::UnregisterClasses()
{
    HRESULT hr = S_OK;
    for (int i = 0; i < m_nEntries; ++i) {
        const CComClassEntry& e = m_pEntries[i];
        // Missing keys count as success, so a partly written registration can be removed too. A
        // failure does not end the loop; the last one is returned.
        HRESULT h = DeleteRegistryTree(HKEY_CLASSES_ROOT, "CLSID\\" + GuidToString(*e.pclsid));
        if (FAILED(h))
            hr = h;
        if (e.lpszProgID && FAILED(h = DeleteRegistryTree(HKEY_CLASSES_ROOT, e.lpszProgID)))
            hr = h;
        if (e.lpszVersionIndependentProgID &&
            FAILED(h = DeleteRegistryTree(HKEY_CLASSES_ROOT, e.lpszVersionIndependentProgID)))
            hr = h;
    }
    return hr;
}

HRESULT RegisterAppID(REFGUID appid, const char* lpszName, const char* lpszExeName)
{
    CString id = GuidToString(appid);
    HRESULT hr = SetKeyValue("AppID\\" + id, nullptr, lpszName);
    // The second key lets COM find the AppID from the executable's file name.
    if (SUCCEEDED(hr) && lpszExeName)
        hr = SetKeyValue(CString("AppID\\") + lpszExeName, "AppID", id);
    return hr;
}

HRESULT UnregisterAppID(REFGUID appid, const char* lpszExeName)
{
    HRESULT hr = DeleteRegistryTree(HKEY_CLASSES_ROOT, "AppID\\" + GuidToString(appid));
    if (lpszExeName) {
        HRESULT h = DeleteRegistryTree(HKEY_CLASSES_ROOT, CString("AppID\\") + lpszExeName);
        if (FAILED(h))
            hr = h;
    }
    return hr;
}

namespace {

std::vector<wchar_t> Wide(const char* s)
{
    int n = ::MultiByteToWideChar(CP_ACP, 0, s, -1, nullptr, 0);
    // n includes the ending zero, so "abc" gives 4 elements. A failed conversion gives one zero,
    // so data() is a terminated string either way.
    std::vector<wchar_t> w(n > 0 ? n : 1, L'\0');
    if (n > 0)
        ::MultiByteToWideChar(CP_ACP, 0, s, -1, w.data(), n);
    return w;
}

}  // namespace

HRESULT RegisterTypeLibFile(const char* lpszFullPath)
{
    if (!lpszFullPath || !*lpszFullPath)
        return E_INVALIDARG;
    std::vector<wchar_t> path = Wide(lpszFullPath);
    ITypeLib* pLib = nullptr;
    // REGKIND_NONE loads without registering; the explicit call below does that with the given
    // path.
    HRESULT hr = ::LoadTypeLibEx(path.data(), REGKIND_NONE, &pLib);
    if (FAILED(hr))
        return hr;
    hr = ::RegisterTypeLib(pLib, path.data(), nullptr);
    pLib->Release();
    return hr;
}

HRESULT UnregisterTypeLibrary(REFGUID libid, WORD wMajor, WORD wMinor)
{
    HRESULT hr = ::UnRegisterTypeLib(libid, wMajor, wMinor, LOCALE_NEUTRAL, SYS_WIN32);
    if (hr == TYPE_E_REGISTRYACCESS || hr == TYPE_E_LIBNOTREGISTERED)
        return S_OK;   // nothing registered
    return hr;
}

HRESULT LoadInterfaceTypeInfo(REFGUID libid, WORD wMajor, WORD wMinor, REFIID iid, ITypeInfo** ppTypeInfo)
{
    if (!ppTypeInfo)
        return E_POINTER;
    *ppTypeInfo = nullptr;
    ITypeLib* pLib = nullptr;
    HRESULT hr = ::LoadRegTypeLib(libid, wMajor, wMinor, LOCALE_NEUTRAL, &pLib);
    if (FAILED(hr)) {
        // Looks up the module that contains this function, so code in a DLL finds its own file and
        // not the host program's. The reference count stays unchanged, so no FreeLibrary is due.
        HMODULE hModule = nullptr;
        ::GetModuleHandleExA(GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS | GET_MODULE_HANDLE_EX_FLAG_UNCHANGED_REFCOUNT,
                             reinterpret_cast<const char*>(&LoadInterfaceTypeInfo), &hModule);
        wchar_t path[MAX_PATH] = L"";
        // hr still holds the LoadRegTypeLib failure here, and that is what the caller gets.
        if (!::GetModuleFileNameW(hModule, path, MAX_PATH))
            return hr;
        hr = ::LoadTypeLibEx(path, REGKIND_NONE, &pLib);
        if (FAILED(hr))
            return hr;
    }
    hr = pLib->GetTypeInfoOfGuid(iid, ppTypeInfo);
    pLib->Release();
    return hr;
}
