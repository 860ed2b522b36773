#include "ui/SitesOptionsPage.h"

#include "resources/resource.h"
#include "ui/OptionsListPage.h"
#include "ui/OptionsPages.h"
#include "ui/SitePropertiesDlg.h"

namespace {
const int kButtons[] = {IDC_CONTENTLIST_ADD, IDC_CONTENTLIST_REMOVE, IDC_CONTENTLIST_EDIT};

}  // namespace

COptionsPage* NewSitesOptionsPage() { return new CSitesOptionsPage(); }

CSitesOptionsPage::CSitesOptionsPage() : COptionsPage(IDD_SITESPAGE) {}

int CSitesOptionsPage::GetItemCount() const
{
    return m_list.m_hWnd ? m_list.GetItemCount() : 0;
}

const CSiteLogin* CSitesOptionsPage::GetItemSite(int nIndex) const
{
    return GetListRecord<CSiteLogin>(m_list, nIndex);
}

BOOL CSitesOptionsPage::OnInitDialog()
{
    BOOL result = COptionsPage::OnInitDialog();
    m_list.SubclassDlgItem(IDC_SITESPAGE_LIST, this);
    InsertListColumns(m_list, IDS_SITESPAGE_COL_SITE, IDS_SITESPAGE_COL_USER);
    const int count = GetSiteCount();
    for (int i = 0; i < count; ++i)
        AppendItem(new CSiteLogin(GetSite(i)));
    RECT client;
    GetClientRect(&client);
    OnSize(SIZE_RESTORED, client.right, client.bottom);
    UpdateButtons();
    return result;
}

void CSitesOptionsPage::OnDestroy()
{
    DeleteAllListRecords<CSiteLogin>(m_list);
    COptionsPage::OnDestroy();
}

void CSitesOptionsPage::OnSize(UINT, int, int)
{
    LayoutOptionsListPage(m_hWnd, IDC_SITESPAGE_LIST, kButtons, 3);
}

void CSitesOptionsPage::AppendItem(CSiteLogin* pSite)
{
    CString site = pSite->m_csSite, user = pSite->m_login.GetUser();
    AppendListRecord(m_list, pSite, site, user);
}

void CSitesOptionsPage::UpdateButtons()
{
    if (!m_list.m_hWnd)
        return;
    const BOOL focused = m_list.GetNextItem(-1, LVNI_FOCUSED) >= 0;
    ::EnableWindow(GetDlgItem(IDC_CONTENTLIST_EDIT), focused);
    ::EnableWindow(GetDlgItem(IDC_CONTENTLIST_REMOVE), focused);
}

BOOL CSitesOptionsPage::OnCommand(WPARAM wParam, LPARAM lParam)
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
    case IDC_CONTENTLIST_REMOVE:
        Remove();
        break;
    default:
        return COptionsPage::OnCommand(wParam, lParam);
    }
    UpdateButtons();
    return TRUE;
}

BOOL CSitesOptionsPage::OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* pResult)
{
    const NMHDR* header = reinterpret_cast<const NMHDR*>(lParam);
    if (header->idFrom != IDC_SITESPAGE_LIST)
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

void CSitesOptionsPage::Add()
{
    CSitePropertiesDlg dlg;
    if (dlg.DoModal() != IDOK)
        return;
    CSiteLogin* created = dlg.TakeNewSite();
    if (!created)
        return;
    AppendItem(created);
    SetModified(TRUE);
}

void CSitesOptionsPage::Edit()
{
    const int index = m_list.GetNextItem(-1, LVNI_FOCUSED);
    CSiteLogin* site = GetListRecord<CSiteLogin>(m_list, index);
    if (!site)
        return;
    CSitePropertiesDlg dlg(site);
    if (dlg.DoModal() != IDOK)
        return;
    m_list.SetItemText(index, 0, site->m_csSite);
    m_list.SetItemText(index, 1, site->m_login.GetUser());
    SetModified(TRUE);
}

void CSitesOptionsPage::Remove()
{
    const int index = m_list.GetNextItem(-1, LVNI_FOCUSED);
    if (index < 0)
        return;
    DeleteListRecord<CSiteLogin>(m_list, index);
    SetModified(TRUE);
}

BOOL CSitesOptionsPage::Apply()
{
    RemoveAllSites();
    const int count = GetItemCount();
    for (int i = 0; i < count; ++i)
        AddSite(*GetListRecord<CSiteLogin>(m_list, i));
    return TRUE;
}
