/*
 * Prints two tables, a summary row for the written ranges and below it one row per active range,
 * and fills them from GetSections. Update first matches the number of rows to the number of active
 * ranges and then rewrites the numbers and bars, so existing rows are reused. Each CRow holds
 * counted references in plain pointers without a destructor, so a row must pass through ReleaseRow
 * before it is dropped.
 */
#include <winsock2.h>
#include <windows.h>

#include "ui/DownPropSectionsPP.h"

#include "resources/resource.h"
#include "ui/DownloadSectionsBar.h"
#include "uikit/ColumnSet.h"
#include "uikit/HybridElements.h"
#include "uikit/IHybridItem.h"
#include "uikit/ITextStyle.h"

namespace
{
void SetNumber(ITextElement* pText, ULONGLONG value)
{
    CString text;
    text.Format("%llu", static_cast<unsigned long long>(value));
    SetTextIfChanged(pText, text);
}

// Multiplying first keeps the fraction in integer arithmetic: 50 of 200 gives 25, where 50 / 200 *
// 100 would give 0. A size of 0 gives 0 instead of a division by zero.
ULONGLONG Percent(ULONGLONG part, ULONGLONG size) { return size ? part * 100 / size : 0; }

// A new bar with the page's reference on it.
CDownloadSectionsBar* NewBar()
{
    CDownloadSectionsBar* pBar = new CDownloadSectionsBar;
    pBar->AddRef();
    return pBar;
}

const int kFlat = StyleAlternate;
}

CDownPropSectionsPP::CDownPropSectionsPP(CDownPropDlg* pWindow)
    : CDownPropPage(IDD_DOWNPROP_SECTIONS, pWindow, IDC_DOWNPROP_SECTIONS_LIST, WS_EX_STATICEDGE, false)
{
}

CDownPropSectionsPP::~CDownPropSectionsPP()
{
    ReleaseAll();
}

BOOL CDownPropSectionsPP::OnInitDialog()
{
    CDownPropPage::OnInitDialog();
    // The bar goes into the markup as a finished object, so it must exist before the print.
    m_summary.pBar = NewBar();
    // Column sets and styles are passed by address even where a row uses them: they are made in
    // this same call, so their values are still null when the arguments are evaluated.
    PrintMarkup(&m_ctrl,
                "H(%w%w%w%w%r)H(%w%w%w%w%w%r)S(%b%r)S(%r)"
                "C{h(%t%s%S)}C(%h){h(%s%t%S)h(%s%t%S)h(%s%t%S)h(%s%t%S)}C(%h%C){T(%r)T(%r)T(%r)U(%o)}"
                "sC{h(%t%s%S)}C(%h){h(%s%t%S)h(%s%t%S)h(%s%t%S)h(%s%t%S)h(%s%t%S)}",
                20, 20, 10, 50, &m_pCols4, 10, 15, 15, 10, 50, &m_pCols5, 700, &m_pBold, &m_pPlain,
                "Already loaded (inactive)", &m_pBold, kFlat,
                &m_pCols4, &m_pPlain, "Min", kFlat, &m_pPlain, "Max", kFlat, &m_pPlain, "%", kFlat,
                &m_pPlain, "Graphic", kFlat,
                &m_pCols4, &m_summary.pItem, &m_summary.pTexts[0], &m_summary.pTexts[1], &m_summary.pTexts[2],
                static_cast<IHybridElement*>(m_summary.pBar),
                "In progress (active)", &m_pBold, kFlat,
                &m_pCols5, &m_pPlain, "N", kFlat, &m_pPlain, "From", kFlat, &m_pPlain, "To", kFlat, &m_pPlain, "%",
                kFlat, &m_pPlain, "Graphic", kFlat);
    SetColumnWidths();
    return TRUE;
}

void CDownPropSectionsPP::OnDestroy()
{
    ReleaseAll();
    CDownPropPage::OnDestroy();
}

void CDownPropSectionsPP::ReleaseRow(CRow& row)
{
    ReleaseMarkupPointer(row.pItem);
    // The summary row has three texts, so its fourth pointer stays null and is skipped.
    for (ITextElement*& pText : row.pTexts)
        ReleaseMarkupPointer(pText);
    ReleaseMarkupPointer(row.pBar);
}

void CDownPropSectionsPP::ReleaseAll()
{
    for (CRow& row : m_rows)
        ReleaseRow(row);
    m_rows.clear();
    ReleaseRow(m_summary);
    ReleaseMarkupPointer(m_pCols4);
    ReleaseMarkupPointer(m_pCols5);
    ReleaseMarkupPointer(m_pBold);
    ReleaseMarkupPointer(m_pPlain);
}

void CDownPropSectionsPP::OnCtrlSized(int cx, int cy)
{
    SetColumnWidths();
}

void CDownPropSectionsPP::SetColumnWidths()
{
    if (!m_pCols4 || !m_pCols5 || !m_ctrl.m_hWnd)
        return;
    RECT view;
    m_ctrl.GetViewRect(&view);
    int width = view.right - view.left;
    if (width <= 0)
        return;
    // The last column takes what rounding leaves over: for a width of 333, the four-column set
    // gets 66, 66 and 33, and the last column 168, so the table fills the view exactly.
    auto apply = [width](CColumnSet* pSet, const int* percents, int count) {
        int used = 0;
        for (int i = 0; i < count - 1; ++i) {
            int w = width * percents[i] / 100;
            pSet->SetWidth(i, w);
            used += w;
        }
        pSet->SetWidth(count - 1, width > used ? width - used : 0);
    };
    static const int four[] = {20, 20, 10, 50};
    static const int five[] = {10, 15, 15, 10, 50};
    apply(m_pCols4, four, 4);
    apply(m_pCols5, five, 5);
    m_ctrl.RequestLayout();
}

void CDownPropSectionsPP::Update(IDownloadItem* pItem)
{
    if (!m_hWnd || !pItem)
        return;
    CByteRangeArray written, active;
    pItem->GetSections(written, active);
    ULONGLONG size = pItem->GetSize();

    // Rows go from the end, because row i shows active range i and not a particular connection.
    // RemoveItem needs the item, so it comes before the release.
    while (static_cast<int>(m_rows.size()) > active.GetSize()) {
        CRow& row = m_rows.back();
        if (row.pItem)
            m_ctrl.RemoveItem(row.pItem);
        ReleaseRow(row);
        m_rows.pop_back();
    }
    while (static_cast<int>(m_rows.size()) < active.GetSize()) {
        CRow row;
        row.pBar = NewBar();
        PrintMarkup(&m_ctrl, "C(%h%C){T(%r)T(%r)T(%r)T(%r)U(%o)}", &m_pCols5, &row.pItem, &row.pTexts[0],
                    &row.pTexts[1], &row.pTexts[2], &row.pTexts[3], static_cast<IHybridElement*>(row.pBar));
        // The copy in the vector takes over the references; the local row releases nothing when it
        // goes out of scope.
        m_rows.push_back(row);
    }

    // Ranges of 50 bytes at 100 and 100 bytes at 300 give 100 and 399; the gap between them shows
    // only in the bar. With nothing written both numbers are 0.
    ULONGLONG low = 0, high = 0;
    bool any = false;
    for (const CByteRange& range : written) {
        // An empty range has no last byte: End() - 1 would lie before its start.
        if (range.m_dwSize == 0)
            continue;
        if (!any || range.m_dwStart < low)
            low = range.m_dwStart;
        if (!any || range.End() - 1 > high)
            high = range.End() - 1;
        any = true;
    }
    SetNumber(m_summary.pTexts[0], low);
    SetNumber(m_summary.pTexts[1], high);
    SetNumber(m_summary.pTexts[2], Percent(pItem->GetBytesDone(), size));
    // The zero length leaves out the single span, so this bar shows the download's own ranges; the
    // rows below pass no download and show just their span.
    if (m_summary.pBar)
        m_summary.pBar->SetRange(pItem, 0, 0, size);

    for (int i = 0; i < active.GetSize(); ++i) {
        const CByteRange& range = active[i];
        CRow& row = m_rows[static_cast<size_t>(i)];
        SetNumber(row.pTexts[0], static_cast<ULONGLONG>(i) + 1);
        SetNumber(row.pTexts[1], range.m_dwStart);
        // The last byte is inclusive: 500 bytes from 1000 end at 1499. An empty range shows its
        // start twice.
        SetNumber(row.pTexts[2], range.m_dwSize ? range.End() - 1 : range.m_dwStart);
        // This is the range's share of the whole file, not its progress: 500 bytes of 2000 give
        // 25.
        SetNumber(row.pTexts[3], Percent(range.m_dwSize, size));
        if (row.pBar)
            row.pBar->SetRange(nullptr, range.m_dwStart, range.m_dwSize, size);
    }
}
