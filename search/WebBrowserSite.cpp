/*
 * Answers the embedded control's questions about where it lives. QueryInterface hands out
 * different interface pointers to one object, which share a single reference count. GetWindow and
 * GetWindowContext then describe the host window, and after Detach they report failure and an
 * empty rectangle.
 */
#include "search/WebBrowserSite.h"

CWebBrowserSite::CWebBrowserSite(HWND hHost) : m_hHost(hHost) {}

STDMETHODIMP CWebBrowserSite::QueryInterface(REFIID riid, void** ppv)
{
    if (!ppv)
        return E_POINTER;
    // The bases each bring their own IUnknown, so a cast has to name one of them. IID_IUnknown
    // must give the same pointer on each call, because COM compares it to tell objects apart.
    if (riid == IID_IUnknown || riid == IID_IOleClientSite)
        *ppv = static_cast<IOleClientSite*>(this);
    else if (riid == IID_IOleWindow || riid == IID_IOleInPlaceSite)
        *ppv = static_cast<IOleInPlaceSite*>(this);
    else if (riid == IID_IOleInPlaceUIWindow || riid == IID_IOleInPlaceFrame)
        *ppv = static_cast<IOleInPlaceFrame*>(this);
    else {
        *ppv = nullptr;
        return E_NOINTERFACE;
    }
    AddRef();
    return S_OK;
}

STDMETHODIMP_(ULONG) CWebBrowserSite::AddRef() { return static_cast<ULONG>(::InterlockedIncrement(&m_nRefCount)); }

STDMETHODIMP_(ULONG) CWebBrowserSite::Release()
{
    // The result is kept in a local because the member is gone after the delete.
    const LONG count = ::InterlockedDecrement(&m_nRefCount);
    if (count == 0)
        delete this;
    return static_cast<ULONG>(count);
}

STDMETHODIMP CWebBrowserSite::GetMoniker(DWORD, DWORD, IMoniker** ppmk)
{
    if (ppmk)
        *ppmk = nullptr;
    return E_NOTIMPL;
}

STDMETHODIMP CWebBrowserSite::GetContainer(IOleContainer** ppContainer)
{
    if (ppContainer)
        *ppContainer = nullptr;
    return E_NOINTERFACE;
}

STDMETHODIMP CWebBrowserSite::GetWindow(HWND* phwnd)
{
    if (!phwnd)
        return E_POINTER;
    *phwnd = m_hHost;
    return m_hHost ? S_OK : E_FAIL;
}

STDMETHODIMP CWebBrowserSite::GetWindowContext(IOleInPlaceFrame** ppFrame, IOleInPlaceUIWindow** ppDoc,
                                               LPRECT lprcPosRect, LPRECT lprcClipRect,
                                               LPOLEINPLACEFRAMEINFO lpFrameInfo)
{
    if (!ppFrame || !ppDoc || !lprcPosRect || !lprcClipRect)
        return E_POINTER;
    // This reference belongs to the frame pointer handed out below; the caller releases it. A null
    // document window tells the control that frame and document window are the same.
    AddRef();
    *ppFrame = this;
    *ppDoc = nullptr;
    RECT rc = {0, 0, 0, 0};
    if (m_hHost)
        ::GetClientRect(m_hHost, &rc);
    *lprcPosRect = rc;
    *lprcClipRect = rc;
    if (lpFrameInfo) {
        lpFrameInfo->fMDIApp = FALSE;
        lpFrameInfo->hwndFrame = m_hHost ? ::GetAncestor(m_hHost, GA_ROOT) : nullptr;
        lpFrameInfo->haccel = nullptr;
        lpFrameInfo->cAccelEntries = 0;
    }
    return S_OK;
}
