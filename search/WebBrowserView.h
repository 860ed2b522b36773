// IWebBrowserView: what the format dialog needs of an embedded web browser, so that its steps can be run
// against a stand-in. The real one is CWebBrowser2 (the system's web browser control); tests put a maker of
// their own in place with SetWebBrowserViewMaker (it returns the maker it replaces; null: the real one).
// User-interface thread only.
#pragma once

#include <windows.h>

#include "classlib/String.h"

class IWebBrowserView
{
public:
    virtual ~IWebBrowserView() {}

    // Makes the browser as a child window of hParent on rc (client coordinates of hParent) with the id.
    virtual BOOL CreateView(HWND hParent, const RECT& rc, UINT nID) = 0;
    // Starts loading the address.
    virtual void NavigateTo(const char* lpszURL) = 0;
    // The address of the page shown (or being loaded); empty when none.
    virtual CString GetLocationURL() = 0;
    // The load state: 4 once the page is complete.
    virtual long GetReadyState() = 0;
    // A key message for one of the browser's own windows, offered before the dialog manager would take it
    // (Enter, Tab and the arrows belong to the page's fields); TRUE when the browser took it.
    virtual BOOL TranslateKey(MSG* pMsg) = 0;
};

enum { WebBrowserReadyStateComplete = 4 };

typedef IWebBrowserView* (*PFN_NEWWEBBROWSERVIEW)();
PFN_NEWWEBBROWSERVIEW SetWebBrowserViewMaker(PFN_NEWWEBBROWSERVIEW pfn);
// A new browser object (the caller owns it); its window is made by CreateView.
IWebBrowserView* NewWebBrowserView();
