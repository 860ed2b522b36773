// A stand-in for the web browser as the browser helper object sees it: one object that is the browser's
// automation face (IWebBrowser2; everything the helper does not call answers E_NOTIMPL), its connection point
// container and the DWebBrowserEvents2 connection point. FireBeforeNavigate2 passes the event's seven
// arguments the way the browser does: reversed in rgvarg, by-reference VARIANTs, Cancel a VARIANT_BOOL*.
// The test owns the object on its stack (one reference of its own); single-threaded.
#pragma once

#include <windows.h>
#include <ole2.h>
#include <ocidl.h>
#include <olectl.h>
#include <exdisp.h>
#include <exdispid.h>

#include <vector>

namespace tw_test {

// A test hands this object to the helper as its browser and then observes it: Advise stores the
// sinks, the Fire methods call them, and the counters show what the helper did. All interfaces
// share one reference count, so after the helper has let go, RefCount shows whether it released
// everything it took.
class FakeBrowser : public IWebBrowser2, public IConnectionPointContainer, public IConnectionPoint
{
public:
    FakeBrowser() = default;
    // Sinks that were never unadvised are still held through the reference Advise obtained, and
    // are let go here.
    virtual ~FakeBrowser()
    {
        for (Connection& s : m_sinks)
            s.pDisp->Release();
    }

    // 1 means that only the test's own reference is left.
    LONG RefCount() const { return m_cRef; }
    int SinkCount() const { return static_cast<int>(m_sinks.size()); }
    // Counts attempts, including those Advise rejects; SinkCount gives the connections that are
    // actually open.
    int AdviseCalls() const { return m_nAdvise; }
    int UnadviseCalls() const { return m_nUnadvise; }
    // A borrowed pointer without AddRef; the index is not checked and must be below SinkCount().
    IDispatch* Sink(int i) const { return m_sinks[i].pDisp; }
    // The browser's window as get_HWND answers it; none (E_NOTIMPL) unless a test gives one.
    void SetWindow(HWND hWnd) { m_hWnd = hWnd; }

    // Sends BeforeNavigate2 to every sink; *pCancel is what the sinks left in the Cancel argument (it starts
    // as VARIANT_FALSE, as the browser passes it). The first sink's result.
    HRESULT FireBeforeNavigate2(const wchar_t* url, VARIANT_BOOL* pCancel)
    {
        // These locals must outlive the Invoke calls, because the argument array only points at
        // them. post is left as VT_EMPTY, meaning no post data.
        VARIANT urlValue, flags, target, post, headers;
        ::VariantInit(&urlValue);
        ::VariantInit(&flags);
        ::VariantInit(&target);
        ::VariantInit(&post);
        ::VariantInit(&headers);
        urlValue.vt = VT_BSTR;
        urlValue.bstrVal = ::SysAllocString(url);
        flags.vt = VT_I4;
        flags.lVal = 0;
        target.vt = VT_BSTR;
        target.bstrVal = ::SysAllocString(L"");
        headers.vt = VT_BSTR;
        headers.bstrVal = ::SysAllocString(L"");
        // One variable serves all sinks, so a later sink sees what an earlier one wrote, and the
        // last write is what the test gets.
        VARIANT_BOOL cancel = VARIANT_FALSE;
        VARIANT args[7];
        for (VARIANT& v : args)
            ::VariantInit(&v);
        // Parameter n of the event, counted from 1, sits at args[7 - n]: the browser object (1) at
        // 6, the URL (2) at 5, Cancel (7) at 0.
        args[6].vt = VT_DISPATCH;
        // Stored without AddRef, so args must not be passed to VariantClear, which would release a
        // reference nobody took.
        args[6].pdispVal = static_cast<IWebBrowser2*>(this);
        args[5].vt = VT_BYREF | VT_VARIANT;
        args[5].pvarVal = &urlValue;
        args[4].vt = VT_BYREF | VT_VARIANT;
        args[4].pvarVal = &flags;
        args[3].vt = VT_BYREF | VT_VARIANT;
        args[3].pvarVal = &target;
        args[2].vt = VT_BYREF | VT_VARIANT;
        args[2].pvarVal = &post;
        args[1].vt = VT_BYREF | VT_VARIANT;
        args[1].pvarVal = &headers;
        // Unlike the other by-reference arguments, Cancel points straight at a VARIANT_BOOL and
        // not at a VARIANT, so a sink has to write through pboolVal.
        args[0].vt = VT_BYREF | VT_BOOL;
        args[0].pboolVal = &cancel;
        // Seven positional arguments and no named ones.
        DISPPARAMS params = {args, nullptr, 7, 0};
        // Afterwards only the three variants that hold strings are cleared; flags is a plain
        // integer and post is empty, so neither owns anything.
        HRESULT hr = FireRaw(DISPID_BEFORENAVIGATE2, &params);
        ::VariantClear(&urlValue);
        ::VariantClear(&target);
        ::VariantClear(&headers);
        if (pCancel)
            *pCancel = cancel;
        return hr;
    }

    // Calls every sink's Invoke with the given parameters as they stand; S_FALSE when there is no sink.
    HRESULT FireRaw(DISPID id, DISPPARAMS* pParams)
    {
        HRESULT first = S_FALSE;
        // The sinks are called from a copy that holds its own references. A sink may call Unadvise
        // from inside Invoke, which erases it from m_sinks and releases it; the copy keeps both
        // the loop and the pointer valid. A sink added during the event is not called until the
        // next one.
        std::vector<IDispatch*> sinks;
        for (Connection& s : m_sinks) {
            s.pDisp->AddRef();
            sinks.push_back(s.pDisp);
        }
        for (size_t i = 0; i < sinks.size(); ++i) {
            // Result, exception and argument-error pointers are null, so a sink must not write to
            // them unchecked.
            HRESULT hr = sinks[i]->Invoke(id, IID_NULL, LOCALE_USER_DEFAULT, DISPATCH_METHOD, pParams, nullptr,
                                          nullptr, nullptr);
            // Results of later sinks are dropped, failures included.
            if (i == 0)
                first = hr;
            sinks[i]->Release();
        }
        return first;
    }

    // IUnknown
    STDMETHODIMP QueryInterface(REFIID riid, void** ppv) override
    {
        if (!ppv)
            return E_POINTER;
        *ppv = nullptr;
        // Each base interface has its own vtable pointer, so every answer needs the cast to the
        // matching base. IUnknown is reachable through three bases; answering it with the
        // IWebBrowser2 one each time keeps the object's COM identity the same whichever interface
        // is asked.
        if (IsEqualIID(riid, IID_IUnknown) || IsEqualIID(riid, IID_IDispatch) || IsEqualIID(riid, IID_IWebBrowser) ||
            IsEqualIID(riid, IID_IWebBrowserApp) || IsEqualIID(riid, IID_IWebBrowser2))
            *ppv = static_cast<IWebBrowser2*>(this);
        else if (IsEqualIID(riid, IID_IConnectionPointContainer))
            *ppv = static_cast<IConnectionPointContainer*>(this);
        else if (IsEqualIID(riid, IID_IConnectionPoint))
            *ppv = static_cast<IConnectionPoint*>(this);
        else
            return E_NOINTERFACE;
        // Reached only when an interface was found; the caller owes one Release for it.
        AddRef();
        return S_OK;
    }
    // This one override serves all three bases. A plain increment is enough because the object is
    // used from a single thread.
    STDMETHODIMP_(ULONG) AddRef() override { return static_cast<ULONG>(++m_cRef); }
    // Does not delete at zero, since the object lives on the test's stack. A surplus Release
    // therefore shows up as a count below 1.
    STDMETHODIMP_(ULONG) Release() override { return static_cast<ULONG>(--m_cRef); }

    // IDispatch
    STDMETHODIMP GetTypeInfoCount(UINT*) override { return E_NOTIMPL; }
    STDMETHODIMP GetTypeInfo(UINT, LCID, ITypeInfo**) override { return E_NOTIMPL; }
    STDMETHODIMP GetIDsOfNames(REFIID, LPOLESTR*, UINT, LCID, DISPID*) override { return E_NOTIMPL; }
    // Late-bound calls on the browser fail here. Events go the other way, from FireRaw into the
    // sinks' own Invoke.
    STDMETHODIMP Invoke(DISPID, REFIID, LCID, WORD, DISPPARAMS*, VARIANT*, EXCEPINFO*, UINT*) override
    {
        return E_NOTIMPL;
    }

    // IWebBrowser, IWebBrowserApp, IWebBrowser2: nothing the helper object calls.
    STDMETHODIMP GoBack() override { return E_NOTIMPL; }
    STDMETHODIMP GoForward() override { return E_NOTIMPL; }
    STDMETHODIMP GoHome() override { return E_NOTIMPL; }
    STDMETHODIMP GoSearch() override { return E_NOTIMPL; }
    STDMETHODIMP Navigate(BSTR URL, VARIANT *Flags, VARIANT *TargetFrameName, VARIANT *PostData, VARIANT *Headers) override { return E_NOTIMPL; }
    STDMETHODIMP Refresh() override { return E_NOTIMPL; }
    STDMETHODIMP Refresh2(VARIANT *Level) override { return E_NOTIMPL; }
    STDMETHODIMP Stop() override { return E_NOTIMPL; }
    // The getters that answer E_NOTIMPL leave their out parameter unwritten, so a caller must
    // check the result before using the value.
    STDMETHODIMP get_Application(IDispatch **ppDisp) override { return E_NOTIMPL; }
    STDMETHODIMP get_Parent(IDispatch **ppDisp) override { return E_NOTIMPL; }
    STDMETHODIMP get_Container(IDispatch **ppDisp) override { return E_NOTIMPL; }
    STDMETHODIMP get_Document(IDispatch **ppDisp) override { return E_NOTIMPL; }
    STDMETHODIMP get_TopLevelContainer(VARIANT_BOOL *pBool) override { return E_NOTIMPL; }
    STDMETHODIMP get_Type(BSTR *Type) override { return E_NOTIMPL; }
    STDMETHODIMP get_Left(LONG *pl) override { return E_NOTIMPL; }
    STDMETHODIMP put_Left(LONG Left) override { return E_NOTIMPL; }
    STDMETHODIMP get_Top(LONG *pl) override { return E_NOTIMPL; }
    STDMETHODIMP put_Top(LONG Top) override { return E_NOTIMPL; }
    STDMETHODIMP get_Width(LONG *pl) override { return E_NOTIMPL; }
    STDMETHODIMP put_Width(LONG Width) override { return E_NOTIMPL; }
    STDMETHODIMP get_Height(LONG *pl) override { return E_NOTIMPL; }
    STDMETHODIMP put_Height(LONG Height) override { return E_NOTIMPL; }
    STDMETHODIMP get_LocationName(BSTR *LocationName) override { return E_NOTIMPL; }
    STDMETHODIMP get_LocationURL(BSTR *LocationURL) override { return E_NOTIMPL; }
    STDMETHODIMP get_Busy(VARIANT_BOOL *pBool) override { return E_NOTIMPL; }
    STDMETHODIMP Quit() override { return E_NOTIMPL; }
    STDMETHODIMP ClientToWindow(int *pcx, int *pcy) override { return E_NOTIMPL; }
    STDMETHODIMP PutProperty(BSTR Property, VARIANT vtValue) override { return E_NOTIMPL; }
    STDMETHODIMP GetProperty(BSTR Property, VARIANT *pvtValue) override { return E_NOTIMPL; }
    STDMETHODIMP get_Name(BSTR *Name) override { return E_NOTIMPL; }
    STDMETHODIMP get_HWND(SHANDLE_PTR *pHWND) override
    {
        if (!pHWND)
            return E_POINTER;
        // With no window set, the out parameter is left untouched and the caller sees the same
        // answer as from the other getters.
        if (!m_hWnd)
            return E_NOTIMPL;
        *pHWND = reinterpret_cast<SHANDLE_PTR>(m_hWnd);
        return S_OK;
    }
    STDMETHODIMP get_FullName(BSTR *FullName) override { return E_NOTIMPL; }
    STDMETHODIMP get_Path(BSTR *Path) override { return E_NOTIMPL; }
    STDMETHODIMP get_Visible(VARIANT_BOOL *pBool) override { return E_NOTIMPL; }
    STDMETHODIMP put_Visible(VARIANT_BOOL Value) override { return E_NOTIMPL; }
    STDMETHODIMP get_StatusBar(VARIANT_BOOL *pBool) override { return E_NOTIMPL; }
    STDMETHODIMP put_StatusBar(VARIANT_BOOL Value) override { return E_NOTIMPL; }
    STDMETHODIMP get_StatusText(BSTR *StatusText) override { return E_NOTIMPL; }
    STDMETHODIMP put_StatusText(BSTR StatusText) override { return E_NOTIMPL; }
    STDMETHODIMP get_ToolBar(int *Value) override { return E_NOTIMPL; }
    STDMETHODIMP put_ToolBar(int Value) override { return E_NOTIMPL; }
    STDMETHODIMP get_MenuBar(VARIANT_BOOL *Value) override { return E_NOTIMPL; }
    STDMETHODIMP put_MenuBar(VARIANT_BOOL Value) override { return E_NOTIMPL; }
    STDMETHODIMP get_FullScreen(VARIANT_BOOL *pbFullScreen) override { return E_NOTIMPL; }
    STDMETHODIMP put_FullScreen(VARIANT_BOOL bFullScreen) override { return E_NOTIMPL; }
    STDMETHODIMP Navigate2(VARIANT *URL, VARIANT *Flags, VARIANT *TargetFrameName, VARIANT *PostData, VARIANT *Headers) override { return E_NOTIMPL; }
    STDMETHODIMP QueryStatusWB(OLECMDID cmdID, OLECMDF *pcmdf) override { return E_NOTIMPL; }
    STDMETHODIMP ExecWB(OLECMDID cmdID, OLECMDEXECOPT cmdexecopt, VARIANT *pvaIn, VARIANT *pvaOut) override { return E_NOTIMPL; }
    STDMETHODIMP ShowBrowserBar(VARIANT *pvaClsid, VARIANT *pvarShow, VARIANT *pvarSize) override { return E_NOTIMPL; }
    STDMETHODIMP get_ReadyState(READYSTATE *plReadyState) override { return E_NOTIMPL; }
    STDMETHODIMP get_Offline(VARIANT_BOOL *pbOffline) override { return E_NOTIMPL; }
    STDMETHODIMP put_Offline(VARIANT_BOOL bOffline) override { return E_NOTIMPL; }
    STDMETHODIMP get_Silent(VARIANT_BOOL *pbSilent) override { return E_NOTIMPL; }
    STDMETHODIMP put_Silent(VARIANT_BOOL bSilent) override { return E_NOTIMPL; }
    STDMETHODIMP get_RegisterAsBrowser(VARIANT_BOOL *pbRegister) override { return E_NOTIMPL; }
    STDMETHODIMP put_RegisterAsBrowser(VARIANT_BOOL bRegister) override { return E_NOTIMPL; }
    STDMETHODIMP get_RegisterAsDropTarget(VARIANT_BOOL *pbRegister) override { return E_NOTIMPL; }
    STDMETHODIMP put_RegisterAsDropTarget(VARIANT_BOOL bRegister) override { return E_NOTIMPL; }
    STDMETHODIMP get_TheaterMode(VARIANT_BOOL *pbRegister) override { return E_NOTIMPL; }
    STDMETHODIMP put_TheaterMode(VARIANT_BOOL bRegister) override { return E_NOTIMPL; }
    STDMETHODIMP get_AddressBar(VARIANT_BOOL *Value) override { return E_NOTIMPL; }
    STDMETHODIMP put_AddressBar(VARIANT_BOOL Value) override { return E_NOTIMPL; }
    STDMETHODIMP get_Resizable(VARIANT_BOOL *Value) override { return E_NOTIMPL; }
    STDMETHODIMP put_Resizable(VARIANT_BOOL Value) override { return E_NOTIMPL; }

    // IConnectionPointContainer
    STDMETHODIMP EnumConnectionPoints(IEnumConnectionPoints**) override { return E_NOTIMPL; }
    STDMETHODIMP FindConnectionPoint(REFIID riid, IConnectionPoint** ppCP) override
    {
        if (!ppCP)
            return E_POINTER;
        *ppCP = nullptr;
        // Only the DWebBrowserEvents2 interface is offered; asking for any other, the older
        // DWebBrowserEvents included, gets a null pointer and CONNECT_E_NOCONNECTION.
        if (!IsEqualIID(riid, DIID_DWebBrowserEvents2))
            return CONNECT_E_NOCONNECTION;
        *ppCP = static_cast<IConnectionPoint*>(this);
        // The connection point is this same object, so a helper that keeps it raises RefCount
        // until it releases it.
        AddRef();
        return S_OK;
    }

    // IConnectionPoint
    STDMETHODIMP GetConnectionInterface(IID* pIID) override
    {
        if (!pIID)
            return E_POINTER;
        *pIID = DIID_DWebBrowserEvents2;
        return S_OK;
    }
    STDMETHODIMP GetConnectionPointContainer(IConnectionPointContainer** ppCPC) override
    {
        if (!ppCPC)
            return E_POINTER;
        *ppCPC = static_cast<IConnectionPointContainer*>(this);
        // The container handed out is counted as well, and its caller has to release it.
        AddRef();
        return S_OK;
    }
    // Like the browser: the sink is asked for the event interface first, then for IDispatch.
    STDMETHODIMP Advise(IUnknown* pUnkSink, DWORD* pdwCookie) override
    {
        // Counted before the checks, so a rejected call is recorded too.
        ++m_nAdvise;
        if (!pUnkSink || !pdwCookie)
            return E_POINTER;
        IDispatch* pDisp = nullptr;
        // The second query runs only when the first fails. A dispinterface is called through
        // IDispatch, so either answer fits the same pointer. The reference gained by the
        // successful query is the one the connection keeps until Unadvise or the destructor.
        if (FAILED(pUnkSink->QueryInterface(DIID_DWebBrowserEvents2, reinterpret_cast<void**>(&pDisp))) &&
            FAILED(pUnkSink->QueryInterface(IID_IDispatch, reinterpret_cast<void**>(&pDisp))))
            return CONNECT_E_CANNOTCONNECT;
        // Cookies start at 1 and are not reused after Unadvise: connecting, disconnecting and
        // connecting again gives 1, then 2. A stale cookie therefore does not hit a newer
        // connection.
        m_sinks.push_back(Connection{pDisp, ++m_lastCookie});
        *pdwCookie = m_lastCookie;
        return S_OK;
    }
    STDMETHODIMP Unadvise(DWORD dwCookie) override
    {
        ++m_nUnadvise;
        for (size_t i = 0; i < m_sinks.size(); ++i) {
            if (m_sinks[i].cookie == dwCookie) {
                IDispatch* p = m_sinks[i].pDisp;
                // The entry is removed before the Release, which may destroy the sink; anything
                // its destructor calls here already finds the list without it.
                m_sinks.erase(m_sinks.begin() + static_cast<long>(i));
                p->Release();
                return S_OK;
            }
        }
        // An unknown cookie, or the same one given a second time, changes nothing but the call
        // counter.
        return CONNECT_E_NOCONNECTION;
    }
    STDMETHODIMP EnumConnections(IEnumConnections**) override { return E_NOTIMPL; }

private:
    // pDisp carries one counted reference. Copying a Connection does not add another, so the list
    // entry is its single owner.
    struct Connection
    {
        IDispatch* pDisp;
        DWORD cookie;
    };
    LONG m_cRef = 1;
    std::vector<Connection> m_sinks;
    // The cookie issued last; 0 until the first successful Advise.
    DWORD m_lastCookie = 0;
    int m_nAdvise = 0;
    int m_nUnadvise = 0;
    HWND m_hWnd = nullptr;
};

}  // namespace tw_test
