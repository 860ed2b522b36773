// The download-event sink a window embeds: it lives exactly as long as its owner, so AddRef and Release do
// not count. The owner's class derives its sink from this one and writes OnEvent.
#pragma once

#include "engine/DownloadEvents.h"

template <class TOwner>
struct CEmbeddedEventSink : public IDownloadEvents
{
    TOwner* m_pOwner = nullptr;

    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID riid, void** ppv) override
    {
        if (!ppv)
            return E_INVALIDARG;
        if (IsEqualIID(riid, IID_IUnknown) || IsEqualIID(riid, IID_IDownloadEvents)) {
            *ppv = static_cast<IDownloadEvents*>(this);
            return S_OK;
        }
        *ppv = nullptr;
        return E_NOINTERFACE;
    }
    ULONG STDMETHODCALLTYPE AddRef() override { return 1; }
    ULONG STDMETHODCALLTYPE Release() override { return 1; }
};
