// CIEHandler: the browser helper object IEHandler, one per browser window. The browser hands it the window's
// site (IObjectWithSite::SetSite); the object then listens to the browser's DWebBrowserEvents2 through its
// dispatch face and, before the browser follows a link to a file whose extension the user wants offered,
// asks whether Tarnwick should download it. An accepted URL is handed to the program's URLReceiver class
// (a local server: COM starts the program when it is not running) and the browser's navigation is cancelled.
//
// Faces: IDispatch (also the IIEHandler dual face and IUnknown), IObjectWithSite and IDocHostUIHandler (the
// latter answers for the interface only; the object never installs itself as a UI handler).
// Lives in the browser window's single-threaded apartment; every call comes on that thread. The reference
// count starts at 0; the creator's QueryInterface gives the first reference. Each live object holds a lock
// on the COM module.
#pragma once

#include <windows.h>
#include <ole2.h>
#include <ocidl.h>
#include <exdisp.h>
#include <mshtmhst.h>

#include "Pandrel.h"
#include "classlib/ComDispatch.h"
#include "classlib/ComPtr.h"
#include "classlib/String.h"

class CIEHandler : public CDispatchImpl<IIEHandler>, public IObjectWithSite, public IDocHostUIHandler
{
public:
    // Class-table creator: a new object queried for riid.
    static HRESULT CreateInstance(REFIID riid, void** ppv);

    // IUnknown (shared by every face)
    STDMETHODIMP QueryInterface(REFIID riid, void** ppv) override;
    STDMETHODIMP_(ULONG) AddRef() override;
    STDMETHODIMP_(ULONG) Release() override;

    // IDispatch: the browser's events. E_INVALIDARG for null parameters, S_OK for every dispatch id.
    STDMETHODIMP Invoke(DISPID dispIdMember, REFIID riid, LCID lcid, WORD wFlags, DISPPARAMS* pDispParams,
                        VARIANT* pVarResult, EXCEPINFO* pExcepInfo, UINT* puArgErr) override;

    // IObjectWithSite. SetSite always succeeds: a new site replaces the previous one (whose events are left
    // first); null ends the subscription and releases the browser and the site.
    STDMETHODIMP SetSite(IUnknown* pUnkSite) override;
    STDMETHODIMP GetSite(REFIID riid, void** ppvSite) override;

    // IDocHostUIHandler: ShowContextMenu S_OK, everything else E_NOTIMPL.
    STDMETHODIMP ShowContextMenu(DWORD dwID, POINT* ppt, IUnknown* pcmdtReserved, IDispatch* pdispReserved) override;
    STDMETHODIMP GetHostInfo(DOCHOSTUIINFO* pInfo) override;
    STDMETHODIMP ShowUI(DWORD dwID, IOleInPlaceActiveObject* pActiveObject, IOleCommandTarget* pCommandTarget,
                        IOleInPlaceFrame* pFrame, IOleInPlaceUIWindow* pDoc) override;
    STDMETHODIMP HideUI() override;
    STDMETHODIMP UpdateUI() override;
    STDMETHODIMP EnableModeless(BOOL fEnable) override;
    STDMETHODIMP OnDocWindowActivate(BOOL fActivate) override;
    STDMETHODIMP OnFrameWindowActivate(BOOL fActivate) override;
    STDMETHODIMP ResizeBorder(LPCRECT prcBorder, IOleInPlaceUIWindow* pUIWindow, BOOL fRameWindow) override;
    STDMETHODIMP TranslateAccelerator(LPMSG lpMsg, const GUID* pguidCmdGroup, DWORD nCmdID) override;
    STDMETHODIMP GetOptionKeyPath(LPOLESTR* pchKey, DWORD dw) override;
    STDMETHODIMP GetDropTarget(IDropTarget* pDropTarget, IDropTarget** ppDropTarget) override;
    STDMETHODIMP GetExternal(IDispatch** ppDispatch) override;
    STDMETHODIMP TranslateUrl(DWORD dwTranslate, LPWSTR pchURLIn, LPWSTR* ppchURLOut) override;
    STDMETHODIMP FilterDataObject(IDataObject* pDO, IDataObject** ppDORet) override;

private:
    CIEHandler();
    ~CIEHandler() override;

    // Subscribes the dispatch face to the kept browser's DWebBrowserEvents2 (keeping the cookie) or ends
    // the subscription. Nothing without a browser.
    void AdviseBrowserEvents(BOOL bAdvise);
    // Leaves the browser's events and releases the browser and the site.
    void DropSite();
    // BeforeNavigate2: the arguments as the browser passes them (reversed: index 5 the URL, 0 Cancel).
    void OnBeforeNavigate2(DISPPARAMS* pDispParams);
    // The browser's own window (IWebBrowser2::get_HWND), the prompt's owner; null when the browser gives none.
    HWND BrowserWindow() const;
    // Hands the URL to the program's URLReceiver; failures are ignored.
    void HandOverURL(BSTR url);

    LONG m_cRef;
    CComPtr<IUnknown> m_pSite;
    CComPtr<IWebBrowser2> m_pBrowser;
    DWORD m_dwCookie;
};
