#include "ui/CategoriesOptionsPage.h"

#include <vector>

#include "classlib/MessageBox.h"
#include "core/FolderUtils.h"
#include "core/Settings.h"
#include "resources/resource.h"
#include "ui/CategoryDlg.h"
#include "ui/FiltersOptionsPage.h"
#include "ui/OptionsDlg.h"
#include "ui/OptionsListPage.h"
#include "ui/OptionsPages.h"

namespace {
const int kButtons[] = {IDC_CONTENTLIST_ADD, IDC_CONTENTLIST_REMOVE, IDC_CONTENTLIST_EDIT, IDC_CONTENTLIST_RESET};
}  // namespace

COptionsPage* NewCategoriesOptionsPage() { return new CCategoriesOptionsPage(); }

CCategoriesOptionsPage::CCategoriesOptionsPage() : COptionsPage(IDD_CATPAGE) {}

int CCategoriesOptionsPage::GetItemCount() const
{
    return m_list.m_hWnd ? m_list.GetItemCount() : 0;
}

const CDownloadCategory* CCategoriesOptionsPage::GetItemCategory(int nIndex) const
{
    return GetListRecord<CDownloadCategory>(m_list, nIndex);
}

BOOL CCategoriesOptionsPage::OnInitDialog()
{
    BOOL result = COptionsPage::OnInitDialog();
    m_list.SubclassDlgItem(IDC_CATPAGE_LIST, this);
    InsertListColumns(m_list, IDS_CATPAGE_COL_NAME, IDS_CATPAGE_COL_EXTENSIONS);
    const int count = GetCategoryCount();
    for (int i = 0; i < count; ++i)
        AppendItem(new CDownloadCategory(GetCategory(i)));
    RECT client;
    GetClientRect(&client);
    OnSize(SIZE_RESTORED, client.right, client.bottom);
    UpdateButtons();
    return result;
}

void CCategoriesOptionsPage::OnDestroy()
{
    DeleteAllListRecords<CDownloadCategory>(m_list);
    COptionsPage::OnDestroy();
}

void CCategoriesOptionsPage::OnSize(UINT, int, int)
{
    LayoutOptionsListPage(m_hWnd, IDC_CATPAGE_LIST, kButtons, 4);
}

void CCategoriesOptionsPage::AppendItem(CDownloadCategory* pCategory)
{
    CString name = pCategory->m_csName, extensions = pCategory->m_csExtList;
    AppendListRecord(m_list, pCategory, name, extensions);
}

void CCategoriesOptionsPage::UpdateButtons()
{
    if (!m_list.m_hWnd)
        return;
    const BOOL selected = m_list.GetNextItem(-1, LVNI_SELECTED) >= 0;
    ::EnableWindow(GetDlgItem(IDC_CONTENTLIST_EDIT), selected);
    ::EnableWindow(GetDlgItem(IDC_CONTENTLIST_REMOVE), selected);
    // Categories past the last position do not load back.
    ::EnableWindow(GetDlgItem(IDC_CONTENTLIST_ADD), GetItemCount() <= kMaxCategoryNum);
}

BOOL CCategoriesOptionsPage::OnCommand(WPARAM wParam, LPARAM lParam)
{
    UpdateButtons();
    if (HIWORD(wParam) != BN_CLICKED)
        return COptionsPage::OnCommand(wParam, lParam);
    switch (LOWORD(wParam)) {
    case IDC_CONTENTLIST_ADD:
        Add();
        break;
    case IDC_CONTENTLIST_EDIT:
        Edit();
        break;
    case IDC_CONTENTLIST_REMOVE: {
        const int selected = m_list.GetNextItem(-1, LVNI_SELECTED);
        if (selected >= 0)
            Remove(selected);
        break;
    }
    case IDC_CONTENTLIST_RESET:
        Reset();
        break;
    default:
        return COptionsPage::OnCommand(wParam, lParam);
    }
    UpdateButtons();
    return TRUE;
}

BOOL CCategoriesOptionsPage::OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* pResult)
{
    const NMHDR* header = reinterpret_cast<const NMHDR*>(lParam);
    if (header->idFrom != IDC_CATPAGE_LIST)
        return COptionsPage::OnNotify(wParam, lParam, pResult);
    UpdateButtons();
    if (header->code == NM_DBLCLK) {
        Edit();
        UpdateButtons();
        *pResult = 0;
        return TRUE;
    }
    return COptionsPage::OnNotify(wParam, lParam, pResult);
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
    CDownloadCategory* category = GetListRecord<CDownloadCategory>(m_list, index);
    if (!category)
        return;
    CCategoryDlg dlg(category);
    if (dlg.DoModal() != IDOK)
        return;
    m_list.SetItemText(index, 0, category->m_csName);
    m_list.SetItemText(index, 1, category->m_csExtList);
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
        CDownloadCategory* category = GetListRecord<CDownloadCategory>(m_list, i);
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
        GetListRecord<CDownloadCategory>(m_list, i)->m_iNum = i;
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
