// Owning wrappers for COM: CComPtr<T> holds one reference and releases it; CComBSTR owns a BSTR;
// CCoInitialize pairs CoInitializeEx with CoUninitialize on one thread; COleInitialize the same for OLE.
// None of them is thread-safe; a COM pointer belongs to the apartment that got it.
#pragma once

#include <windows.h>
#include <ole2.h>
#include <oleauto.h>

template <class T>
class CComPtr
{
public:
    CComPtr() : p(nullptr) {}
    CComPtr(T* q) : p(q) { if (p) p->AddRef(); }
    CComPtr(const CComPtr& o) : p(o.p) { if (p) p->AddRef(); }
    ~CComPtr() { Release(); }
    CComPtr& operator=(T* q)
    {
        if (q)
            q->AddRef();
        Release();
        p = q;
        return *this;
    }
    CComPtr& operator=(const CComPtr& o) { return *this = o.p; }

    void Release()
    {
        if (p) {
            T* q = p;
            p = nullptr;
            q->Release();
        }
    }
    // Takes over a reference the caller already owns.
    void Attach(T* q)
    {
        Release();
        p = q;
    }
    T* Detach()
    {
        T* q = p;
        p = nullptr;
        return q;
    }
    T* operator->() const { return p; }
    operator T*() const { return p; }
    // Out-pointer for a function that returns a new reference; the old one is released first.
    T** operator&()
    {
        Release();
        return &p;
    }
    template <class Q>
    HRESULT QueryInterface(REFIID iid, Q** pp) const
    {
        if (!p)
            return E_POINTER;
        return p->QueryInterface(iid, reinterpret_cast<void**>(pp));
    }

    T* p;
};

class CComBSTR
{
public:
    CComBSTR() : m_str(nullptr) {}
    explicit CComBSTR(const char* lpsz);
    explicit CComBSTR(const wchar_t* lpsz) : m_str(lpsz ? ::SysAllocString(lpsz) : nullptr) {}
    ~CComBSTR() { ::SysFreeString(m_str); }
    operator BSTR() const { return m_str; }
    BSTR* operator&() { ::SysFreeString(m_str); m_str = nullptr; return &m_str; }
    BSTR Detach() { BSTR s = m_str; m_str = nullptr; return s; }
    UINT Length() const { return ::SysStringLen(m_str); }

    BSTR m_str;

private:
    CComBSTR(const CComBSTR&) = delete;
    CComBSTR& operator=(const CComBSTR&) = delete;
};

inline CComBSTR::CComBSTR(const char* lpsz) : m_str(nullptr)
{
    if (!lpsz)
        return;
    int n = ::MultiByteToWideChar(CP_ACP, 0, lpsz, -1, nullptr, 0);
    if (n <= 0)
        return;
    m_str = ::SysAllocStringLen(nullptr, static_cast<UINT>(n - 1));
    if (m_str)
        ::MultiByteToWideChar(CP_ACP, 0, lpsz, -1, m_str, n);
}

class CCoInitialize
{
public:
    explicit CCoInitialize(DWORD dwCoInit = COINIT_APARTMENTTHREADED) : m_hr(::CoInitializeEx(nullptr, dwCoInit)) {}
    ~CCoInitialize() { if (SUCCEEDED(m_hr)) ::CoUninitialize(); }
    HRESULT Result() const { return m_hr; }

private:
    CCoInitialize(const CCoInitialize&) = delete;
    CCoInitialize& operator=(const CCoInitialize&) = delete;
    HRESULT m_hr;
};
