/*
 * Stacks child items from top to bottom and keeps them as a linked chain, with counted references
 * to its first and last item. Layout walks the chain, places each child under the one before and
 * records them in that order in an index. While the index is valid, Paint and HitTest search it by
 * position instead of walking the whole chain. Inserting or removing a child makes the index
 * invalid, and both then fall back to the walk until the next Layout.
 */
#include "uikit/ItemList.h"

#include <algorithm>

#include "classlib/Gdi.h"
#include "classlib/InterfaceArray.h"
#include "uikit/HybridCtrl.h"
#include "uikit/IHybridItem.h"

CItemList::CItemList(CHybridCtrl* pCtrl, IHybridItem* pOwner)
    : CItemArrangement(pCtrl, pOwner), m_pFirst(nullptr), m_pLast(nullptr)
{
}

CItemList::~CItemList()
{
    // Each end slot owns its own reference, so a single child held by both is released twice.
    // Children are not unlinked here; RemoveAll does that.
    if (m_pFirst)
        m_pFirst->Release();
    if (m_pLast)
        m_pLast->Release();
}

int STDMETHODCALLTYPE CItemList::Layout()
{
    RECT r = GetContentRect();
    int y = r.top;
    m_index.clear();
    ForEachChild([&](IHybridItem* pChild) {
        // The child starts with no height at y, and its own Layout returns the bottom, which is
        // the next child's top. With content top 10 and heights 20 and 30, the children start at
        // 10 and 30 and the result is 60.
        pChild->SetRect({r.left, y, r.right, y});
        y = pChild->Layout(true);
        m_index.push_back(pChild);
        return true;
    });
    m_indexValid = true;
    return y;
}

// Binary search for the first child whose bottom lies below y; it returns the index size if there
// is none. It relies on bottoms that never decrease along the index. With bottoms 20, 50, 50, 90
// and y 50, mid 2 moves lo to 3, mid 3 moves hi to 3, and the result is 3.
size_t CItemList::FirstBelow(int y)
{
    size_t lo = 0, hi = m_index.size();
    while (lo < hi) {
        size_t mid = (lo + hi) / 2;
        RECT rc;
        m_index[mid]->GetRect(&rc);
        if (rc.bottom <= y)
            lo = mid + 1;
        else
            hi = mid;
    }
    return lo;
}

void STDMETHODCALLTYPE CItemList::Paint(CDC* pDC, bool ownerHasNoElement)
{
    if (!pDC)
        return;
    CItemArrangement::Paint(pDC, ownerHasNoElement);
    RECT r = GetContentRect();
    RECT clip;
    ::GetClipBox(*pDC, &clip);
    COLORREF color = GetOwnerColor();
    int bottom = r.top;
    auto paintChild = [&](IHybridItem* pChild) {
        RECT rc, meet;
        pChild->GetRect(&rc);
        if (rc.bottom > bottom)
            bottom = rc.bottom;
        // Children are stacked: none further down can meet a clip box that ends above this one.
        if (rc.top >= clip.bottom && rc.bottom > rc.top)
            return false;
        if (::IntersectRect(&meet, &rc, &clip)) {
            pChild->Paint(pDC);
            if (rc.left > r.left)
                FillClipped(pDC, {r.left, rc.top, rc.left, rc.bottom}, color);
            if (rc.right < r.right)
                FillClipped(pDC, {rc.right, rc.top, r.right, rc.bottom}, color);
        }
        return true;
    };
    // The search holds only for stacked children, so another kind built on this class takes the
    // full walk even when its index is valid.
    if (m_indexValid && GetKind() == ArrangeList) {
        for (size_t i = FirstBelow(clip.top); i < m_index.size(); i++)
            if (!paintChild(m_index[i]))
                break;
    } else {
        ForEachChild(paintChild);
    }
    if (ownerHasNoElement) {
        // The loop may skip children above the clip box and stop before those below it, so the
        // last child's bottom is needed to start the filler beneath all of them.
        if (m_pLast) {
            RECT last;
            m_pLast->GetRect(&last);
            bottom = std::max(bottom, static_cast<int>(last.bottom));
        }
        if (bottom < r.bottom)
            FillClipped(pDC, {r.left, bottom, r.right, r.bottom}, color);
    }
}

bool STDMETHODCALLTYPE CItemList::InsertItem(int position, IHybridItem** ppItem, IHybridItem* pBefore)
{
    if (!ppItem)
        return false;
    m_indexValid = false;
    // MakeItem's reference goes to the caller through *ppItem; references for the end slots are
    // added separately.
    IHybridItem* pItem = MakeItem();
    if (pBefore) {
        // pBefore must already be a child of this list, which is not checked. The last slot stays
        // as it is, because pBefore still follows the new item.
        IHybridItem* pPrev = nullptr;
        if (pBefore->GetPrev(&pPrev)) {
            pPrev->SetNext(pItem);
            pItem->SetPrev(pPrev);
            pPrev->Release();
        }
        pItem->SetNext(pBefore);
        pBefore->SetPrev(pItem);
        if (IsSameObject(pBefore, m_pFirst)) {
            pItem->AddRef();
            m_pFirst->Release();
            m_pFirst = pItem;
        }
    } else if (m_pLast) {
        m_pLast->SetNext(pItem);
        pItem->SetPrev(m_pLast);
        pItem->AddRef();
        m_pLast->Release();
        m_pLast = pItem;
    } else {
        // The only child fills both end slots, and each needs a reference of its own.
        pItem->AddRef();
        pItem->AddRef();
        m_pFirst = m_pLast = pItem;
    }
    *ppItem = pItem;
    return true;
}

void STDMETHODCALLTYPE CItemList::SelectAll(bool select)
{
    ForEachChild([&](IHybridItem* pChild) {
        pChild->SetSelected(select);
        return true;
    });
}

void STDMETHODCALLTYPE CItemList::RemoveChild(IHybridItem* pItem)
{
    if (!pItem)
        return;
    m_indexValid = false;
    m_index.clear();
    // Only the end slots are corrected here; the neighbours' links are left alone. The item must
    // still have its own links when this is called, since the new end is read from them. The
    // reference from GetNext or GetPrev passes straight into the slot, so no AddRef follows.
    if (IsSameObject(pItem, m_pFirst)) {
        IHybridItem* pNext = nullptr;
        pItem->GetNext(&pNext);
        m_pFirst->Release();
        m_pFirst = pNext;
        if (!pNext && m_pLast) {
            m_pLast->Release();
            m_pLast = nullptr;
        }
    } else if (IsSameObject(pItem, m_pLast)) {
        IHybridItem* pPrev = nullptr;
        pItem->GetPrev(&pPrev);
        m_pLast->Release();
        m_pLast = pPrev;
    }
}

bool STDMETHODCALLTYPE CItemList::HitTest(POINT pt, IHybridItem** ppItem)
{
    if (!ppItem || !InsideOwner(pt))
        return false;
    bool found = false;
    if (m_indexValid && GetKind() == ArrangeList) {
        for (size_t i = FirstBelow(pt.y); i < m_index.size() && !found; i++) {
            RECT rc;
            m_index[i]->GetRect(&rc);
            // A child that starts below the point ends the search, since those after it start no
            // higher.
            if (rc.top > pt.y)
                break;
            found = m_index[i]->HitTest(pt, ppItem);
        }
        return found;
    }
    ForEachChild([&](IHybridItem* pChild) {
        found = pChild->HitTest(pt, ppItem);
        return !found;
    });
    return found;
}

void STDMETHODCALLTYPE CItemList::SelectInRect(const RECT& rcContent, int reserved)
{
    ForEachChild([&](IHybridItem* pChild) {
        pChild->SelectInRect(rcContent, reserved);
        return true;
    });
}

void STDMETHODCALLTYPE CItemList::GetSelectedItems(CInterfaceArray& items)
{
    ForEachChild([&](IHybridItem* pChild) {
        if (m_pCtrl)
            m_pCtrl->GetSelectedItems(items, pChild);
        return true;
    });
}

int STDMETHODCALLTYPE CItemList::GetHeight(int width)
{
    int b = GetOwnerBorders();
    // Adds the owner's top and bottom borders: 0x02000300 gives 3 + 2 = 5. Masking after the shift
    // removes the sign bits a large bottom width would bring in.
    int h = ((b >> 8) & 0xFF) + ((b >> 24) & 0xFF);
    ForEachChild([&](IHybridItem* pChild) {
        if (pChild->IsExpanded())
            h += pChild->GetHeight(width, false);
        return true;
    });
    return h;
}

int STDMETHODCALLTYPE CItemList::GetPreferredWidth()
{
    int w = 0;
    ForEachChild([&](IHybridItem* pChild) {
        w = std::max(w, pChild->GetPreferredWidth());
        return true;
    });
    return w + m_left + m_right;
}

void STDMETHODCALLTYPE CItemList::RemoveAll()
{
    while (m_pFirst) {
        IHybridItem* pFirst = m_pFirst;
        // The extra reference keeps the item's address from being reused before the comparison
        // below. If the removal left the same item first, the loop ends instead of running
        // forever.
        pFirst->AddRef();
        if (m_pCtrl)
            m_pCtrl->RemoveItem(pFirst);
        else
            pFirst->Remove();
        bool stuck = m_pFirst == pFirst;
        pFirst->Release();
        if (stuck)
            break;
    }
}

void STDMETHODCALLTYPE CItemList::GetChildren(CInterfaceArray& items)
{
    ForEachChild([&](IHybridItem* pChild) {
        items.Add(pChild);
        return true;
    });
}
