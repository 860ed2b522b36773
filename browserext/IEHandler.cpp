/*
 * Listens to the browser's navigation events and offers matching links to the program. SetSite
 * stores the site, gets the browser from it and subscribes to its events; these arrive at Invoke,
 * which passes BeforeNavigate2 on to OnBeforeNavigate2. There the URL is checked against the
 * stored settings, the prompt is shown, and the answer goes back to the browser through the
 * event's Cancel argument. m_dwCookie is non-zero while subscribed, and the subscription has to
 * end before m_pBrowser is released, because unsubscribing goes through it.
 */
#include <windows.h>
#include <ole2.h>
#include <exdispid.h>

#include <new>
#include <vector>

#include "TW.h"
#include "browserext/DownloadPromptDlg.h"
#include "browserext/ExtensionText.h"
#include "browserext/IEHandler.h"
#include "core/RegistryKey.h"
#include "core/RegistryRoot.h"
#include "ui/IntegrationSettings.h"

namespace {

// BSTR to text of the system code page.
CString NarrowText(BSTR s)
{
    CString out;
    if (!s)
        return out;
    // The BSTR's own length is used, so the conversion does not depend on a terminator.
    int len = static_cast<int>(::SysStringLen(s));
    if (len == 0)
        return out;
    // The first call only measures: a character may need more than one byte in the system code
    // page, so n can be larger than len.
    int n = ::WideCharToMultiByte(CP_ACP, 0, s, len, nullptr, 0, nullptr, nullptr);
    if (n <= 0)
        return out;
    std::vector<char> buf(static_cast<size_t>(n));
    ::WideCharToMultiByte(CP_ACP, 0, s, len, buf.data(), n, nullptr, nullptr);
    // The length is passed because the converted bytes carry no terminating zero.
    return CString(buf.data(), n);
}

// The integration settings over the record defaults; FALSE when the program's key does not exist.
BOOL LoadIntegrationSettings(CIntegrationSettings& settings)
{
    CRegistryKey root;
    if (!OpenRegistryRoot(root, TRUE))
        return FALSE;
    settings.Serialize(root, TRUE);
    return TRUE;
}

}  // namespace

HRESULT CIEHandler::CreateInstance(REFIID riid, void** ppv)
{
    if (!ppv)
        return E_POINTER;
    *ppv = nullptr;
    // The count starts at 0 and a successful QueryInterface raises it to 1, the caller's
    // reference. On failure no reference was handed out, so the object is deleted directly instead
    // of released.
    CIEHandler* p = new (std::nothrow) CIEHandler();
    if (!p)
        return E_OUTOFMEMORY;
    HRESULT hr = p->QueryInterface(riid, ppv);
    if (FAILED(hr))
        delete p;
    return hr;
}

CIEHandler::CIEHandler()
    : CDispatchImpl<IIEHandler>(LIBID_PANDRELLib, 1, 0, IID_IIEHandler), m_cRef(0), m_dwCookie(0)
{
    // Held for the object's whole life; the destructor gives it back.
    CComServerModule::Instance().Lock();
}

CIEHandler::~CIEHandler()
{
    // The browser releases the object after SetSite(null); an object dropped without it still leaves the
    // browser's events so that no event reaches freed memory.
    if (m_dwCookie)
        AdviseBrowserEvents(FALSE);
    // Released by hand, ahead of Unlock. Left to the members' own destructors, these calls would
    // run after the module lock had been given up.
    m_pBrowser.Release();
    m_pSite.Release();
    CComServerModule::Instance().Unlock();
}

// IUnknown and IDispatch are answered with the same IIEHandler pointer. COM compares IUnknown
// pointers to tell whether two interfaces belong to one object, so IUnknown must give the same
// address each time.
STDMETHODIMP CIEHandler::QueryInterface(REFIID riid, void** ppv)
{
    if (!ppv)
        return E_INVALIDARG;
    *ppv = nullptr;
    if (IsEqualIID(riid, IID_IUnknown) || IsEqualIID(riid, IID_IDispatch) || IsEqualIID(riid, IID_IIEHandler))
        *ppv = static_cast<IIEHandler*>(this);
    else if (IsEqualIID(riid, IID_IObjectWithSite))
        *ppv = static_cast<IObjectWithSite*>(this);
    else if (IsEqualIID(riid, IID_IDocHostUIHandler))
        *ppv = static_cast<IDocHostUIHandler*>(this);
    else
        return E_NOINTERFACE;
    AddRef();
    return S_OK;
}

STDMETHODIMP_(ULONG) CIEHandler::AddRef() { return static_cast<ULONG>(::InterlockedIncrement(&m_cRef)); }

STDMETHODIMP_(ULONG) CIEHandler::Release()
{
    // The new count is kept in a local variable, since m_cRef no longer exists once the object has
    // deleted itself.
    LONG n = ::InterlockedDecrement(&m_cRef);
    if (n == 0)
        delete this;
    return static_cast<ULONG>(n);
}

// ---- site ----

STDMETHODIMP CIEHandler::SetSite(IUnknown* pUnkSite)
{
    try {
        // Runs for a null site and for a new one, so a second SetSite first leaves the old
        // browser's events and cannot end up subscribed twice.
        DropSite();
        if (!pUnkSite)
            return S_OK;
        m_pSite = pUnkSite;
        IWebBrowser2* pBrowser = nullptr;
        if (SUCCEEDED(pUnkSite->QueryInterface(IID_IWebBrowser2, reinterpret_cast<void**>(&pBrowser))) && pBrowser) {
            // Attach takes over the reference that QueryInterface returned; a plain assignment
            // would add another one that nobody releases.
            m_pBrowser.Attach(pBrowser);
            AdviseBrowserEvents(TRUE);
        }
    } catch (...) {
    }
    // A site without a browser interface, or a failed subscription, is still reported as success:
    // the site stays stored and no events come.
    return S_OK;
}

STDMETHODIMP CIEHandler::GetSite(REFIID riid, void** ppvSite)
{
    if (!ppvSite)
        return E_POINTER;
    *ppvSite = nullptr;
    if (!m_pSite)
        return E_FAIL;
    return m_pSite->QueryInterface(riid, ppvSite);
}

// Safe to call with no site set. The order matters: AdviseBrowserEvents does nothing once
// m_pBrowser is empty, so releasing it first would leave the subscription in place.
void CIEHandler::DropSite()
{
    if (m_dwCookie)
        AdviseBrowserEvents(FALSE);
    m_pBrowser.Release();
    m_pSite.Release();
}

void CIEHandler::AdviseBrowserEvents(BOOL bAdvise)
{
    if (!m_pBrowser)
        return;
    CComPtr<IConnectionPointContainer> pContainer;
    if (FAILED(m_pBrowser->QueryInterface(IID_IConnectionPointContainer, reinterpret_cast<void**>(&pContainer))) ||
        !pContainer)
        return;
    CComPtr<IConnectionPoint> pPoint;
    if (FAILED(pContainer->FindConnectionPoint(DIID_DWebBrowserEvents2, &pPoint)) || !pPoint)
        return;
    if (bAdvise) {
        DWORD cookie = 0;
        // The browser is given the IIEHandler pointer, which is why its events come in through
        // Invoke. The cookie is stored only on success, so 0 keeps meaning "not subscribed".
        if (SUCCEEDED(pPoint->Advise(static_cast<IIEHandler*>(this), &cookie)))
            m_dwCookie = cookie;
    } else if (m_dwCookie) {
        DWORD cookie = m_dwCookie;
        // Cleared before Unadvise, which makes the browser drop its reference to this object; a
        // nested call or the destructor then finds 0 and does not unsubscribe again.
        m_dwCookie = 0;
        pPoint->Unadvise(cookie);
    }
}

// ---- events ----

STDMETHODIMP CIEHandler::Invoke(DISPID dispIdMember, REFIID, LCID, WORD, DISPPARAMS* pDispParams, VARIANT*,
                                EXCEPINFO*, UINT*)
{
    if (!pDispParams)
        return E_INVALIDARG;
    if (dispIdMember == DISPID_BEFORENAVIGATE2) {
        // The prompt runs a message loop in which the browser may let go of this object.
        AddRef();
        try {
            // Exceptions are stopped here because they must not cross a COM call. Cancel then
            // keeps the value it had when the exception was thrown, and the Release below still
            // balances the AddRef.
            OnBeforeNavigate2(pDispParams);
        } catch (...) {
        }
        Release();
    }
    return S_OK;
}

void CIEHandler::OnBeforeNavigate2(DISPPARAMS* pDispParams)
{
    // BeforeNavigate2(pDisp, URL, Flags, TargetFrameName, PostData, Headers, Cancel), reversed in rgvarg.
    // Only a well-formed event is looked at: seven arguments, the URL a by-reference VARIANT holding a BSTR,
    // Cancel a by-reference VARIANT_BOOL.
    if (pDispParams->cArgs != 7 || !pDispParams->rgvarg)
        return;
    // In reversed order the second of seven arguments, the URL, is at index 5, and the last one,
    // Cancel, is at index 0.
    VARIANT& urlArg = pDispParams->rgvarg[5];
    VARIANT& cancelArg = pDispParams->rgvarg[0];
    if (urlArg.vt != (VT_BYREF | VT_VARIANT) || !urlArg.pvarVal)
        return;
    const VARIANT& urlValue = *urlArg.pvarVal;
    if (urlValue.vt != VT_BSTR || !urlValue.bstrVal)
        return;
    if (cancelArg.vt != (VT_BYREF | VT_BOOL) || !cancelArg.pboolVal)
        return;

    CString url = NarrowText(urlValue.bstrVal);
    if (!IsInterceptableURL(url))
        return;
    CString ext = GetURLExtension(url);
    if (ext.IsEmpty())
        return;
    // Read anew for each navigation that gets this far, so a choice saved by an earlier prompt
    // counts from the next link on.
    CIntegrationSettings settings;
    if (!LoadIntegrationSettings(settings))
        return;
    if (!settings.bIEIntercept || settings.csExtList.IsEmpty())
        return;
    if (!IsExtensionListed(settings.csExtList, ext))
        return;

    // Owned by the browser's window, which stays disabled while the prompt is open: the page cannot start
    // another navigation underneath it.
    HWND hBrowser = BrowserWindow();
    CWnd owner;
    CWnd* pOwner = CWnd::FromHandle(hBrowser);
    // Used when no CWnd object is known for the browser's window: the local owner is attached to
    // it just for the time of the prompt.
    if (hBrowser && !pOwner && owner.Attach(hBrowser))
        pOwner = &owner;
    CDownloadPromptDlg dlg(url, pOwner);
    INT_PTR result = dlg.DoModal();
    // Detached before owner goes out of scope, so that its destructor no longer holds the
    // browser's window.
    owner.Detach();
    if (result == IDOK) {
        // Passes the event's own BSTR. The narrowed url may have lost characters that the system
        // code page lacks, and the dialog's copy has had its password removed.
        HandOverURL(urlValue.bstrVal);
        *cancelArg.pboolVal = VARIANT_TRUE;
    } else if (result == CDownloadPromptDlg::ResultBrowser) {
        *cancelArg.pboolVal = VARIANT_FALSE;
    } else if (result == IDCANCEL) {
        *cancelArg.pboolVal = VARIANT_TRUE;
    }
    // -1 (the prompt could not be shown): the browser goes on as if nothing had been asked.
}

// Null when there is no browser, when it reports no handle, or when the handle is no longer a
// window; the prompt is then created without the browser as its owner.
HWND CIEHandler::BrowserWindow() const
{
    SHANDLE_PTR h = 0;
    if (!m_pBrowser || FAILED(m_pBrowser->get_HWND(&h)) || !h)
        return nullptr;
    HWND hWnd = reinterpret_cast<HWND>(h);
    return ::IsWindow(hWnd) ? hWnd : nullptr;
}

void CIEHandler::HandOverURL(BSTR url)
{
    IURLReceiver* pReceiver = nullptr;
    // CLSCTX_LOCAL_SERVER asks for a server in a process of its own, so the URL leaves the
    // browser's process here. If the receiver cannot be created, the method returns without
    // passing anything on.
    HRESULT hr = ::CoCreateInstance(CLSID_URLReceiver, nullptr, CLSCTX_LOCAL_SERVER, IID_IURLReceiver,
                                    reinterpret_cast<void**>(&pReceiver));
    if (FAILED(hr) || !pReceiver)
        return;
    VARIANT browser;
    ::VariantInit(&browser);
    // Without a browser the argument stays VT_EMPTY. No VariantClear follows the call: it would
    // release a reference that was never added.
    if (m_pBrowser) {
        browser.vt = VT_DISPATCH;
        browser.pdispVal = m_pBrowser;   // borrowed for the call; the program keeps no reference
    }
    pReceiver->ReceiveURL(url, browser);
    pReceiver->Release();
}

// ---- IDocHostUIHandler ----

STDMETHODIMP CIEHandler::ShowContextMenu(DWORD, POINT*, IUnknown*, IDispatch*) { return S_OK; }
// From here on the handler's methods answer E_NOTIMPL and do nothing, leaving their output
// arguments unset.
STDMETHODIMP CIEHandler::GetHostInfo(DOCHOSTUIINFO*) { return E_NOTIMPL; }
STDMETHODIMP CIEHandler::ShowUI(DWORD, IOleInPlaceActiveObject*, IOleCommandTarget*, IOleInPlaceFrame*,
                                IOleInPlaceUIWindow*)
{
    return E_NOTIMPL;
}
STDMETHODIMP CIEHandler::HideUI() { return E_NOTIMPL; }
STDMETHODIMP CIEHandler::UpdateUI() { return E_NOTIMPL; }
STDMETHODIMP CIEHandler::EnableModeless(BOOL) { return E_NOTIMPL; }
STDMETHODIMP CIEHandler::OnDocWindowActivate(BOOL) { return E_NOTIMPL; }
STDMETHODIMP CIEHandler::OnFrameWindowActivate(BOOL) { return E_NOTIMPL; }
STDMETHODIMP CIEHandler::ResizeBorder(LPCRECT, IOleInPlaceUIWindow*, BOOL) { return E_NOTIMPL; }
STDMETHODIMP CIEHandler::TranslateAccelerator(LPMSG, const GUID*, DWORD) { return E_NOTIMPL; }
STDMETHODIMP CIEHandler::GetOptionKeyPath(LPOLESTR*, DWORD) { return E_NOTIMPL; }
STDMETHODIMP CIEHandler::GetDropTarget(IDropTarget*, IDropTarget**) { return E_NOTIMPL; }
STDMETHODIMP CIEHandler::GetExternal(IDispatch**) { return E_NOTIMPL; }
STDMETHODIMP CIEHandler::TranslateUrl(DWORD, LPWSTR, LPWSTR*) { return E_NOTIMPL; }
STDMETHODIMP CIEHandler::FilterDataObject(IDataObject*, IDataObject**) { return E_NOTIMPL; }
