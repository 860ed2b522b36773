// CColumnRow: one cell per column of a shared column set, so that rows printed over the same set line up.
// Cells are indexed by column; a row holds at most as many cells as the set has columns (others are
// refused).
#pragma once

#include <vector>

#include "uikit/ItemArrangement.h"

class CColumnRow : public CItemArrangement
{
public:
    CColumnRow(CHybridCtrl* pCtrl, IHybridItem* pOwner, CColumnSet* pSet);

    int STDMETHODCALLTYPE GetKind() override { return ArrangeColumnRow; }
    int STDMETHODCALLTYPE Layout() override;
    void STDMETHODCALLTYPE Paint(CDC* pDC, bool ownerHasNoElement) override;
    bool STDMETHODCALLTYPE InsertItem(int position, IHybridItem** ppItem, IHybridItem* pBefore) override;
    void STDMETHODCALLTYPE SelectAll(bool select) override;
    void STDMETHODCALLTYPE RemoveChild(IHybridItem* pItem) override;
    bool STDMETHODCALLTYPE HitTest(POINT pt, IHybridItem** ppItem) override;
    void STDMETHODCALLTYPE SelectInRect(const RECT& rcContent, int reserved) override;
    void STDMETHODCALLTYPE GetSelectedItems(CInterfaceArray& items) override;
    int STDMETHODCALLTYPE GetHeight(int width) override;
    bool STDMETHODCALLTYPE GetColumnSet(CColumnSet** ppSet) override;
    int STDMETHODCALLTYPE GetChildCount() override { return static_cast<int>(m_cells.size()); }
    bool STDMETHODCALLTYPE GetChildAt(int index, IHybridItem** ppItem) override;
    void STDMETHODCALLTYPE RemoveAll() override;
    void STDMETHODCALLTYPE GetChildren(CInterfaceArray& items) override;

protected:
    ~CColumnRow() override;

private:
    void ApplyPercentages(int avail);
    // The width of cell i at the row's left x, after the borders are taken off.
    int CellWidth(int i, int x, const RECT& r, int borders);

    CColumnSet* m_pSet;
    std::vector<IHybridItem*> m_cells;
};
