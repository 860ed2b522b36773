// CFiltersOptionsPage: the Filters page of the options dialog. Edits copies of the view filters in a list
// the user reorders by dragging, and replaces the stored list (in list order) only in Apply. At least one
// filter always remains.
#pragma once

#include "core/ViewFilter.h"
#include "ui/FilterListBox.h"
#include "ui/OptionsPage.h"

class CFiltersOptionsPage : public COptionsPage
{
public:
    CFiltersOptionsPage();

    BOOL Apply() override;

    // Called before the File categories page removes category nIndex: asks (while the ask flag is set)
    // when a filter holds it, then drops the index from every filter and removes the filters left without
    // categories. FALSE when the user refused; the page is then unchanged.
    BOOL RemoveCategory(int nIndex);
    // The question before removing linked filters; TRUE except while the categories are reset.
    void SetAskBeforeRemoving(BOOL bAsk) { m_bAsk = bAsk; }

    int GetItemCount() const { return m_list.GetCount(); }
    // The page's copy of the filter at the index, or null.
    const CViewFilter* GetItemFilter(int nIndex) const;

    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

protected:
    BOOL OnInitDialog() override;
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
    void OnSize(UINT nType, int cx, int cy) override;
    void OnDestroy() override;

private:
    CViewFilter* ItemFilter(int nIndex) const;
    // Drops every item and its copy, then one item per filter of the list with a new copy.
    void Fill(const CViewFilterArray& filters);
    void DeleteAllItems();
    int AppendItem(CViewFilter* pFilter);
    // Removes the item and its copy; the same index (or the previous one) becomes caret and selection.
    void DeleteItem(int nIndex);
    void SelectItem(int nIndex);
    void Add();
    void Edit();
    void Remove();
    void Reset();

    CFilterListBox m_list;
    BOOL m_bAsk = TRUE;
};
