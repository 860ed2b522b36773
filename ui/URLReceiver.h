// CURLReceiver: the COM class URLReceiver, through which the browser extension hands the program a URL.
// One object per creation, served on the user-interface thread (the program's single-threaded apartment).
// ReceiveURL copies the URL and adds it to the download list without a dialog; the browser argument is not
// used and no reference to it is kept.
#pragma once

#include <windows.h>

#include "TW.h"
#include "classlib/ComDispatch.h"

class CURLReceiver : public CDispatchImpl<IURLReceiver>
{
public:
    // Class-table creator: a new object queried for riid.
    static HRESULT CreateInstance(REFIID riid, void** ppv);

    STDMETHODIMP QueryInterface(REFIID riid, void** ppv) override;
    STDMETHODIMP_(ULONG) AddRef() override;
    STDMETHODIMP_(ULONG) Release() override;
    // Always S_OK. The URL is dropped when the program has no main window yet, when it is empty or not an
    // http or ftp URL, or when the downloader does not appear within ReceiveWaitLimitMs.
    STDMETHODIMP ReceiveURL(BSTR url, VARIANT browser) override;

    enum { ReceiveWaitLimitMs = 10000 };

private:
    CURLReceiver();
    ~CURLReceiver() override;
    LONG m_cRef;
};

// TRUE for a URL the receiver hands on: "http://" or "ftp://" (any letter case) followed by something.
BOOL IsReceivableURL(const char* lpszURL);
