/*
 * Searches an item tree by asking each item's arrangement for its children and descending into
 * them. FindElementById builds on FindItemById and trades the item found for an interface of its
 * element.
 */
#include "uikit/ItemSearch.h"

#include "uikit/IHybridElement.h"
#include "uikit/IItemArrangement.h"
#include "uikit/UnknownArray.h"

bool FindItemById(IHybridItem* pRoot, int id, IHybridItem** ppItem)
{
    if (!pRoot || !ppItem)
        return false;
    // The item itself is tested before its children, so it wins over a descendant with the same
    // id.
    if (pRoot->GetId() == id) {
        pRoot->AddRef();
        *ppItem = pRoot;
        return true;
    }
    IItemArrangement* pArrangement = nullptr;
    // An item without an arrangement is a leaf and ends the recursion.
    if (!pRoot->GetArrangement(&pArrangement))
        return false;
    // Column rows hand out their cells only as a whole.
    CUnknownArray children;
    pArrangement->GetChildren(children);
    pArrangement->Release();
    bool found = false;
    // Stops at the first match; without one, *ppItem is left untouched.
    for (int i = 0; i < children.GetSize() && !found; i++)
        found = FindItemById(children.Get<IHybridItem>(i), id, ppItem);
    return found;
}

void* FindElementById(IHybridItem* pRoot, int id, REFIID iid)
{
    IHybridItem* pItem = nullptr;
    if (!FindItemById(pRoot, id, &pItem))
        return nullptr;
    void* pTyped = nullptr;
    IHybridElement* pElement = nullptr;
    if (pItem->GetElement(&pElement)) {
        // A successful QueryInterface adds the reference the caller receives, so the element and
        // the item can both be released below.
        if (FAILED(pElement->QueryInterface(iid, &pTyped)))
            pTyped = nullptr;
        pElement->Release();
    }
    pItem->Release();
    return pTyped;
}

int ChildIndex(IHybridItem* pParent, IHybridItem* pChild)
{
    if (!pParent || !pChild)
        return -1;
    IItemArrangement* pArrangement = nullptr;
    if (!pParent->GetArrangement(&pArrangement))
        return -1;
    CUnknownArray children;
    pArrangement->GetChildren(children);
    pArrangement->Release();
    for (int i = 0; i < children.GetSize(); i++)
        if (IsSameObject(children.Get<IHybridItem>(i), pChild))
            return i;
    return -1;
}

void RemoveChildren(IHybridItem* pItem)
{
    IItemArrangement* pArrangement = nullptr;
    if (pItem && pItem->GetArrangement(&pArrangement)) {
        pArrangement->RemoveAll();
        pArrangement->Release();
    }
}
