#include "ui/BasketDropData.h"

#include <vector>

#include "core/BasketDropText.h"
#include "core/UrlUtils.h"

namespace {

const char kUrlFormat[] = "UniformResourceLocator";
const char kFileContentsFormat[] = "FileContents";
// Format names longer than this are not ours.
const int kMaxFormatName = 1000;

// The bytes of a global memory block, bounded by its size.
CString TakeGlobal(HGLOBAL hGlobal, CString (*pfnTake)(const char*, size_t))
{
    CString result;
    if (const char* p = static_cast<const char*>(::GlobalLock(hGlobal))) {
        result = pfnTake(p, ::GlobalSize(hGlobal));
        ::GlobalUnlock(hGlobal);
    }
    return result;
}

CString TakeStreamShortcut(IStream* pStream)
{
    STATSTG stat = {};
    if (FAILED(pStream->Stat(&stat, STATFLAG_NONAME)) || stat.cbSize.QuadPart >= kBasketShortcutMaxSize)
        return CString();
    // A source may hand out the same stream to each drag callback: read it from its start every time.
    LARGE_INTEGER start = {};
    pStream->Seek(start, STREAM_SEEK_SET, nullptr);
    std::vector<char> bytes(kBasketShortcutMaxSize);
    ULONG read = 0;
    if (FAILED(pStream->Read(bytes.data(), static_cast<ULONG>(bytes.size()), &read)))
        return CString();
    return GetInternetShortcutUrl(bytes.data(), read);
}

}  // namespace

CString GetBasketDropUrl(IDataObject* pData)
{
    if (pData == nullptr)
        return CString();
    IEnumFORMATETC* pEnum = nullptr;
    if (FAILED(pData->EnumFormatEtc(DATADIR_GET, &pEnum)) || pEnum == nullptr)
        return CString();
    FORMATETC url = {}, contents = {};
    bool haveUrl = false, haveContents = false;
    FORMATETC format;
    while (!haveUrl && pEnum->Next(1, &format, nullptr) == S_OK) {
        char name[kMaxFormatName + 1] = "";
        if (::GetClipboardFormatNameA(format.cfFormat, name, sizeof(name)) > 0) {
            if (::lstrcmpiA(name, kUrlFormat) == 0) {
                url = format;
                haveUrl = true;
            } else if (!haveContents && ::lstrcmpiA(name, kFileContentsFormat) == 0) {
                contents = format;
                haveContents = true;
            }
        }
        ::CoTaskMemFree(format.ptd);
    }
    pEnum->Release();

    CString result;
    STGMEDIUM medium = {};
    if (haveUrl) {
        FORMATETC want = { url.cfFormat, nullptr, DVASPECT_CONTENT, -1, TYMED_HGLOBAL };
        if (SUCCEEDED(pData->GetData(&want, &medium))) {
            if (medium.tymed == TYMED_HGLOBAL)
                result = TakeGlobal(medium.hGlobal, GetDroppedUrlText);
            ::ReleaseStgMedium(&medium);
        }
    } else if (haveContents) {
        FORMATETC want = { contents.cfFormat, nullptr, DVASPECT_CONTENT, 0, TYMED_ISTREAM | TYMED_HGLOBAL };
        if (SUCCEEDED(pData->GetData(&want, &medium))) {
            if (medium.tymed == TYMED_ISTREAM && medium.pstm != nullptr)
                result = TakeStreamShortcut(medium.pstm);
            else if (medium.tymed == TYMED_HGLOBAL)
                result = TakeGlobal(medium.hGlobal, GetInternetShortcutUrl);
            ::ReleaseStgMedium(&medium);
        }
    }
    // Only links the downloader can fetch: a mail link or plain words is no URL here.
    if (!result.IsEmpty() && !IsHttpOrFtpUrl(result))
        result.Empty();
    return result;
}
