// A data object as a browser or the desktop offers it when a link is dragged: each format offered by its
// registered name, in one storage kind (global memory or a stream).
#pragma once

#include <windows.h>
#include <ole2.h>
#include <shlobj.h>

#include <cstring>
#include <string>
#include <vector>

// Serves a fixed list of byte strings through IDataObject, so a drop target can read them as it
// would a real drag source's data. GetData takes the first offer whose registered format and
// storage kind fit the request and copies its bytes into fresh memory, so the offers stay
// unchanged and can be read again. EnumFormatEtc lists the same offers in the same order.
struct Offer {
    const char* format;
    DWORD tymed;
    std::string bytes;
};

class CDragData : public IDataObject {
public:
    explicit CDragData(std::vector<Offer> offers) : m_offers(std::move(offers)) {}

    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID riid, void** ppv) override
    {
        if (riid == IID_IUnknown || riid == IID_IDataObject) {
            *ppv = this;
            AddRef();
            return S_OK;
        }
        *ppv = nullptr;
        return E_NOINTERFACE;
    }
    ULONG STDMETHODCALLTYPE AddRef() override { return ++m_refs; }
    // Only counts and never deletes, so the object can live on the stack and must outlast the
    // drag. The count starts at 1 for that owner.
    ULONG STDMETHODCALLTYPE Release() override { return --m_refs; }

    HRESULT STDMETHODCALLTYPE GetData(FORMATETC* pFormat, STGMEDIUM* pMedium) override
    {
        for (const Offer& o : m_offers) {
            // The request's tymed is a bit mask: asking for TYMED_HGLOBAL | TYMED_ISTREAM (1 | 4 =
            // 5) fits an offer of either kind. Registering a name again returns the same id, so
            // the ids can be compared.
            if (pFormat->cfFormat != ::RegisterClipboardFormatA(o.format) || !(pFormat->tymed & o.tymed))
                continue;
            // An empty offer still gets one byte, because a movable block of size 0 is created
            // discarded and has no memory to lock.
            HGLOBAL h = ::GlobalAlloc(GMEM_MOVEABLE, o.bytes.size() ? o.bytes.size() : 1);
            std::memcpy(::GlobalLock(h), o.bytes.data(), o.bytes.size());
            ::GlobalUnlock(h);
            *pMedium = {};
            pMedium->tymed = o.tymed;
            if (o.tymed == TYMED_HGLOBAL) {
                pMedium->hGlobal = h;
            } else if (FAILED(::CreateStreamOnHGlobal(h, TRUE, &pMedium->pstm))) {
                ::GlobalFree(h);
                return E_OUTOFMEMORY;
            } else {
                // The stream first takes the block's size, which can be larger than the data (1
                // for an empty offer), so it is cut to the exact byte count.
                ULARGE_INTEGER size;
                size.QuadPart = o.bytes.size();
                pMedium->pstm->SetSize(size);
            }
            return S_OK;
        }
        return DV_E_FORMATETC;
    }
    HRESULT STDMETHODCALLTYPE GetDataHere(FORMATETC*, STGMEDIUM*) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE QueryGetData(FORMATETC*) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE GetCanonicalFormatEtc(FORMATETC*, FORMATETC*) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE SetData(FORMATETC*, STGMEDIUM*, BOOL) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE EnumFormatEtc(DWORD dwDirection, IEnumFORMATETC** ppEnum) override
    {
        std::vector<FORMATETC> formats;
        for (const Offer& o : m_offers)
            formats.push_back({ static_cast<CLIPFORMAT>(::RegisterClipboardFormatA(o.format)), nullptr,
                                DVASPECT_CONTENT, -1, o.tymed });
        return ::SHCreateStdEnumFmtEtc(static_cast<UINT>(formats.size()), formats.data(), ppEnum);
    }
    HRESULT STDMETHODCALLTYPE DAdvise(FORMATETC*, DWORD, IAdviseSink*, DWORD*) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE DUnadvise(DWORD) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE EnumDAdvise(IEnumSTATDATA**) override { return E_NOTIMPL; }

private:
    std::vector<Offer> m_offers;
    ULONG m_refs = 1;
};
