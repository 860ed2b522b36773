#include "uikit/ItemSearch.h"

#include "uikit/IHybridElement.h"
#include "uikit/IItemArrangement.h"

bool FindItemById(IHybridItem* pRoot, int id, IHybridItem** ppItem)
{
    if (!pRoot || !ppItem)
        return false;
    if (pRoot->GetId() == id) {
        pRoot->AddRef();
        *ppItem = pRoot;
        return true;
    }
    IItemArrangement* pArrangement = nullptr;
    if (!pRoot->GetArrangement(&pArrangement))
        return false;
    bool found = false;
    int count = pArrangement->GetChildCount();
    for (int i = 0; i < count && !found; i++) {
        IHybridItem* pChild = nullptr;
        if (pArrangement->GetChildAt(i, &pChild)) {
            found = FindItemById(pChild, id, ppItem);
            pChild->Release();
        }
    }
    pArrangement->Release();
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
    int index = -1;
    int count = pArrangement->GetChildCount();
    for (int i = 0; i < count && index < 0; i++) {
        IHybridItem* p = nullptr;
        if (pArrangement->GetChildAt(i, &p)) {
            if (IsSameObject(p, pChild))
                index = i;
            p->Release();
        }
    }
    pArrangement->Release();
    return index;
}

void RemoveChildren(IHybridItem* pItem)
{
    IItemArrangement* pArrangement = nullptr;
    if (pItem && pItem->GetArrangement(&pArrangement)) {
        pArrangement->RemoveAll();
        pArrangement->Release();
    }
}
