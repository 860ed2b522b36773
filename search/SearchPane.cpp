/*
 * Builds the search controls from one markup string and keeps their look in step with the search.
 * OnAttach fills the element pointers, each holding a reference, and resets the state so that
 * ShowState must apply it; until then SetText does nothing and GetText returns an empty string.
 * ShowState packs its two flags into one number and skips repeated calls.
 */
#include <windows.h>

#include "search/SearchPane.h"

#include "uikit/ColumnSet.h"
#include "uikit/HybridCtrl.h"
#include "uikit/HybridElements.h"
#include "uikit/IHybridItem.h"

namespace {

template <class T>
void ReleaseElement(T*& p)
{
    if (p)
        p->Release();
    p = nullptr;
}

// Acts only on a real change, which spares a repaint; a null element is accepted.
void EnableElement(IHybridElement* pElement, bool bEnable)
{
    if (pElement && pElement->IsEnabled() != bEnable) {
        pElement->Enable(bEnable);
        pElement->Invalidate();
    }
}

}  // namespace

CSearchPane::CSearchPane()
    : CExpandableSection("Search", true, false), m_pEdit(nullptr), m_pButton(nullptr), m_pClear(nullptr),
      m_pSave(nullptr), m_nState(-1)
{
}

CSearchPane::~CSearchPane()
{
    ReleaseElement(m_pEdit);
    ReleaseElement(m_pButton);
    ReleaseElement(m_pClear);
    ReleaseElement(m_pSave);
}

void STDMETHODCALLTYPE CSearchPane::OnAttach(CHybridCtrl* pCtrl, IHybridItem* pItem)
{
    CExpandableSection::OnAttach(pCtrl, pItem);
    IHybridItem* pBody = GetBody();
    if (!pCtrl || !pBody)
        return;
    // A second attach builds new elements, so references from an earlier one are dropped before
    // the markup overwrites the pointers.
    ReleaseElement(m_pEdit);
    ReleaseElement(m_pButton);
    ReleaseElement(m_pClear);
    ReleaseElement(m_pSave);
    CColumnSet* pTwo = nullptr;
    CColumnSet* pThree = nullptr;
    PrintMarkup(pCtrl,
                "H(%w%w%r)H(%w%w%w%r)C(%p){sC(%h%L%R%S){E(%r%t%S)B(%S%s%B%r%I)}sC(%L%R%h%S){T(%t%S%s%r%I)"
                "T(%t%S%s%r%I)}s}",
                85, 15, &pTwo, 33, 33, 33, &pThree, &pBody, &pTwo, 5, 5, StylePercentColumns, &m_pEdit, "",
                StyleCellCenter, StyleAlternate, 1, StartBitmap, RGB(0xC0, 0xC0, 0xC0), &m_pButton, ButtonId, 5, 5,
                &pThree, StylePercentColumns, "Clear", StyleAlternate, 1, &m_pClear, ClearLinkId, "Save", StyleAlternate,
                1, &m_pSave, SaveLinkId);
    if (pTwo)
        pTwo->Release();
    if (pThree)
        pThree->Release();
    // Forces the next call through: a leftover 0 would equal the requested state and leave the new
    // links untouched.
    m_nState = -1;
    ShowState(false, false);
}

CString CSearchPane::GetText() const
{
    return m_pEdit && m_pEdit->GetText() ? CString(m_pEdit->GetText()) : CString();
}

void CSearchPane::SetText(const char* pszText)
{
    if (m_pEdit)
        m_pEdit->SetText(pszText);
}

void CSearchPane::ShowState(bool bSearching, bool bHaveResults)
{
    // Running with results gives 1 + 2 = 3, idle with results gives 2; of the four states, only 2
    // enables the links.
    int state = (bSearching ? 1 : 0) + (bHaveResults ? 2 : 0);
    if (state == m_nState)
        return;
    m_nState = state;
    if (m_pButton) {
        m_pButton->SetBitmap(bSearching ? StopBitmap : StartBitmap, RGB(0xC0, 0xC0, 0xC0));
        m_pButton->SetText(bSearching ? "Stop Search" : "Start Search");
        m_pButton->Invalidate();
    }
    EnableElement(m_pClear, !bSearching && bHaveResults);
    EnableElement(m_pSave, !bSearching && bHaveResults);
}

bool CSearchPane::GetTextRect(RECT* pRect) const
{
    IHybridItem* pItem = nullptr;
    if (!m_pEdit || !pRect)
        return false;
    m_pEdit->GetItem(&pItem);
    if (!pItem)
        return false;
    pItem->GetRect(pRect);
    pItem->Release();
    return true;
}
