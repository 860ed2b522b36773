// CCategoriesOptionsPage: the File categories page of the options dialog. Edits copies of the download
// categories (list order = category index) and replaces the stored list only in Apply. Filters refer to
// categories by index, so every removal first goes through the Filters page (RemoveCategory).
#pragma once

#include "core/DownloadCategory.h"
#include "ui/OptionsRecordPage.h"

class CCategoriesOptionsPage : public COptionsRecordPage<CDownloadCategory>
{
public:
    CCategoriesOptionsPage();

    BOOL Apply() override;
    BOOL CanLeavePage() override;

protected:
    void FillItems() override;
    CString FirstText(const CDownloadCategory& category) const override { return category.m_csName; }
    CString SecondText(const CDownloadCategory& category) const override { return category.m_csExtList; }
    void OnButton(EButton button) override;
    void UpdateButtons() override;

private:
    void Add();
    void Edit();
    // Removes the category at the index once the Filters page agreed; FALSE when it refused.
    BOOL Remove(int nIndex);
    void Reset();
};
