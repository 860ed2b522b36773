/*
 * Holds the owner item by a counted reference for as long as the arrangement lives and derives the
 * children's space and the gap colours from it. The margins that narrow the content rectangle are
 * the same ones Paint fills, so derived kinds need only cover the space between them. New items
 * are made here with the arrangement as parent; linking them is left to the caller.
 */
#include "uikit/ItemArrangement.h"

#include "classlib/Gdi.h"
#include "uikit/HybridCtrl.h"
#include "uikit/HybridItem.h"

CItemArrangement::CItemArrangement(CHybridCtrl* pCtrl, IHybridItem* pOwner)
    : m_pCtrl(pCtrl), m_pOwner(pOwner), m_left(0), m_right(0), m_refs(0)
{
    if (m_pOwner)
        m_pOwner->AddRef();
}

CItemArrangement::~CItemArrangement()
{
    if (m_pOwner)
        m_pOwner->Release();
}

HRESULT STDMETHODCALLTYPE CItemArrangement::QueryInterface(REFIID riid, void** ppv)
{
    if (!ppv)
        return E_INVALIDARG;
    *ppv = nullptr;
    if (!IsEqualIID(riid, IID_IUnknown) && !IsEqualIID(riid, IID_IItemArrangement))
        return E_NOINTERFACE;
    *ppv = static_cast<IItemArrangement*>(this);
    AddRef();
    return S_OK;
}

ULONG STDMETHODCALLTYPE CItemArrangement::AddRef() { return ::InterlockedIncrement(&m_refs); }

ULONG STDMETHODCALLTYPE CItemArrangement::Release()
{
    // The count is kept in a local because m_refs no longer exists after the delete.
    LONG n = ::InterlockedDecrement(&m_refs);
    if (n == 0)
        delete this;
    return n;
}

bool STDMETHODCALLTYPE CItemArrangement::GetOwnerItem(IHybridItem** ppItem)
{
    if (!ppItem)
        return false;
    *ppItem = m_pOwner;
    if (m_pOwner)
        m_pOwner->AddRef();
    // The result is true even without an owner; *ppItem is then null, so callers must test the
    // pointer too.
    return true;
}

RECT CItemArrangement::GetContentRect()
{
    RECT rc = {};
    if (m_pOwner)
        m_pOwner->GetInnerRect(&rc);
    // An inner rectangle from 10 to 110 with m_left 5 and m_right 8 gives content from 15 to 102.
    rc.left += m_left;
    rc.right -= m_right;
    return rc;
}

int CItemArrangement::GetOwnerBorders() { return m_pOwner ? m_pOwner->GetBorders() : 0; }

COLORREF CItemArrangement::GetOwnerColor()
{
    return m_pOwner ? m_pOwner->GetColor() : (m_pCtrl ? m_pCtrl->GetBackgroundColor() : ::GetSysColor(COLOR_WINDOW));
}

COLORREF CItemArrangement::GetGapColor()
{
    if (m_pOwner && m_pOwner->IsSelected())
        return ::GetSysColor(COLOR_HIGHLIGHT);
    return GetOwnerColor();
}

void CItemArrangement::FillClipped(CDC* pDC, RECT rc, COLORREF color)
{
    RECT clip, meet;
    ::GetClipBox(*pDC, &clip);
    // IntersectRect returns zero for an empty overlap, so nothing is drawn when rc lies outside
    // the clip box.
    if (::IntersectRect(&meet, &rc, &clip))
        pDC->FillSolidRect(meet, color);
}

void STDMETHODCALLTYPE CItemArrangement::Paint(CDC* pDC, bool ownerHasNoElement)
{
    if (!pDC || !m_pOwner)
        return;
    RECT inner;
    m_pOwner->GetInnerRect(&inner);
    COLORREF color = GetGapColor();
    // The strip ends exactly where the content rectangle begins, so it never covers a child placed
    // inside that rectangle.
    if (m_left)
        FillClipped(pDC, {inner.left, inner.top, inner.left + m_left, inner.bottom}, color);
    if (m_right)
        FillClipped(pDC, {inner.right - m_right, inner.top, inner.right, inner.bottom}, color);
}

bool CItemArrangement::InsideOwner(POINT pt)
{
    if (!m_pOwner)
        return false;
    RECT owner;
    m_pOwner->GetRect(&owner);
    // PtInRect counts the left and top edges as inside, the right and bottom edges as outside.
    return ::PtInRect(&owner, pt) != FALSE;
}

IHybridItem* CItemArrangement::MakeItem()
{
    IHybridItem* pItem = new CHybridItem(m_pCtrl, this);
    pItem->AddRef();
    if (m_pCtrl)
        m_pCtrl->RequestLayout();
    return pItem;
}
