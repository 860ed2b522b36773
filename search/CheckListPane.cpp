/*
 * Keeps a column of check boxes in step with a list that lives elsewhere. OnAttach prints an empty
 * container and the link; Rebuild then fills the container from GetEntries, which the subclasses
 * answer from the categories or the search engines. A row is known by its position alone, so
 * GetChecked returns indexes into the source list. Earlier ticks are lost on a rebuild.
 */
#include <winsock2.h>
#include <windows.h>

#include "search/CheckListPane.h"

#include "core/DownloadCategory.h"
#include "search/SearchEngineInfo.h"
#include "ui/OptionsDlg.h"
#include "uikit/HybridCtrl.h"
#include "uikit/HybridElements.h"
#include "uikit/IHybridItem.h"

CCheckListPane::CCheckListPane(const char* title, int nOptionsPage)
    : CExpandableSection(title, true, false), m_nOptionsPage(nOptionsPage), m_pRows(nullptr)
{
}

CCheckListPane::~CCheckListPane()
{
    m_checks.RemoveAll();
    m_rowItems.RemoveAll();
    if (m_pRows)
        m_pRows->Release();
}

void STDMETHODCALLTYPE CCheckListPane::OnAttach(CHybridCtrl* pCtrl, IHybridItem* pItem)
{
    CExpandableSection::OnAttach(pCtrl, pItem);
    IHybridItem* pBody = GetBody();
    if (!pCtrl || !pBody)
        return;
    m_checks.RemoveAll();
    m_rowItems.RemoveAll();
    if (m_pRows) {
        m_pRows->Release();
        m_pRows = nullptr;
    }
    PrintMarkup(pCtrl, "C(%p){C(%C%L%R){s}C(%L%R){sT(%t%S%I%s)s}}", &pBody, &m_pRows, 5, 5, 5, 5, "Configure",
                StyleAlternate, ConfigureLinkId, 1);
}

bool STDMETHODCALLTYPE CCheckListPane::OnNotify(int code, IHybridItem* pItem)
{
    if (code == NotifyLinkClicked && pItem && pItem->GetId() == ConfigureLinkId) {
        ShowOptionsDialog(m_nOptionsPage);
        return true;
    }
    return CExpandableSection::OnNotify(code, pItem);
}

void CCheckListPane::Rebuild()
{
    // Before the first attach there is no container to print into, so the list stays empty until a
    // later call.
    if (!m_pCtrl || !m_pRows)
        return;
    // Rows leave the control while m_rowItems still names them; clearing the array first would
    // lose the record of what to remove.
    for (IHybridItem* pRow : m_rowItems)
        m_pCtrl->RemoveItem(pRow);
    m_checks.RemoveAll();
    m_rowItems.RemoveAll();
    std::vector<CString> texts;
    GetEntries(texts);
    for (size_t i = 0; i < texts.size(); ++i) {
        IHybridItem* pRow = nullptr;
        ICheckElement* pCheck = nullptr;
        PrintMarkup(m_pCtrl, "C(%p){C(%C%I){x(%t%r)}}", &m_pRows, &pRow, static_cast<int>(i), texts[i].GetString(),
                    &pCheck);
        if (pCheck)
            pCheck->SetCheck(true);
        // Both arrays grow on every pass, without a test for null, so that one index means the
        // same row in each.
        m_rowItems.Add(pRow);
        m_checks.Add(pCheck);
    }
    m_pCtrl->RequestLayout();
}

std::vector<int> CCheckListPane::GetChecked() const
{
    // With three rows and the middle one cleared, the result is 0 and 2.
    std::vector<int> checked;
    for (int i = 0; i < m_checks.GetSize(); ++i)
        if (m_checks[i] && m_checks[i]->GetCheck())
            checked.push_back(i);
    return checked;
}

void CCheckListPane::SetChecked(int i, bool bChecked)
{
    if (i >= 0 && i < m_checks.GetSize() && m_checks[i]) {
        m_checks[i]->SetCheck(bChecked);
        m_checks[i]->Invalidate();
    }
}

CCategoriesPane::CCategoriesPane() : CCheckListPane("Categories", OptionsPageCategories) {}

void CCategoriesPane::GetEntries(std::vector<CString>& texts) const
{
    int count = GetCategoryCount();
    for (int i = 0; i < count; ++i)
        texts.push_back(GetCategory(i).m_csName);
}

CEnginesPane::CEnginesPane() : CCheckListPane("Engines", OptionsPageSearchEngines) {}

void CEnginesPane::GetEntries(std::vector<CString>& texts) const
{
    int count = GetSearchEngineCount();
    for (int i = 0; i < count; ++i) {
        CSearchEngineInfo* pEngine = nullptr;
        if (GetSearchEngine(i, &pEngine) && pEngine) {
            texts.push_back(pEngine->GetTitle());
            pEngine->Release();
        } else {
            // An engine that cannot be fetched still gets a row. Skipping it would shift the rows
            // after it, and their indexes would then name the wrong engines.
            texts.push_back(CString());
        }
    }
}
