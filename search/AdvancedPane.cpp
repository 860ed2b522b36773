/*
 * Builds four number lists inside an expandable section and later copies their selections into a
 * search's parameters. The slots of m_pCombos tie the two halves together: OnAttach prints and
 * fills them in the order depth, results, scanners, pages, and Fill reads them in that same order.
 */
#include <windows.h>

#include "search/AdvancedPane.h"

#include "search/SearchParams.h"
#include "search/SearchText.h"
#include "uikit/ColumnSet.h"
#include "uikit/HybridCtrl.h"
#include "uikit/HybridElements.h"
#include "uikit/IHybridItem.h"

namespace {

void FillCombo(IComboElement* pCombo, const std::vector<int>& values, int selected)
{
    if (!pCombo)
        return;
    pCombo->ResetContent();
    for (int value : values) {
        // Sixteen bytes hold any 32-bit number: at most eleven characters and the terminator.
        char text[16];
        wsprintfA(text, "%d", value);
        pCombo->AddString(text);
    }
    SelectComboIntValue(pCombo, selected);
}

std::vector<int> Range(int from, int to)
{
    std::vector<int> values;
    for (int v = from; v <= to; ++v)
        values.push_back(v);
    return values;
}

}  // namespace

CAdvancedPane::CAdvancedPane() : CExpandableSection("Advanced", true, false), m_pCombos{} {}

CAdvancedPane::~CAdvancedPane()
{
    for (IComboElement*& p : m_pCombos)
        if (p) {
            p->Release();
            p = nullptr;
        }
}

void STDMETHODCALLTYPE CAdvancedPane::OnAttach(CHybridCtrl* pCtrl, IHybridItem* pItem)
{
    CExpandableSection::OnAttach(pCtrl, pItem);
    IHybridItem* pBody = GetBody();
    if (!pCtrl || !pBody)
        return;
    // A second attach would otherwise overwrite these pointers and leak the references to the
    // earlier controls.
    for (IComboElement*& p : m_pCombos)
        if (p) {
            p->Release();
            p = nullptr;
        }
    // The markup sets pSet at the first %r, and each row's %h then reads it through the same
    // address, so all four rows share the 70/30 columns.
    CColumnSet* pSet = nullptr;
    PrintMarkup(pCtrl, "H(%w%w%r)C(%p){C(%L%R){sC(%h%S){T(%t)c(%r)}sC(%h){T(%t)c(%r)}sC(%h){T(%t)c(%r)}sC(%h){T(%t)c(%r)}s}}",
                70, 30, &pSet, &pBody, 5, 5, &pSet, StylePercentColumns, "Maxi scan depth:", &m_pCombos[0], &pSet,
                "Find maximum results:", &m_pCombos[1], &pSet, "Max. scanners:", &m_pCombos[2], &pSet,
                "Max pages to scan:", &m_pCombos[3]);
    if (pSet)
        pSet->Release();
    std::vector<int> stepped = SteppedSearchValues();
    FillCombo(m_pCombos[0], Range(1, 100), 50);
    FillCombo(m_pCombos[1], stepped, 20);
    FillCombo(m_pCombos[2], Range(1, 20), 5);
    FillCombo(m_pCombos[3], stepped, 1000);
}

void CAdvancedPane::Fill(CSearchParams* pParams) const
{
    int* targets[4] = {&pParams->m_iMaxDepth, &pParams->m_iMaxResults, &pParams->m_iMaxScanners,
                       &pParams->m_iMaxPages};
    for (int i = 0; i < 4; ++i) {
        if (!m_pCombos[i])
            continue;
        int value = GetComboIntValue(m_pCombos[i]);
        // A result of zero or less leaves the limit that the parameters already had.
        if (value > 0)
            *targets[i] = value;
    }
}
