// The URL read from a data object as a browser or the desktop offers it when a link is dragged: the formats
// are offered by name, the URL text in global memory, an Internet shortcut as a stream or global memory.
#include <gtest/gtest.h>

#include <windows.h>
#include <ole2.h>
#include <shlobj.h>

#include <string>
#include <vector>

#include "ui/BasketDropData.h"

using namespace std::string_literals;

namespace {

struct Offer {
    const char* format;
    DWORD tymed;
    std::string bytes;
};

// A data object that offers the given formats, each in one storage kind.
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
    ULONG STDMETHODCALLTYPE Release() override { return --m_refs; }

    HRESULT STDMETHODCALLTYPE GetData(FORMATETC* pFormat, STGMEDIUM* pMedium) override
    {
        for (const Offer& o : m_offers) {
            if (pFormat->cfFormat != ::RegisterClipboardFormatA(o.format) || !(pFormat->tymed & o.tymed))
                continue;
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

const std::string kShortcut = "[InternetShortcut]\r\nURL=http://127.0.0.1/file.zip\r\nIconIndex=0\r\n";

}  // namespace

TEST(BasketDropData, UrlFromEitherFormat)
{
    struct Case { std::vector<Offer> offers; const char* url; };
    const Case cases[] = {
        { { { "UniformResourceLocator", TYMED_HGLOBAL, "http://127.0.0.1/a.zip\0"s } }, "http://127.0.0.1/a.zip" },
        { { { "uniformresourcelocator", TYMED_HGLOBAL, "http://127.0.0.1/b.zip" } }, "http://127.0.0.1/b.zip" },
        { { { "UniformResourceLocator", TYMED_HGLOBAL, "http://127.0.0.1/c\r\nX: y" } }, "http://127.0.0.1/c" },
        { { { "FileContents", TYMED_ISTREAM, kShortcut } }, "http://127.0.0.1/file.zip" },
        { { { "FileContents", TYMED_HGLOBAL, kShortcut } }, "http://127.0.0.1/file.zip" },
        { { { "FileContents", TYMED_ISTREAM, "[InternetShortcut]\nURL=ftp://127.0.0.1/d.bin" } },
          "ftp://127.0.0.1/d.bin" },
        { { { "FileContents", TYMED_ISTREAM, kShortcut + std::string(1000, ' ') } }, "" },
        { { { "FileContents", TYMED_ISTREAM, "plain text\r\nURL=http://127.0.0.1/e" } }, "" },
        { { { "FileContents", TYMED_ISTREAM, kShortcut },
            { "UniformResourceLocator", TYMED_HGLOBAL, "http://127.0.0.1/first.zip" } },
          "http://127.0.0.1/first.zip" },
        { { { "Some Other Format", TYMED_HGLOBAL, "http://127.0.0.1/f" } }, "" },
        { {}, "" },
    };
    ASSERT_TRUE(SUCCEEDED(::OleInitialize(nullptr)));
    for (const Case& c : cases) {
        CDragData data(c.offers);
        EXPECT_STREQ(GetBasketDropUrl(&data), c.url) << (&c - cases);
    }
    EXPECT_STREQ(GetBasketDropUrl(nullptr), "");
    ::OleUninitialize();
}
