// CItemList: the vertical list: children stacked at full width, chained through their next and previous
// links. The control's root and every container use it.
#pragma once

#include <vector>

#include "uikit/ItemArrangement.h"

class CItemList : public CItemArrangement
{
public:
    CItemList(CHybridCtrl* pCtrl, IHybridItem* pOwner);

    int STDMETHODCALLTYPE GetKind() override { return ArrangeList; }
    int STDMETHODCALLTYPE Layout() override;
    void STDMETHODCALLTYPE Paint(CDC* pDC, bool ownerHasNoElement) override;
    bool STDMETHODCALLTYPE InsertItem(int position, IHybridItem** ppItem, IHybridItem* pBefore) override;
    void STDMETHODCALLTYPE SelectAll(bool select) override;
    void STDMETHODCALLTYPE RemoveChild(IHybridItem* pItem) override;
    bool STDMETHODCALLTYPE HitTest(POINT pt, IHybridItem** ppItem) override;
    void STDMETHODCALLTYPE SelectInRect(const RECT& rcContent, int reserved) override;
    void STDMETHODCALLTYPE GetSelectedItems(CInterfaceArray& items) override;
    int STDMETHODCALLTYPE GetHeight(int width) override;
    int STDMETHODCALLTYPE GetPreferredWidth() override;
    void STDMETHODCALLTYPE RemoveAll() override;
    void STDMETHODCALLTYPE GetChildren(CInterfaceArray& items) override;

protected:
    ~CItemList() override;
    // Calls f on each child in order (f may not unlink children).
    template <class F>
    void ForEachChild(F f);

    IHybridItem* m_pFirst;
    IHybridItem* m_pLast;

private:
    // The children in order as of the last layout (not counted; dropped by every insertion and removal),
    // so that painting and hit tests of a long list start at the first child that matters.
    std::vector<IHybridItem*> m_index;
    bool m_indexValid = false;
    // The index of the first child whose bottom lies below y (children are stacked).
    size_t FirstBelow(int y);
};

template <class F>
void CItemList::ForEachChild(F f)
{
    IHybridItem* pItem = m_pFirst;
    if (pItem)
        pItem->AddRef();
    while (pItem) {
        bool more = f(pItem);
        IHybridItem* pNext = nullptr;
        if (more)
            pItem->GetNext(&pNext);
        pItem->Release();
        pItem = pNext;
    }
}
