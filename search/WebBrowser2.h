// CWebBrowser2: the system's web browser control, {8856F961-340A-11D0-A96B-00C04FD705A2}, in a child window
// of ours that is its in-place site (CWebBrowserSite). Its operations go through the control's IDispatch:
// Navigate (104), LocationURL (211), ReadyState (-525). The control is closed and released when the window
// is destroyed, at the latest with the object. User-interface thread, with OLE initialised on it.
#pragma once

#include <windows.h>
#include <ole2.h>

#include "classlib/Wnd.h"
#include "search/WebBrowserView.h"

class CWebBrowserSite;

class CWebBrowser2 : public CWnd, public IWebBrowserView
{
public:
    CWebBrowser2();
    ~CWebBrowser2() override;

    // Makes the window and the control inside it; FALSE when either cannot be made (the window is then
    // destroyed again).
    BOOL Create(HWND hParent, const RECT& rc, UINT nID);
    // Null arguments are passed as missing.
    void Navigate(const char* lpszURL, DWORD dwFlags = 0, const char* lpszTargetFrame = nullptr,
                  const char* lpszPostData = nullptr, const char* lpszHeaders = nullptr);
    CString GetLocationURL() override;
    long GetReadyState() override;

    // IWebBrowserView
    BOOL CreateView(HWND hParent, const RECT& rc, UINT nID) override { return Create(hParent, rc, nID); }
    void NavigateTo(const char* lpszURL) override { Navigate(lpszURL); }
    // The control's accelerators first; any other key is delivered to its window as it is.
    BOOL TranslateKey(MSG* pMsg) override;

protected:
    void OnSize(UINT nType, int cx, int cy) override;
    void OnDestroy() override;

private:
    HRESULT GetProperty(DISPID id, VARIANT* pResult);
    void CloseControl();

    CWebBrowserSite* m_pSite = nullptr;
    IOleObject* m_pObject = nullptr;
    IDispatch* m_pDispatch = nullptr;
};
