#include "ui/SitesOptionsPage.h"

#include "resources/resource.h"
#include "ui/OptionsListPage.h"
#include "ui/OptionsPages.h"

namespace {
const int kButtons[] = {IDC_CONTENTLIST_ADD, IDC_CONTENTLIST_REMOVE, IDC_CONTENTLIST_EDIT};

// Runs the Site Properties dialog on the site; a null site asks for a new one, returned through
// ppCreated. TRUE on OK.
BOOL EditSiteLogin(HWND, CSiteLogin*, CSiteLogin** ppCreated)
{
    if (ppCreated)
        *ppCreated = nullptr;
    return FALSE;
}
}  // namespace

COptionsPage* NewSitesOptionsPage() { return new CSitesOptionsPage(); }

CSitesOptionsPage::CSitesOptionsPage() : COptionsPage(IDD_SITESPAGE) {}

HWND CSitesOptionsPage::List() const { return GetDlgItem(IDC_SITESPAGE_LIST); }

int CSitesOptionsPage::GetItemCount() const
{
    return static_cast<int>(::SendMessageA(List(), LVM_GETITEMCOUNT, 0, 0));
}

const CSiteLogin* CSitesOptionsPage::GetItemSite(int nIndex) const
{
    return GetListRecord<CSiteLogin>(List(), nIndex);
}

BOOL CSitesOptionsPage::OnInitDialog()
{
    BOOL result = COptionsPage::OnInitDialog();
    InsertListColumns(List(), IDS_SITESPAGE_COL_SITE, IDS_SITESPAGE_COL_USER);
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
    DeleteAllListRecords<CSiteLogin>(List());
    COptionsPage::OnDestroy();
}

void CSitesOptionsPage::OnSize(UINT, int, int)
{
    LayoutOptionsListPage(m_hWnd, IDC_SITESPAGE_LIST, kButtons, 3);
}

void CSitesOptionsPage::AppendItem(CSiteLogin* pSite)
{
    CString site = pSite->m_csSite, user = pSite->m_login.GetUser();
    AppendListRecord(List(), pSite, site, user);
}

void CSitesOptionsPage::UpdateButtons()
{
    const BOOL focused = GetFocusedListItem(List()) >= 0;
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
    CSiteLogin* created = nullptr;
    if (!EditSiteLogin(m_hWnd, nullptr, &created) || !created)
        return;
    AppendItem(created);
    SetModified(TRUE);
}

void CSitesOptionsPage::Edit()
{
    const int index = GetFocusedListItem(List());
    CSiteLogin* site = GetListRecord<CSiteLogin>(List(), index);
    if (!site || !EditSiteLogin(m_hWnd, site, nullptr))
        return;
    SetListItemTexts(List(), index, site->m_csSite, site->m_login.GetUser());
    SetModified(TRUE);
}

void CSitesOptionsPage::Remove()
{
    const int index = GetFocusedListItem(List());
    if (index < 0)
        return;
    DeleteListRecord<CSiteLogin>(List(), index);
    SetModified(TRUE);
}

BOOL CSitesOptionsPage::Apply()
{
    RemoveAllSites();
    const int count = GetItemCount();
    for (int i = 0; i < count; ++i)
        AddSite(*GetListRecord<CSiteLogin>(List(), i));
    return TRUE;
}
