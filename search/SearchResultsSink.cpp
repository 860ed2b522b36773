#include <winsock2.h>
#include <windows.h>

#include "search/SearchResultsSink.h"

CSearchResultsSink::CSearchResultsSink(HWND hResultsWnd) : m_nRefs(1), m_hWnd(hResultsWnd) {}

STDMETHODIMP CSearchResultsSink::QueryInterface(REFIID riid, void** ppv)
{
    if (!ppv)
        return E_POINTER;
    if (riid == IID_IUnknown || riid == IID_ISearchResultsSink) {
        *ppv = static_cast<ISearchResultsSink*>(this);
        AddRef();
        return S_OK;
    }
    *ppv = nullptr;
    return E_NOINTERFACE;
}

STDMETHODIMP_(ULONG) CSearchResultsSink::AddRef() { return ::InterlockedIncrement(&m_nRefs); }

STDMETHODIMP_(ULONG) CSearchResultsSink::Release()
{
    LONG left = ::InterlockedDecrement(&m_nRefs);
    if (left == 0)
        delete this;
    return left;
}

HWND CSearchResultsSink::Window()
{
    CSingleLock lock(&m_lock, TRUE);
    return m_hWnd;
}

void CSearchResultsSink::Detach()
{
    CSingleLock lock(&m_lock, TRUE);
    m_hWnd = nullptr;
}

void CSearchResultsSink::AddResult(CSearchResult* result)
{
    if (!result)
        return;
    HWND hWnd = Window();
    // The window answers TRUE when it took the record; otherwise (gone meanwhile) it stays ours to free.
    if (!hWnd || ::SendMessageA(hWnd, MsgAddResult, reinterpret_cast<WPARAM>(result), 0) != TRUE)
        delete result;
}

void CSearchResultsSink::OnPageStarted(CSearchQueueEntry* entry)
{
    HWND hWnd = Window();
    if (!entry || !hWnd)
        return;
    // The entry lives only during this call: the window gets a copy of what it shows.
    CString* pURL = new CString(entry->m_csURL);
    if (!::PostMessageA(hWnd, MsgPageStarted, reinterpret_cast<WPARAM>(pURL), 0))
        delete pURL;
}
