// CCategoriesOptionsPage: the File categories page of the options dialog. Edits copies of the download
// categories (list order = category index) and replaces the stored list only in Apply. Filters refer to
// categories by index, so every removal first goes through the Filters page (RemoveCategory).
#pragma once

#include "classlib/ListCtrl.h"
#include "core/DownloadCategory.h"
#include "ui/OptionsPage.h"

class CCategoriesOptionsPage : public COptionsPage
{
public:
    CCategoriesOptionsPage();

    BOOL Apply() override;
    BOOL CanLeavePage() override;

    // The page's current list, applied or not (the Filter Properties dialog offers it).
    int GetItemCount() const;
    const CDownloadCategory* GetItemCategory(int nIndex) const;

protected:
    BOOL OnInitDialog() override;
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
    BOOL OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* pResult) override;
    void OnSize(UINT nType, int cx, int cy) override;
    void OnDestroy() override;

private:
    void UpdateButtons();
    void AppendItem(CDownloadCategory* pCategory);
    void Add();
    void Edit();
    // Removes the category at the index once the Filters page agreed; FALSE when it refused.
    BOOL Remove(int nIndex);
    void Reset();

    CListCtrl m_list;
};
