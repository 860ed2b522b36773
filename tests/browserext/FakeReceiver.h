// A stand-in for the program's URLReceiver class, registered in this process for local-server activation so
// that the helper object's CoCreateInstance reaches it: it records every URL and browser argument handed
// over. Single-threaded; the test owns the objects on its stack.
#pragma once

#include <windows.h>
#include <ole2.h>

#include <string>
#include <vector>

#include "TW.h"

namespace tw_test {

// One object plays both COM roles: Register gives COM its IClassFactory face, CreateInstance
// answers with the same object, and ReceiveURL appends one entry to calls. The reference count
// starts at 1 for the owner on the stack and Release deletes nothing, so a test can compare the
// count before and after a call to find a reference that was kept. Revoke has to run while COM is
// still initialised on the thread.
class FakeReceiver : public IURLReceiver, public IClassFactory
{
public:
    struct Call
    {
        std::wstring url;
        VARTYPE browserType;
        IDispatch* browser;   // not kept: compared only
    };

    ~FakeReceiver() { Revoke(); }

    bool Register()
    {
        return SUCCEEDED(::CoRegisterClassObject(CLSID_URLReceiver, static_cast<IClassFactory*>(this),
                                                 CLSCTX_LOCAL_SERVER, REGCLS_MULTIPLEUSE, &m_dwRegister));
    }
    void Revoke()
    {
        // Zero means not registered, so the destructor does nothing after an explicit Revoke.
        if (m_dwRegister) {
            ::CoRevokeClassObject(m_dwRegister);
            m_dwRegister = 0;
        }
    }

    std::vector<Call> calls;
    LONG RefCount() const { return m_cRef; }

    STDMETHODIMP QueryInterface(REFIID riid, void** ppv) override
    {
        if (!ppv)
            return E_POINTER;
        *ppv = nullptr;
        // Both bases carry an IUnknown; it is answered through IClassFactory each time because COM
        // compares objects by that pointer.
        if (IsEqualIID(riid, IID_IUnknown) || IsEqualIID(riid, IID_IClassFactory))
            *ppv = static_cast<IClassFactory*>(this);
        else if (IsEqualIID(riid, IID_IDispatch) || IsEqualIID(riid, IID_IURLReceiver))
            *ppv = static_cast<IURLReceiver*>(this);
        else
            return E_NOINTERFACE;
        AddRef();
        return S_OK;
    }
    STDMETHODIMP_(ULONG) AddRef() override { return static_cast<ULONG>(++m_cRef); }
    STDMETHODIMP_(ULONG) Release() override { return static_cast<ULONG>(--m_cRef); }

    STDMETHODIMP CreateInstance(IUnknown* pOuter, REFIID riid, void** ppv) override
    {
        if (pOuter)
            return CLASS_E_NOAGGREGATION;
        // Without this check QueryInterface would hand out the factory face as if it were a new
        // instance.
        if (IsEqualIID(riid, IID_IClassFactory))
            return E_NOINTERFACE;
        return QueryInterface(riid, ppv);
    }
    STDMETHODIMP LockServer(BOOL) override { return S_OK; }

    STDMETHODIMP GetTypeInfoCount(UINT*) override { return E_NOTIMPL; }
    STDMETHODIMP GetTypeInfo(UINT, LCID, ITypeInfo**) override { return E_NOTIMPL; }
    STDMETHODIMP GetIDsOfNames(REFIID, LPOLESTR*, UINT, LCID, DISPID*) override { return E_NOTIMPL; }
    STDMETHODIMP Invoke(DISPID, REFIID, LCID, WORD, DISPPARAMS*, VARIANT*, EXCEPINFO*, UINT*) override
    {
        return E_NOTIMPL;
    }

    STDMETHODIMP ReceiveURL(BSTR url, VARIANT browser) override
    {
        // The text is copied by its stored length because the BSTR belongs to the caller; a null
        // one is recorded as an empty string.
        calls.push_back(Call{url ? std::wstring(url, ::SysStringLen(url)) : std::wstring(), browser.vt,
                             browser.vt == VT_DISPATCH ? browser.pdispVal : nullptr});
        return S_OK;
    }

private:
    LONG m_cRef = 1;
    DWORD m_dwRegister = 0;
};

}  // namespace tw_test
