// CSearchResultsSink: the search window's side of a search: results and started pages, called on the
// search engine's thread, go to the results window. A result is sent (the engine's thread waits until its
// row is made); a started page is posted as a copy of its address. Once the window is gone (Detach) the
// sink drops what it is given.
#pragma once

#include <windows.h>

#include "classlib/Sync.h"
#include "search/SearchParams.h"

class CSearchResultsSink : public ISearchResultsSink
{
public:
    // Sent to the window: wParam the CSearchResult, which the window takes when it answers TRUE.
    enum { MsgAddResult = 32976 };
    // Posted to the window: wParam a heap CString with the page's address (the window deletes it).
    enum { MsgPageStarted = 32788 };

    explicit CSearchResultsSink(HWND hResultsWnd);

    STDMETHODIMP QueryInterface(REFIID riid, void** ppv) override;
    STDMETHODIMP_(ULONG) AddRef() override;
    STDMETHODIMP_(ULONG) Release() override;

    void AddResult(CSearchResult* result) override;
    void OnPageStarted(CSearchQueueEntry* entry) override;

    // The window is going: nothing reaches it any more. User-interface thread.
    void Detach();

private:
    virtual ~CSearchResultsSink() {}
    HWND Window();

    volatile LONG m_nRefs;
    CCriticalSection m_lock;
    HWND m_hWnd;
};
