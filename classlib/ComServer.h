// COM server plumbing: the module (lock count and class table), a class factory, registration of classes,
// ProgIDs, AppIDs and type libraries under HKEY_CLASSES_ROOT, and class-object registration for
// local-server activation. Shared by the program (local server) and the browser extension (in-process).
//
// Lock count: every live COM object of the module and every IClassFactory::LockServer(TRUE) holds one lock;
// an in-process server may unload when the count is 0 (DllCanUnloadNow). Lock and Unlock are atomic and may
// be called on any thread; everything else runs on the thread that initialised the module.
//
// No C++ exception leaves a COM method of these classes; creator functions must not throw either (catch
// inside and return E_OUTOFMEMORY or E_UNEXPECTED).
#pragma once

#include <windows.h>
#include <ole2.h>

#include "classlib/String.h"

// Makes a new object of a class and queries it for riid (the object's creation reference is released).
typedef HRESULT (*PFN_COM_CREATE)(REFIID riid, void** ppv);

struct CComClassEntry
{
    const CLSID* pclsid;
    PFN_COM_CREATE pfnCreate;
    const char* lpszDescription;          // default value of the class and ProgID keys
    const char* lpszProgID;               // "Name.Class.1"
    const char* lpszVersionIndependentProgID;
    const GUID* pAppID;                   // local servers: written as the class's "AppID" value; may be null
    const GUID* pLibID;                   // written as the class's "TypeLib" key; may be null
    const char* lpszThreadingModel;       // in-process servers: "Apartment", ...; null for local servers

    // Filled by the module.
    IClassFactory* pFactory;
    DWORD dwRegister;
};

class CComClassFactory : public IClassFactory
{
public:
    explicit CComClassFactory(PFN_COM_CREATE pfnCreate);
    virtual ~CComClassFactory() {}

    STDMETHODIMP QueryInterface(REFIID riid, void** ppv) override;
    STDMETHODIMP_(ULONG) AddRef() override;
    STDMETHODIMP_(ULONG) Release() override;
    STDMETHODIMP CreateInstance(IUnknown* pUnkOuter, REFIID riid, void** ppv) override;
    STDMETHODIMP LockServer(BOOL fLock) override;

private:
    LONG m_cRef;
    PFN_COM_CREATE m_pfnCreate;
};

class CComServerModule
{
public:
    static CComServerModule& Instance();

    // Keeps the class table (it must outlive the module's use) and makes a class factory per entry.
    void Init(CComClassEntry* pEntries, int nEntries);
    // Releases the class factories (after RevokeClassObjects for a local server).
    void Term();

    LONG Lock();
    LONG Unlock();
    LONG GetLockCount() const { return m_nLocks; }

    // Local server: CoRegisterClassObject for every entry, stopping at the first failure (the classes already
    // registered are revoked again). S_OK or the failure.
    HRESULT RegisterClassObjects(DWORD dwClsContext, DWORD dwFlags);
    // Revokes what RegisterClassObjects registered, stopping at the first failure.
    HRESULT RevokeClassObjects();
    // In-process server: the class object of an entry.
    HRESULT GetClassObject(REFCLSID rclsid, REFIID riid, void** ppv);

    // Writes every class with its ProgIDs under HKEY_CLASSES_ROOT; lpszServerPath is the module file, written
    // as "LocalServer32" (bLocalServer) or "InprocServer32".
    HRESULT RegisterClasses(const char* lpszServerPath, BOOL bLocalServer);
    // Removes what RegisterClasses wrote (the "CLSID" key itself stays).
    HRESULT UnregisterClasses();

private:
    CComServerModule() : m_pEntries(nullptr), m_nEntries(0), m_nLocks(0) {}
    CComClassEntry* m_pEntries;
    int m_nEntries;
    volatile LONG m_nLocks;
};

// "{XXXXXXXX-XXXX-XXXX-XXXX-XXXXXXXXXXXX}" in upper case.
CString GuidToString(REFGUID guid);

// HKEY_CLASSES_ROOT "AppID\{appid}" (default lpszName) and "AppID\<lpszExeName>" with the value "AppID".
HRESULT RegisterAppID(REFGUID appid, const char* lpszName, const char* lpszExeName);
// Removes both keys; the "AppID" key itself stays.
HRESULT UnregisterAppID(REFGUID appid, const char* lpszExeName);

// Registers the type library in the file (a .tlb, or a module holding a TYPELIB resource), recording the
// file's full path. FALSE-like HRESULT when the file cannot be loaded.
HRESULT RegisterTypeLibFile(const char* lpszFullPath);
// Unregisters the type library libid of that version (any file).
HRESULT UnregisterTypeLibrary(REFGUID libid, WORD wMajor, WORD wMinor);

// Deletes a key with all its subkeys; S_OK also when it does not exist.
HRESULT DeleteRegistryTree(HKEY hRoot, const char* lpszSubKey);

// The type information of interface iid from the registered type library libid (version major.minor), or,
// when that is not registered, from the TYPELIB resource of the running module. The caller releases it.
HRESULT LoadInterfaceTypeInfo(REFGUID libid, WORD wMajor, WORD wMinor, REFIID iid, ITypeInfo** ppTypeInfo);
