/*
 * Takes a URL from a COM caller and adds it to the download list. CreateInstance makes a counted
 * object; ReceiveURL then narrows the text, filters it through IsReceivableURL and polls the
 * service registry for the downloader before handing the URL on. Each object holds one lock on the
 * server module from construction to destruction.
 */
#include <winsock2.h>
#include <windows.h>

#include <new>

#include "classlib/WinApp.h"
#include "core/IEngine.h"
#include "core/IServiceRegistry.h"
#include "core/ServiceIds.h"
#include "engine/IDownloader.h"
#include "ui/URLReceiver.h"

namespace {

CString NarrowText(BSTR text)
{
    if (!text)
        return CString();
    int len = static_cast<int>(::SysStringLen(text));
    if (len == 0)
        return CString();
    // The explicit length leaves the terminator out of n, hence the extra byte in GetBuffer(n +
    // 1); ReleaseBuffer(n) then sets the length.
    int n = ::WideCharToMultiByte(CP_ACP, 0, text, len, nullptr, 0, nullptr, nullptr);
    if (n <= 0)
        return CString();
    CString out;
    char* buf = out.GetBuffer(n + 1);
    ::WideCharToMultiByte(CP_ACP, 0, text, len, buf, n, nullptr, nullptr);
    out.ReleaseBuffer(n);
    return out;
}

// The downloader once it is registered; null when it does not appear within the limit or the service
// registry has shut down (it will never appear then).
IDownloader* WaitForDownloader(DWORD limitMs)
{
    IServiceRegistry* pRegistry = nullptr;
    if (!GetServiceRegistry(&pRegistry) || !pRegistry)
        return nullptr;
    DWORD start = ::GetTickCount();
    for (;;) {
        IEngine* pEngine = nullptr;
        // The lookup comes before the limit check, so a limit of 0 still gives one try. The
        // downloader returned is a counted reference that the caller releases.
        if (pRegistry->GetService(SID_Downloader, &pEngine) && pEngine) {
            IDownloader* pDownloader = nullptr;
            HRESULT hr = pEngine->QueryInterface(IID_IDownloader, reinterpret_cast<void**>(&pDownloader));
            pEngine->Release();
            if (SUCCEEDED(hr) && pDownloader)
                return pDownloader;
        }
        // Unsigned subtraction survives the tick counter's wrap: from 0xFFFFFFF0 to 0x10 gives 32
        // ms.
        if (!pRegistry->IsRunning() || ::GetTickCount() - start >= limitMs)
            return nullptr;
        ::Sleep(1);
    }
}

}  // namespace

BOOL IsReceivableURL(const char* lpszURL)
{
    if (!lpszURL)
        return FALSE;
    CString url(lpszURL);
    url.Trim();
    for (const char* scheme : {"http://", "ftp://"}) {
        int n = static_cast<int>(strlen(scheme));
        if (url.GetLength() > n && url.Left(n).CompareNoCase(scheme) == 0)
            return TRUE;
    }
    return FALSE;
}

CURLReceiver::CURLReceiver() : CDispatchImpl<IURLReceiver>(LIBID_TWLib, 1, 0, IID_IURLReceiver), m_cRef(1)
{
    CComServerModule::Instance().Lock();
}

CURLReceiver::~CURLReceiver() { CComServerModule::Instance().Unlock(); }

HRESULT CURLReceiver::CreateInstance(REFIID riid, void** ppv)
{
    CURLReceiver* pObject = new (std::nothrow) CURLReceiver;
    if (!pObject)
        return E_OUTOFMEMORY;
    HRESULT hr = pObject->QueryInterface(riid, ppv);
    // Drops the constructor's reference: after a successful query the caller's is the only one
    // left, after a failed one this deletes the object.
    pObject->Release();
    return hr;
}

STDMETHODIMP CURLReceiver::QueryInterface(REFIID riid, void** ppv)
{
    if (!ppv)
        return E_INVALIDARG;
    *ppv = nullptr;
    if (IsEqualIID(riid, IID_IUnknown) || IsEqualIID(riid, IID_IDispatch) || IsEqualIID(riid, IID_IURLReceiver)) {
        *ppv = static_cast<IURLReceiver*>(this);
        AddRef();
        return S_OK;
    }
    return E_NOINTERFACE;
}

STDMETHODIMP_(ULONG) CURLReceiver::AddRef() { return static_cast<ULONG>(InterlockedIncrement(&m_cRef)); }

STDMETHODIMP_(ULONG) CURLReceiver::Release()
{
    LONG n = InterlockedDecrement(&m_cRef);
    if (n == 0)
        delete this;
    return static_cast<ULONG>(n);
}

STDMETHODIMP CURLReceiver::ReceiveURL(BSTR url, VARIANT)
{
    try {
        if (!AfxGetMainWnd())
            return S_OK;
        CString text = NarrowText(url);
        text.Trim();
        if (!IsReceivableURL(text))
            return S_OK;
        IDownloader* pDownloader = WaitForDownloader(ReceiveWaitLimitMs);
        if (!pDownloader)
            return S_OK;
        pDownloader->AddURL(text, FALSE);
        pDownloader->Release();
        return S_OK;
    } catch (...) {
        // No C++ exception may cross the COM boundary.
        return E_UNEXPECTED;
    }
}
