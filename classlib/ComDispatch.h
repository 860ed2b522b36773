// CDispatchImpl<I>: the IDispatch part of a dual interface I, served from the interface's type information
// (LoadInterfaceTypeInfo, ComServer.h). The type information is loaded on the first IDispatch call and kept
// until the object goes. A derived class implements IUnknown and the methods of I.
#pragma once

#include <windows.h>
#include <oleauto.h>

#include "classlib/ComServer.h"

template <class I>
class CDispatchImpl : public I
{
public:
    CDispatchImpl(const GUID& libid, WORD wMajor, WORD wMinor, const IID& iid)
        : m_libid(libid), m_iid(iid), m_wMajor(wMajor), m_wMinor(wMinor), m_pTypeInfo(nullptr)
    {
    }
    virtual ~CDispatchImpl()
    {
        if (m_pTypeInfo)
            m_pTypeInfo->Release();
    }

    STDMETHODIMP GetTypeInfoCount(UINT* pctinfo) override
    {
        if (!pctinfo)
            return E_POINTER;
        *pctinfo = 1;
        return S_OK;
    }
    STDMETHODIMP GetTypeInfo(UINT iTInfo, LCID, ITypeInfo** ppTInfo) override
    {
        if (!ppTInfo)
            return E_POINTER;
        *ppTInfo = nullptr;
        if (iTInfo != 0)
            return DISP_E_BADINDEX;
        HRESULT hr = EnsureTypeInfo();
        if (FAILED(hr))
            return hr;
        m_pTypeInfo->AddRef();
        *ppTInfo = m_pTypeInfo;
        return S_OK;
    }
    STDMETHODIMP GetIDsOfNames(REFIID, LPOLESTR* rgszNames, UINT cNames, LCID, DISPID* rgDispId) override
    {
        HRESULT hr = EnsureTypeInfo();
        if (FAILED(hr))
            return hr;
        return ::DispGetIDsOfNames(m_pTypeInfo, rgszNames, cNames, rgDispId);
    }
    STDMETHODIMP Invoke(DISPID dispIdMember, REFIID, LCID, WORD wFlags, DISPPARAMS* pDispParams,
                        VARIANT* pVarResult, EXCEPINFO* pExcepInfo, UINT* puArgErr) override
    {
        HRESULT hr = EnsureTypeInfo();
        if (FAILED(hr))
            return hr;
        return ::DispInvoke(static_cast<I*>(this), m_pTypeInfo, dispIdMember, wFlags, pDispParams, pVarResult,
                            pExcepInfo, puArgErr);
    }

private:
    HRESULT EnsureTypeInfo()
    {
        if (m_pTypeInfo)
            return S_OK;
        return LoadInterfaceTypeInfo(m_libid, m_wMajor, m_wMinor, m_iid, &m_pTypeInfo);
    }

    GUID m_libid;
    IID m_iid;
    WORD m_wMajor, m_wMinor;
    ITypeInfo* m_pTypeInfo;
};
