/*
 * Builds a titled bar and a body below the attached item from one markup string, then opens or
 * shuts the body when the bar's button is clicked. OnAttach fills m_pBody and m_pButton, OnNotify
 * recognises the button, and SetExpanded keeps the body, the button's picture and its text in
 * step. Both pointers are counted references that the destructor releases.
 */
#include "uikit/ExpandableSection.h"

#include "uikit/ColumnSet.h"
#include "uikit/HybridCtrl.h"
#include "uikit/HybridElements.h"
#include "uikit/IHybridItem.h"

namespace
{
const UINT BitmapExpanded = 266;
const UINT BitmapCollapsed = 265;
}

CExpandableSection::CExpandableSection(const char* title, bool boldTitle, bool helpLink)
    : m_title(title ? title : ""), m_boldTitle(boldTitle), m_helpLink(helpLink), m_pBody(nullptr), m_pButton(nullptr)
{
}

CExpandableSection::~CExpandableSection()
{
    if (m_pBody)
        m_pBody->Release();
    if (m_pButton)
        m_pButton->Release();
}

void STDMETHODCALLTYPE CExpandableSection::OnAttach(CHybridCtrl* pCtrl, IHybridItem* pItem)
{
    CItemListener::OnAttach(pCtrl, pItem);
    if (!pCtrl || !pItem)
        return;
    CColumnSet* pSet = nullptr;
    IHybridItem* pSectionItem = pItem;
    // A second attach builds new items, so the references to the old ones are given up first.
    if (m_pBody) {
        m_pBody->Release();
        m_pBody = nullptr;
    }
    if (m_pButton) {
        m_pButton->Release();
        m_pButton = nullptr;
    }
    // The arguments are consumed strictly in the order of the % codes, so the two must be changed
    // together. pSet is passed twice by address: the H part fills it, and the title bar reads it
    // later in the same call.
    PrintMarkup(pCtrl,
                "H(%w%w%w%r)C(%p){C(%L%R){h(%t%S%s){C(%h%S){T(%S)T(%S%t%s%I)B(%n%B%S%I%r)}}C(%L%R%C%S%c)}s}", 99, 20,
                20, &pSet, &pSectionItem, 5, 5, m_title.GetString(), StyleAlternate | StyleSecondVariant,
                m_boldTitle ? 2 : 1, &pSet, StylePercentColumns | StyleFixedLastTwo | StyleTransparent, StyleTransparent,
                m_helpLink ? StyleAlternate | StyleSecondVariant | StyleTransparent : StyleSecondVariant | StyleTransparent,
                m_helpLink ? "?" : "", 2, HelpLinkId, 2, BitmapExpanded, 0xFFFFFF, StyleAlternate | StyleTransparent,
                ButtonId, &m_pButton, 5, 5, &m_pBody, StyleAnimated, ::GetSysColor(COLOR_WINDOW));
    if (pSet)
        pSet->Release();
    if (m_pBody)
        m_pBody->SetBorders(0x01010001);
    // Also needed for the button, which the markup gives a picture but no text.
    SetExpanded(true);
}

bool STDMETHODCALLTYPE CExpandableSection::OnNotify(int code, IHybridItem* pItem)
{
    if (code != NotifyButtonClicked || !pItem || pItem->GetId() != ButtonId || !m_pButton)
        return false;
    // Only this section's own button: a nested section's click passes by on its way up.
    IHybridItem* pButtonItem = nullptr;
    m_pButton->GetItem(&pButtonItem);
    if (pButtonItem && IsSameObject(pButtonItem, pItem))
        SetExpanded(!IsExpanded());
    if (pButtonItem)
        pButtonItem->Release();
    // The result is false even after a toggle, so the caller can't tell from it that the click was
    // used.
    return false;
}

void CExpandableSection::SetExpanded(bool expand)
{
    if (!m_pBody)
        return;
    m_pBody->Expand(expand, false);
    if (m_pButton) {
        m_pButton->SetBitmap(expand ? BitmapExpanded : BitmapCollapsed, 0xFFFFFF);
        m_pButton->SetText(expand ? "Collapse" : "Expand");
    }
}

bool CExpandableSection::IsExpanded() { return m_pBody && m_pBody->IsExpanded(); }
