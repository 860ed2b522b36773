/*
 * Shows the view filters in a list box whose item data are pointers to the page's own copies, so
 * each item owns one filter. Fill makes the copies from the stored filters or the defaults; Add,
 * Edit, Remove and Reset change them and mark the page modified, and Apply sends them to the
 * settings in list order. An item that goes for good must have its copy deleted first, since the
 * list box knows nothing of ownership. Edit and Remove act on the caret item, not the selection.
 */
#include "ui/FiltersOptionsPage.h"

#include "classlib/MessageBox.h"
#include "core/SettingsStore.h"
#include "resources/resource.h"
#include "ui/FilterDlg.h"
#include "ui/OptionsListPage.h"
#include "ui/OptionsPages.h"

namespace {
const int kButtons[] = {IDC_CONTENTLIST_ADD, IDC_CONTENTLIST_REMOVE, IDC_CONTENTLIST_EDIT, IDC_CONTENTLIST_RESET};
}  // namespace

COptionsPage* NewFiltersOptionsPage() { return new CFiltersOptionsPage(); }

CFiltersOptionsPage::CFiltersOptionsPage() : COptionsPage(IDD_FILTERPAGE) {}

CViewFilter* CFiltersOptionsPage::ItemFilter(int nIndex) const
{
    if (nIndex < 0 || nIndex >= m_list.GetCount())
        return nullptr;
    return reinterpret_cast<CViewFilter*>(m_list.SendMessage(LB_GETITEMDATA, nIndex));
}

const CViewFilter* CFiltersOptionsPage::GetItemFilter(int nIndex) const { return ItemFilter(nIndex); }

BOOL CFiltersOptionsPage::OnInitDialog()
{
    BOOL result = COptionsPage::OnInitDialog();
    // The list must be attached before Fill, which works through m_list.
    m_list.SubclassDlgItem(IDC_FILTERPAGE_LIST, this);
    CViewFilterArray stored;
    CopyFilters(stored);
    Fill(stored);
    RECT client;
    GetClientRect(&client);
    OnSize(SIZE_RESTORED, client.right, client.bottom);
    return result;
}

void CFiltersOptionsPage::OnDestroy()
{
    // The list box still exists here, so the pointers in its items can still be read.
    DeleteAllItems();
    COptionsPage::OnDestroy();
}

void CFiltersOptionsPage::OnSize(UINT, int, int)
{
    LayoutOptionsListPage(m_hWnd, IDC_FILTERPAGE_LIST, kButtons, 4);
}

LRESULT CFiltersOptionsPage::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == MsgFilterListReordered) {
        OnValueChanged();
        return 0;
    }
    return COptionsPage::WindowProc(message, wParam, lParam);
}

// Takes ownership of the filter: it is deleted when the list box refuses the item, and -1 is
// returned.
int CFiltersOptionsPage::AppendItem(CViewFilter* pFilter)
{
    const int index = static_cast<int>(m_list.SendMessage(LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(
                                                              pFilter->m_csName.GetString())));
    if (index < 0) {
        delete pFilter;
        return -1;
    }
    m_list.SendMessage(LB_SETITEMDATA, index, reinterpret_cast<LPARAM>(pFilter));
    return index;
}

void CFiltersOptionsPage::DeleteAllItems()
{
    for (int i = 0; i < m_list.GetCount(); ++i)
        delete ItemFilter(i);
    m_list.SendMessage(LB_RESETCONTENT);
}

void CFiltersOptionsPage::SelectItem(int nIndex)
{
    if (nIndex < 0)
        return;
    m_list.SendMessage(LB_SETCURSEL, nIndex);
    // The caret is set as well because Edit and Remove read it.
    m_list.SendMessage(LB_SETCARETINDEX, nIndex, FALSE);
}

void CFiltersOptionsPage::DeleteItem(int nIndex)
{
    delete ItemFilter(nIndex);
    m_list.SendMessage(LB_DELETESTRING, nIndex);
    const int count = m_list.GetCount();
    // Of three items, removing index 2 leaves two and selects 1; removing the last remaining one
    // gives -1, which SelectItem ignores.
    SelectItem(nIndex < count ? nIndex : count - 1);
}

void CFiltersOptionsPage::Fill(const CViewFilterArray& filters)
{
    DeleteAllItems();
    for (int i = 0; i < filters.GetSize(); ++i) {
        CViewFilter* copy = new CViewFilter();
        copy->Copy(*filters[i]);
        // Set apart from Copy so that the new filter keeps the number of its source.
        copy->m_iNum = filters[i]->m_iNum;
        AppendItem(copy);
    }
    if (m_list.GetCount() > 0)
        SelectItem(0);
}

BOOL CFiltersOptionsPage::OnCommand(WPARAM wParam, LPARAM lParam)
{
    const UINT id = LOWORD(wParam), code = HIWORD(wParam);
    if (id == IDC_FILTERPAGE_LIST && code == LBN_DBLCLK) {
        Edit();
        return TRUE;
    }
    if (code != BN_CLICKED)
        return COptionsPage::OnCommand(wParam, lParam);
    switch (id) {
    case IDC_CONTENTLIST_ADD:
        Add();
        return TRUE;
    case IDC_CONTENTLIST_EDIT:
        Edit();
        return TRUE;
    case IDC_CONTENTLIST_REMOVE:
        Remove();
        return TRUE;
    case IDC_CONTENTLIST_RESET:
        Reset();
        return TRUE;
    default:
        return COptionsPage::OnCommand(wParam, lParam);
    }
}

void CFiltersOptionsPage::Add()
{
    CFilterDlg dlg(nullptr, this);
    if (dlg.DoModal() != IDOK)
        return;
    if (CViewFilter* created = dlg.TakeFilter()) {
        AppendItem(created);
        LayoutOptionsListPage(m_hWnd, IDC_FILTERPAGE_LIST, kButtons, 4);
        SetModified(TRUE);
    }
}

void CFiltersOptionsPage::Edit()
{
    const int index = static_cast<int>(m_list.SendMessage(LB_GETCARETINDEX));
    CViewFilter* filter = ItemFilter(index);
    if (!filter)
        return;
    // The dialog changes the type in the filter itself even before OK, so Cancel needs this copy
    // to go back to.
    CViewFilter backup;
    backup.Copy(*filter);
    CFilterDlg dlg(filter, this);
    if (dlg.DoModal() != IDOK) {
        filter->Copy(backup);
        return;
    }
    // A list box has no message to rename an item, so it is replaced at the same index with the
    // same filter, which must not be deleted here.
    m_list.SendMessage(LB_DELETESTRING, index);
    m_list.SendMessage(LB_INSERTSTRING, index, reinterpret_cast<LPARAM>(filter->m_csName.GetString()));
    m_list.SendMessage(LB_SETITEMDATA, index, reinterpret_cast<LPARAM>(filter));
    SelectItem(index);
    SetModified(TRUE);
}

void CFiltersOptionsPage::Remove()
{
    if (m_list.GetCount() == 1) {
        AfxMessageBox(IDS_FILTERPAGE_KEEP_ONE, MB_OK | MB_ICONEXCLAMATION);
        return;
    }
    const int index = static_cast<int>(m_list.SendMessage(LB_GETCARETINDEX));
    if (!ItemFilter(index))
        return;
    DeleteItem(index);
    SetModified(TRUE);
}

void CFiltersOptionsPage::Reset()
{
    CViewFilterArray defaults;
    MakeDefaultViewFilters(defaults);
    Fill(defaults);
    SetModified(TRUE);
}

BOOL CFiltersOptionsPage::RemoveCategory(int nIndex)
{
    bool linked = false;
    // Stops at the first linked filter; this pass changes nothing, so a refusal leaves the page as
    // it was.
    for (int i = 0; i < m_list.GetCount() && !linked; ++i)
        linked = ItemFilter(i)->HasCategory(nIndex);
    if (m_bAsk && linked && AfxMessageBox(IDS_CATPAGE_LINKED_FILTERS, MB_YESNO | MB_ICONQUESTION) != IDYES)
        return FALSE;
    // Backwards, because DeleteItem shifts the later items down: removing index 1 of three moves
    // item 2 to 1, and that one has been visited.
    for (int i = m_list.GetCount() - 1; i >= 0; --i)
        if (ItemFilter(i)->RemoveCategory(nIndex))
            DeleteItem(i);
    if (m_list.GetCount() == 0) {
        // The downloads page always needs a filter: the first default one (all downloads) takes the place.
        CViewFilterArray defaults;
        MakeDefaultViewFilters(defaults);
        CViewFilter* all = new CViewFilter();
        all->Copy(*defaults[0]);
        SelectItem(AppendItem(all));
    }
    SetModified(TRUE);
    return TRUE;
}

BOOL CFiltersOptionsPage::Apply()
{
    // The array is made with false because the list items keep ownership of the filters.
    CViewFilterArray items(false);
    for (int i = 0; i < m_list.GetCount(); ++i)
        items.Add(ItemFilter(i));
    if (!SetFilters(items))
        return FALSE;
    // The stored list is read back, so the page shows what the settings now hold. Fill deletes the
    // copies that items points to, so items must not be used after it.
    CViewFilterArray stored;
    CopyFilters(stored);
    Fill(stored);
    NotifySettingsChanged(1);
    return TRUE;
}
