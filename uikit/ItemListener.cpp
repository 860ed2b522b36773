/*
 * Ties a reference-counted listener to one item at a time. Attaching takes a reference on the
 * item, which detaching or destruction gives back; the control pointer is stored without one.
 */
#include "uikit/ItemListener.h"

#include "uikit/IHybridItem.h"

CItemListener::CItemListener() : m_pItem(nullptr), m_pCtrl(nullptr), m_refs(1) {}

CItemListener::~CItemListener()
{
    if (m_pItem)
        m_pItem->Release();
}

HRESULT STDMETHODCALLTYPE CItemListener::QueryInterface(REFIID riid, void** ppv)
{
    if (!ppv)
        return E_INVALIDARG;
    *ppv = nullptr;
    if (!IsEqualIID(riid, IID_IUnknown) && !IsEqualIID(riid, IID_IItemListener))
        return E_NOINTERFACE;
    *ppv = static_cast<IItemListener*>(this);
    AddRef();
    return S_OK;
}

ULONG STDMETHODCALLTYPE CItemListener::AddRef() { return ::InterlockedIncrement(&m_refs); }

ULONG STDMETHODCALLTYPE CItemListener::Release()
{
    LONG n = ::InterlockedDecrement(&m_refs);
    if (n == 0)
        delete this;
    return n;
}

void STDMETHODCALLTYPE CItemListener::OnAttach(CHybridCtrl* pCtrl, IHybridItem* pItem)
{
    // The new item is referenced before the old one is released, so attaching the same item again
    // cannot drop its last reference.
    if (pItem)
        pItem->AddRef();
    if (m_pItem)
        m_pItem->Release();
    m_pItem = pItem;
    m_pCtrl = pCtrl;
}

void STDMETHODCALLTYPE CItemListener::OnDetach()
{
    if (IHybridItem* pItem = m_pItem) {
        // Cleared before Release, so the field never points to an item already let go.
        m_pItem = nullptr;
        pItem->Release();
    }
    m_pCtrl = nullptr;
}
