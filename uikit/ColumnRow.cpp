/*
 * Arranges one row of cells whose widths come from a column set shared with other rows. m_cells is
 * indexed by column and holds one reference per cell; a null slot is an empty column. Layout
 * measures the cells, finds the row's height and places them, and Paint walks the same widths
 * again to fill what the cells leave open. Percentage widths are written back into the shared set,
 * so laying out one row affects the others over it. Calls into cells or the control may come back
 * through RemoveChild, so removal clears slots with care.
 */
#include "uikit/ColumnRow.h"

#include <algorithm>

#include "classlib/Gdi.h"
#include "classlib/InterfaceArray.h"
#include "uikit/ColumnSet.h"
#include "uikit/HybridCtrl.h"
#include "uikit/IHybridItem.h"

CColumnRow::CColumnRow(CHybridCtrl* pCtrl, IHybridItem* pOwner, CColumnSet* pSet)
    : CItemArrangement(pCtrl, pOwner), m_pSet(pSet)
{
    if (m_pSet)
        m_pSet->AddRef();
}

CColumnRow::~CColumnRow()
{
    for (IHybridItem* pCell : m_cells)
        if (pCell)
            pCell->Release();
    if (m_pSet)
        m_pSet->Release();
}

// Needs a set with at least one column and an owner. Fixed columns keep their pixels and the rest
// share what is left: with 300 available, a fixed last column of 60 and two columns of 50 percent,
// those two get 120 each. The styles are tested in order and the first match wins.
void CColumnRow::ApplyPercentages(int avail)
{
    int n = m_pSet->GetCount();
    int style = m_pOwner->GetStyle();
    int first = 0, last = n - 1;
    if (style & StyleFixedLast) {
        avail -= m_pSet->GetWidth(n - 1);
        last = n - 2;
    } else if ((style & StyleFixedLastTwo) && n > 2) {
        avail -= m_pSet->GetWidth(n - 1) + m_pSet->GetWidth(n - 2);
        last = n - 3;
    } else if (style & StyleFixedFirst) {
        avail -= m_pSet->GetWidth(0);
        first = 1;
    } else if (style & StyleFixedFirstLast) {
        avail -= m_pSet->GetWidth(0) + m_pSet->GetWidth(n - 1);
        first = 1;
        last = n - 2;
    }
    // Division rounds down, so three columns of 33 percent in 200 get 66 each and leave 2 pixels
    // over. SetWidth ignores an unchanged width, so a repeated layout does not request another
    // one.
    for (int i = first; i <= last; i++)
        m_pSet->SetWidth(i, m_pSet->GetPercent(i) * avail / 100);
}

// The borders are packed one per byte: left, top, right, bottom from the lowest. The first cell
// gives up the left border; the last cell gives up the right one if it reaches the content edge.
// With the edge at 200 and a right border of 2, a last cell at 100 of width 100 becomes 98, while
// one of width 60 stays 60.
int CColumnRow::CellWidth(int i, int x, const RECT& r, int borders)
{
    int w = m_pSet->GetWidth(i);
    if (borders) {
        if (i == 0)
            w -= borders & 0xFF;
        if (i == static_cast<int>(m_cells.size()) - 1 && x + w >= r.right)
            w -= (borders >> 16) & 0xFF;
    }
    return w;
}

// Returns the y just below the row, bottom border included, or the content top when there is no
// set or owner.
int STDMETHODCALLTYPE CColumnRow::Layout()
{
    RECT r = GetContentRect();
    int b = GetOwnerBorders();
    if (!m_pSet || !m_pOwner)
        return r.top;
    int n = m_pSet->GetCount();
    // Must come before the widths are read below.
    if ((m_pOwner->GetStyle() & StylePercentColumns) && n > 0)
        ApplyPercentages(r.right - r.left);
    int top = r.top + ((b >> 8) & 0xFF);
    int rowBottom = top;
    int count = std::min(static_cast<int>(m_cells.size()), n);
    std::vector<int> xs(count), ws(count), hs(count);
    int x = r.left;
    // First pass: the tallest cell sets the row's bottom, which has to be known before a cell can
    // be aligned to it.
    for (int i = 0; i < count; i++) {
        int w = CellWidth(i, x, r, b);
        xs[i] = x;
        ws[i] = w;
        hs[i] = 0;
        if (m_cells[i]) {
            hs[i] = m_cells[i]->GetHeight(w, false);
            rowBottom = std::max(rowBottom, top + hs[i]);
        }
        x += w;
    }
    for (int i = 0; i < count; i++) {
        IHybridItem* pCell = m_cells[i];
        if (!pCell)
            continue;
        int style = pCell->GetStyle();
        int h = hs[i];
        RECT rc = {xs[i], top, xs[i] + ws[i], rowBottom};
        // A stretched cell keeps the full row height, as does one with none of these styles.
        if (style & StyleCellStretch) {
        } else if (style & StyleCellTop) {
            rc.bottom = top + h;
        } else if (style & StyleCellBottom) {
            rc.top = rowBottom - h;
        } else if (style & StyleCellCenter) {
            // With top 10, row bottom 40 and height 20, the cell runs from 15 to 35.
            rc.top = top + (rowBottom - h - top) / 2;
            rc.bottom = rc.top + h;
        }
        pCell->SetRect(rc);
        pCell->Layout(false);
    }
    return rowBottom + ((b >> 24) & 0xFF);
}

void STDMETHODCALLTYPE CColumnRow::Paint(CDC* pDC, bool ownerHasNoElement)
{
    if (!pDC || !m_pOwner)
        return;
    CItemArrangement::Paint(pDC, ownerHasNoElement);
    RECT r = GetContentRect();
    COLORREF k = GetGapColor();
    int n = m_pSet ? std::min(static_cast<int>(m_cells.size()), m_pSet->GetCount()) : 0;
    int b = GetOwnerBorders();
    int x = r.left;
    for (int i = 0; i < n; i++) {
        // Must be the width Layout used, or the filled strips would not line up with the cells.
        int w = CellWidth(i, x, r, b);
        IHybridItem* pCell = m_cells[i];
        if (pCell) {
            pCell->Paint(pDC);
            // Fills the strips above and below a cell that is lower than the row. A transparent
            // cell is left out, so what lies behind it stays visible.
            if (ownerHasNoElement && !(pCell->GetStyle() & StyleTransparent)) {
                RECT rc;
                pCell->GetRect(&rc);
                if (rc.top > r.top)
                    FillClipped(pDC, {x, r.top, x + w, rc.top}, k);
                if (rc.bottom < r.bottom)
                    FillClipped(pDC, {x, rc.bottom, x + w, r.bottom}, k);
            }
        } else if (ownerHasNoElement) {
            FillClipped(pDC, {x, r.top, x + w, r.bottom}, k);
        }
        x += w;
    }
    // The part to the right of the last column, such as the pixels lost to rounding.
    if (ownerHasNoElement && !(m_pOwner->GetStyle() & StyleTransparent) && x < r.right)
        FillClipped(pDC, {x, r.top, r.right, r.bottom}, k);
}

// The position is a column number, and pBefore is not used. Skipped columns become null slots. The
// returned pointer carries no reference for the caller, unlike that of GetChildAt.
bool STDMETHODCALLTYPE CColumnRow::InsertItem(int position, IHybridItem** ppItem, IHybridItem* pBefore)
{
    if (!ppItem || position < 0 || !m_pSet || position >= m_pSet->GetCount())
        return false;
    if (position >= static_cast<int>(m_cells.size()))
        m_cells.resize(position + 1, nullptr);
    if (IHybridItem* pOld = m_cells[position]) {
        // The replaced cell is unlinked from the control, so nothing keeps it (or routes input to it).
        m_cells[position] = nullptr;
        if (m_pCtrl)
            m_pCtrl->RemoveItem(pOld);
        pOld->Release();
    }
    IHybridItem* pItem = MakeItem();
    pItem->AddRef();
    m_cells[position] = pItem;
    *ppItem = pItem;
    return true;
}

void STDMETHODCALLTYPE CColumnRow::SelectAll(bool select)
{
    for (size_t i = 0; i < m_cells.size(); i++)
        if (m_cells[i])
            m_cells[i]->SetSelected(select);
}

// The slot is emptied, not erased; erasing it would shift the later cells into the wrong columns.
void STDMETHODCALLTYPE CColumnRow::RemoveChild(IHybridItem* pItem)
{
    for (IHybridItem*& pCell : m_cells)
        if (pCell && IsSameObject(pCell, pItem)) {
            IHybridItem* pOld = pCell;
            pCell = nullptr;
            pOld->Release();
            return;
        }
}

bool STDMETHODCALLTYPE CColumnRow::HitTest(POINT pt, IHybridItem** ppItem)
{
    if (!ppItem || !InsideOwner(pt))
        return false;
    for (IHybridItem* pCell : m_cells)
        if (pCell && pCell->HitTest(pt, ppItem))
            return true;
    return false;
}

void STDMETHODCALLTYPE CColumnRow::SelectInRect(const RECT& rcContent, int reserved)
{
    for (size_t i = 0; i < m_cells.size(); i++)
        if (m_cells[i])
            m_cells[i]->SelectInRect(rcContent, reserved);
}

// The control does the collecting for each cell, so a row without a control adds nothing.
void STDMETHODCALLTYPE CColumnRow::GetSelectedItems(CInterfaceArray& items)
{
    for (size_t i = 0; i < m_cells.size(); i++)
        if (m_cells[i] && m_pCtrl)
            m_pCtrl->GetSelectedItems(items, m_cells[i]);
}

// Gives the height of the tallest cell, without the owner's borders. The widths come from the set,
// not from the argument.
int STDMETHODCALLTYPE CColumnRow::GetHeight(int width)
{
    int h = 0;
    if (!m_pSet)
        return 0;
    int n = std::min(static_cast<int>(m_cells.size()), m_pSet->GetCount());
    for (int i = 0; i < n; i++)
        if (m_cells[i])
            h = std::max(h, m_cells[i]->GetHeight(m_pSet->GetWidth(i), false));
    return h;
}

bool STDMETHODCALLTYPE CColumnRow::GetColumnSet(CColumnSet** ppSet)
{
    if (!ppSet || !m_pSet)
        return false;
    *ppSet = m_pSet;
    m_pSet->AddRef();
    return true;
}

// Also false for an empty column, so a walk up to GetChildCount must go on after a false.
bool STDMETHODCALLTYPE CColumnRow::GetChildAt(int index, IHybridItem** ppItem)
{
    if (!ppItem || index < 0 || index >= static_cast<int>(m_cells.size()) || !m_cells[index])
        return false;
    *ppItem = m_cells[index];
    m_cells[index]->AddRef();
    return true;
}

void STDMETHODCALLTYPE CColumnRow::RemoveAll()
{
    for (size_t i = 0; i < m_cells.size(); i++) {
        IHybridItem* pCell = m_cells[i];
        if (!pCell)
            continue;
        // Keeps the cell alive for the test below, even if the removal drops the row's reference.
        pCell->AddRef();
        if (m_pCtrl)
            m_pCtrl->RemoveItem(pCell);
        else
            pCell->Remove();
        // If the removal came back through RemoveChild, the slot is already empty and its
        // reference gone; otherwise both are dealt with here.
        if (i < m_cells.size() && m_cells[i] == pCell) {
            m_cells[i] = nullptr;
            pCell->Release();
        }
        pCell->Release();
    }
    m_cells.clear();
}

// Empty columns are left out, so an index in the array is not a column number.
void STDMETHODCALLTYPE CColumnRow::GetChildren(CInterfaceArray& items)
{
    for (IHybridItem* pCell : m_cells)
        if (pCell)
            items.Add(pCell);
}
