/*
 * Works on a list of heap copies of the stored logins. FillItems loads the copies, the buttons
 * change only these and mark the page modified, and Apply rebuilds the stored list from them.
 */
#include "ui/SitesOptionsPage.h"

#include "resources/resource.h"
#include "ui/OptionsPages.h"
#include "ui/SitePropertiesDlg.h"

namespace {
const int kButtons[] = {IDC_CONTENTLIST_ADD, IDC_CONTENTLIST_REMOVE, IDC_CONTENTLIST_EDIT};
}  // namespace

COptionsPage* NewSitesOptionsPage() { return new CSitesOptionsPage(); }

CSitesOptionsPage::CSitesOptionsPage()
    : COptionsRecordPage<CSiteLogin>(IDD_SITESPAGE, IDC_SITESPAGE_LIST, kButtons, 3, IDS_SITESPAGE_COL_SITE,
                                     IDS_SITESPAGE_COL_USER, LVNI_FOCUSED)
{
}

void CSitesOptionsPage::FillItems()
{
    const int count = GetSiteCount();
    for (int i = 0; i < count; ++i)
        AppendItem(new CSiteLogin(GetSite(i)));
}

void CSitesOptionsPage::OnButton(EButton button)
{
    const int index = CurrentItem();
    switch (button) {
    case ButtonAdd: {
        CSitePropertiesDlg dlg;
        if (dlg.DoModal() != IDOK)
            return;
        // Takes the entry out of the dialog before the dialog's destructor runs, which would
        // otherwise delete the record just put in the list.
        if (CSiteLogin* created = dlg.TakeNewSite()) {
            AppendItem(created);
            SetModified(TRUE);
        }
        return;
    }
    case ButtonEdit: {
        CSiteLogin* site = ItemRecord(index);
        if (!site)
            return;
        // The dialog writes straight into the record the list holds, so after OK only the row's
        // display needs refreshing.
        CSitePropertiesDlg dlg(site);
        if (dlg.DoModal() != IDOK)
            return;
        RefreshItem(index);
        SetModified(TRUE);
        return;
    }
    case ButtonRemove:
        if (index < 0)
            return;
        DeleteListRecord<CSiteLogin>(m_list, index);
        SetModified(TRUE);
        return;
    default:
        return;
    }
}

BOOL CSitesOptionsPage::Apply()
{
    // Emptied first, so that removed rows do not stay stored and kept ones are not stored twice.
    RemoveAllSites();
    const int count = GetItemCount();
    for (int i = 0; i < count; ++i)
        AddSite(*ItemRecord(i));
    return TRUE;
}
