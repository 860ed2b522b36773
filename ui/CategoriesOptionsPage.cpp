#include "ui/CategoriesOptionsPage.h"

#include <vector>

#include "classlib/MessageBox.h"
#include "core/FolderUtils.h"
#include "core/Settings.h"
#include "resources/resource.h"
#include "ui/CategoryDlg.h"
#include "ui/FiltersOptionsPage.h"
#include "ui/OptionsDlg.h"
#include "ui/OptionsPages.h"

namespace {
const int kButtons[] = {IDC_CONTENTLIST_ADD, IDC_CONTENTLIST_REMOVE, IDC_CONTENTLIST_EDIT, IDC_CONTENTLIST_RESET};
}  // namespace

COptionsPage* NewCategoriesOptionsPage() { return new CCategoriesOptionsPage(); }

CCategoriesOptionsPage::CCategoriesOptionsPage()
    : COptionsRecordPage<CDownloadCategory>(IDD_CATPAGE, IDC_CATPAGE_LIST, kButtons, 4, IDS_CATPAGE_COL_NAME,
                                            IDS_CATPAGE_COL_EXTENSIONS, LVNI_SELECTED)
{
}

void CCategoriesOptionsPage::FillItems()
{
    const int count = GetCategoryCount();
    for (int i = 0; i < count; ++i)
        AppendItem(new CDownloadCategory(GetCategory(i)));
}

void CCategoriesOptionsPage::UpdateButtons()
{
    COptionsRecordPage<CDownloadCategory>::UpdateButtons();
    // Categories past the last position do not load back.
    ::EnableWindow(GetDlgItem(IDC_CONTENTLIST_ADD), GetItemCount() <= kMaxCategoryNum);
}

void CCategoriesOptionsPage::OnButton(EButton button)
{
    switch (button) {
    case ButtonAdd:
        Add();
        break;
    case ButtonEdit:
        Edit();
        break;
    case ButtonRemove:
        if (CurrentItem() >= 0)
            Remove(CurrentItem());
        break;
    case ButtonReset:
        Reset();
        break;
    }
}

void CCategoriesOptionsPage::Add()
{
    if (GetItemCount() > kMaxCategoryNum)
        return;
    CCategoryDlg dlg;
    if (dlg.DoModal() != IDOK)
        return;
    if (CDownloadCategory* created = dlg.TakeCategory()) {
        AppendItem(created);
        SetModified(TRUE);
    }
}

void CCategoriesOptionsPage::Edit()
{
    const int index = m_list.GetNextItem(-1, LVNI_FOCUSED);
    CDownloadCategory* category = ItemRecord(index);
    if (!category)
        return;
    CCategoryDlg dlg(category);
    if (dlg.DoModal() != IDOK)
        return;
    RefreshItem(index);
    SetModified(TRUE);
}

BOOL CCategoriesOptionsPage::Remove(int nIndex)
{
    auto* filters = dynamic_cast<CFiltersOptionsPage*>(GetOptionsPage(OptionsPageFilters));
    if (filters && !filters->RemoveCategory(nIndex))
        return FALSE;
    DeleteListRecord<CDownloadCategory>(m_list, nIndex);
    const int count = GetItemCount();
    SelectListItem(m_list, nIndex < count ? nIndex : count - 1);
    SetModified(TRUE);
    return TRUE;
}

void CCategoriesOptionsPage::Reset()
{
    auto* filters = dynamic_cast<CFiltersOptionsPage*>(GetOptionsPage(OptionsPageFilters));
    if (filters)
        filters->SetAskBeforeRemoving(FALSE);
    int removed = 0;
    while (GetItemCount() > 0 && Remove(0))
        ++removed;
    if (filters)
        filters->SetAskBeforeRemoving(TRUE);
    const CString base = GetDefDownloadFolder();
    for (int i = 0; i < GetDefaultCategoryCount(); ++i)
        AppendItem(new CDownloadCategory(MakeDefaultCategory(i, base)));
    if (removed > 0)
        AfxMessageBox(IDS_CATPAGE_RESET_NOTICE, MB_OK | MB_ICONINFORMATION);
    SetModified(TRUE);
}

BOOL CCategoriesOptionsPage::Apply()
{
    const int count = GetItemCount();
    std::vector<CDownloadCategory> categories;
    for (int i = 0; i < count; ++i) {
        CDownloadCategory* category = ItemRecord(i);
        if (!FolderExists(category->m_csFolder))
            ::CreateDirectoryA(category->m_csFolder, nullptr);
        if (!FolderExists(category->m_csFolder)) {
            CString format, text;
            format.LoadString(IDS_SETUP_CANNOT_CREATE);
            text.Format(format, category->m_csFolder.GetString());
            AfxMessageBox(text, MB_OK | MB_ICONEXCLAMATION);
            return FALSE;
        }
        categories.push_back(*category);
    }
    if (!SetCategories(categories))
        return FALSE;
    for (int i = 0; i < count; ++i)
        ItemRecord(i)->m_iNum = i;
    NotifySettingsChanged(2);
    return TRUE;
}

BOOL CCategoriesOptionsPage::CanLeavePage()
{
    if (!IsModified())
        return TRUE;
    if (AfxMessageBox(IDS_CATPAGE_SAVE_CHANGES, MB_YESNO | MB_ICONQUESTION) != IDYES)
        return FALSE;
    if (auto* dlg = dynamic_cast<COptionsDlg*>(m_pParentWnd))
        dlg->ApplyPage(OptionsPageCategories);
    return TRUE;
}
