/*
 * Stores the widths and percentages that rows over this set read when they lay out and paint. A
 * real change made through SetWidth or SetPercent asks the control for a new layout; InsertColumn
 * does not.
 */
#include "uikit/ColumnSet.h"

#include "uikit/HybridCtrl.h"

// The count starts at 0, so whoever creates a set must AddRef it before handing it on.
CColumnSet::CColumnSet(CHybridCtrl* pCtrl) : m_pCtrl(pCtrl), m_refs(0) {}

HRESULT STDMETHODCALLTYPE CColumnSet::QueryInterface(REFIID riid, void** ppv)
{
    if (!ppv)
        return E_INVALIDARG;
    *ppv = nullptr;
    if (!IsEqualIID(riid, IID_IUnknown))
        return E_NOINTERFACE;
    *ppv = static_cast<IUnknown*>(this);
    AddRef();
    return S_OK;
}

ULONG STDMETHODCALLTYPE CColumnSet::AddRef() { return ::InterlockedIncrement(&m_refs); }

ULONG STDMETHODCALLTYPE CColumnSet::Release()
{
    // Kept in a local, as m_refs is gone after the delete.
    LONG n = ::InterlockedDecrement(&m_refs);
    if (n == 0)
        delete this;
    return n;
}

// A negative index appends. On an empty set, index 3 with width 10 makes four columns, 0 to 2 of
// zero width.
void CColumnSet::InsertColumn(int index, int width)
{
    CColumn column = {width, width};
    if (index >= 0 && Valid(index)) {
        m_columns.insert(m_columns.begin() + index, column);
        return;
    }
    if (index < 0)
        index = static_cast<int>(m_columns.size());
    m_columns.resize(static_cast<size_t>(index) + 1, CColumn{0, 0});
    m_columns[static_cast<size_t>(index)] = column;
}

int CColumnSet::GetCount() { return static_cast<int>(m_columns.size()); }

void CColumnSet::SetWidth(int index, int width)
{
    // CColumnRow::Layout may set widths on each pass; without this test each layout would request
    // the next.
    if (!Valid(index) || m_columns[static_cast<size_t>(index)].width == width)
        return;
    m_columns[static_cast<size_t>(index)].width = width;
    if (m_pCtrl)
        m_pCtrl->RequestLayout();
}

int CColumnSet::GetWidth(int index) { return Valid(index) ? m_columns[static_cast<size_t>(index)].width : 0; }

int CColumnSet::GetTotalWidth()
{
    int total = 0;
    for (const CColumn& c : m_columns)
        total += c.width;
    return total;
}

void CColumnSet::SetPercent(int index, int percent)
{
    if (!Valid(index) || m_columns[static_cast<size_t>(index)].percent == percent)
        return;
    m_columns[static_cast<size_t>(index)].percent = percent;
    if (m_pCtrl)
        m_pCtrl->RequestLayout();
}

int CColumnSet::GetPercent(int index) { return Valid(index) ? m_columns[static_cast<size_t>(index)].percent : 0; }
