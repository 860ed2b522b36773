/*
 * Hosts the system's web browser control in a child window and drives it through IDispatch. Create
 * makes the window, the site and the control, activates it in place and fetches the dispatch
 * pointer; without that pointer Navigate does nothing and the getters return an empty address or
 * 0. CloseControl takes the control down from OnDestroy or the destructor. COM must be initialized
 * on the calling thread before Create.
 */
#include "search/WebBrowser2.h"

#include <oleauto.h>

#include "classlib/ComPtr.h"
#include "search/WebBrowserSite.h"

namespace {

// {8856F961-340A-11D0-A96B-00C04FD705A2}
const CLSID kClsidWebBrowser = {0x8856F961, 0x340A, 0x11D0, {0xA9, 0x6B, 0x00, 0xC0, 0x4F, 0xD7, 0x05, 0xA2}};

const DISPID kDispNavigate = 104;
const DISPID kDispLocationURL = 211;
const DISPID kDispReadyState = -525;

// A string argument, or a missing one for null.
void PutString(VARIANT& v, const char* lpsz)
{
    ::VariantInit(&v);
    if (!lpsz) {
        v.vt = VT_ERROR;
        v.scode = DISP_E_PARAMNOTFOUND;
        return;
    }
    // n counts the terminating null: "abc" gives 4, so the BSTR is made for 3 characters, and
    // SysAllocStringLen adds room for the null itself.
    const int n = ::MultiByteToWideChar(CP_ACP, 0, lpsz, -1, nullptr, 0);
    BSTR b = ::SysAllocStringLen(nullptr, n > 0 ? n - 1 : 0);
    if (b && n > 0)
        ::MultiByteToWideChar(CP_ACP, 0, lpsz, -1, b, n);
    v.vt = VT_BSTR;
    v.bstrVal = b;
}

}  // namespace

CWebBrowser2::CWebBrowser2() {}

CWebBrowser2::~CWebBrowser2()
{
    CloseControl();
    if (m_hWnd)
        DestroyWindow();
}

BOOL CWebBrowser2::Create(HWND hParent, const RECT& rc, UINT nID)
{
    if (m_hWnd)
        return FALSE;
    const char* cls = RegisterWndClass(0, ::LoadCursor(nullptr, IDC_ARROW), reinterpret_cast<HBRUSH>(COLOR_WINDOW + 1));
    if (!CreateEx(WS_EX_CLIENTEDGE, cls, "", WS_CHILD | WS_VISIBLE | WS_CLIPCHILDREN | WS_TABSTOP, rc, hParent, nID))
        return FALSE;
    m_pSite = new CWebBrowserSite(m_hWnd);
    HRESULT hr = ::CoCreateInstance(kClsidWebBrowser, nullptr, CLSCTX_INPROC_SERVER, IID_IOleObject,
                                    reinterpret_cast<void**>(&m_pObject));
    // The site must be set before activation, when the control asks it for its window.
    if (SUCCEEDED(hr))
        hr = m_pObject->SetClientSite(static_cast<IOleClientSite*>(m_pSite));
    RECT client;
    GetClientRect(&client);
    if (SUCCEEDED(hr))
        hr = m_pObject->DoVerb(OLEIVERB_INPLACEACTIVATE, nullptr, static_cast<IOleClientSite*>(m_pSite), 0, m_hWnd,
                               &client);
    if (SUCCEEDED(hr))
        hr = m_pObject->QueryInterface(IID_IDispatch, reinterpret_cast<void**>(&m_pDispatch));
    if (FAILED(hr)) {
        // Destroying the window reaches OnDestroy, where CloseControl releases whatever was made
        // before the failure.
        DestroyWindow();
        return FALSE;
    }
    return TRUE;
}

void CWebBrowser2::Navigate(const char* lpszURL, DWORD dwFlags, const char* lpszTargetFrame, const char* lpszPostData,
                            const char* lpszHeaders)
{
    if (!m_pDispatch || !lpszURL)
        return;
    // Arguments go in reverse order: headers, post data, target frame, flags, URL.
    VARIANT args[5];
    PutString(args[0], lpszHeaders);
    PutString(args[1], lpszPostData);
    PutString(args[2], lpszTargetFrame);
    ::VariantInit(&args[3]);
    args[3].vt = VT_I4;
    args[3].lVal = static_cast<LONG>(dwFlags);
    PutString(args[4], lpszURL);
    DISPPARAMS params = {args, nullptr, 5, 0};
    m_pDispatch->Invoke(kDispNavigate, IID_NULL, LOCALE_USER_DEFAULT, DISPATCH_METHOD, &params, nullptr, nullptr,
                        nullptr);
    // Invoke leaves the arguments to the caller, so the strings are freed here even when the call
    // failed.
    for (VARIANT& v : args)
        ::VariantClear(&v);
}

HRESULT CWebBrowser2::GetProperty(DISPID id, VARIANT* pResult)
{
    ::VariantInit(pResult);
    // The result is already initialized at this point, so callers can clear it after a failure
    // too.
    if (!m_pDispatch)
        return E_FAIL;
    DISPPARAMS none = {nullptr, nullptr, 0, 0};
    return m_pDispatch->Invoke(id, IID_NULL, LOCALE_USER_DEFAULT, DISPATCH_PROPERTYGET, &none, pResult, nullptr,
                               nullptr);
}

CString CWebBrowser2::GetLocationURL()
{
    VARIANT v;
    CString url;
    if (SUCCEEDED(GetProperty(kDispLocationURL, &v)) && v.vt == VT_BSTR && v.bstrVal) {
        const int n = ::WideCharToMultiByte(CP_ACP, 0, v.bstrVal, -1, nullptr, 0, nullptr, nullptr);
        // n includes the null, so 1 means an empty address.
        if (n > 1) {
            char* buffer = url.GetBuffer(n);
            ::WideCharToMultiByte(CP_ACP, 0, v.bstrVal, -1, buffer, n, nullptr, nullptr);
            url.ReleaseBuffer();
        }
    }
    ::VariantClear(&v);
    return url;
}

long CWebBrowser2::GetReadyState()
{
    VARIANT v;
    long state = 0;
    // The value is converted in place; 0 stays the answer when either step fails.
    if (SUCCEEDED(GetProperty(kDispReadyState, &v)) && SUCCEEDED(::VariantChangeType(&v, &v, 0, VT_I4)))
        state = v.lVal;
    ::VariantClear(&v);
    return state;
}

// TRUE means the message is used up: either the control took it as an accelerator or it was
// dispatched here, so the caller must not dispatch it again. Messages for windows outside this one
// get FALSE.
BOOL CWebBrowser2::TranslateKey(MSG* pMsg)
{
    if (!m_hWnd || !m_pObject || !pMsg || (pMsg->hwnd != m_hWnd && !::IsChild(m_hWnd, pMsg->hwnd)))
        return FALSE;
    CComPtr<IOleInPlaceActiveObject> active;
    if (SUCCEEDED(m_pObject->QueryInterface(IID_IOleInPlaceActiveObject, reinterpret_cast<void**>(&active))) &&
        active && active->TranslateAccelerator(pMsg) == S_OK)
        return TRUE;
    ::TranslateMessage(pMsg);
    ::DispatchMessageA(pMsg);
    return TRUE;
}

void CWebBrowser2::OnSize(UINT nType, int cx, int cy)
{
    CWnd::OnSize(nType, cx, cy);
    // Size messages also come while the window is being created, before there is a control.
    if (!m_pObject)
        return;
    CComPtr<IOleInPlaceObject> inPlace;
    if (SUCCEEDED(m_pObject->QueryInterface(IID_IOleInPlaceObject, reinterpret_cast<void**>(&inPlace))) && inPlace) {
        RECT rc = {0, 0, cx, cy};
        inPlace->SetObjectRects(&rc, &rc);
    }
}

void CWebBrowser2::OnDestroy()
{
    CloseControl();
    CWnd::OnDestroy();
}

// Each pointer is cleared once released, so a second run, as when the destructor follows
// OnDestroy, finds nothing to do.
void CWebBrowser2::CloseControl()
{
    if (m_pDispatch) {
        m_pDispatch->Release();
        m_pDispatch = nullptr;
    }
    if (m_pObject) {
        m_pObject->Close(OLECLOSE_NOSAVE);
        m_pObject->SetClientSite(nullptr);
        m_pObject->Release();
        m_pObject = nullptr;
    }
    if (m_pSite) {
        // The control may still hold a reference to the site, so the site is detached rather than
        // expected to go with this Release.
        m_pSite->Detach();
        m_pSite->Release();
        m_pSite = nullptr;
    }
}
