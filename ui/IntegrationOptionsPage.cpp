/*
 * Shows the browser integration settings and writes them back as a whole. OnInitDialog fills the
 * members from GetIntegration, DoDataExchange moves them to and from the controls, and Apply hands
 * them to SetIntegration.
 */
#include "ui/IntegrationOptionsPage.h"

#include "resources/resource.h"
#include "ui/IntegrationSettings.h"
#include "ui/OptionsPages.h"

COptionsPage* NewIntegrationOptionsPage() { return new CIntegrationOptionsPage(); }

CIntegrationOptionsPage::CIntegrationOptionsPage() : COptionsPage(IDD_INTEGRPAGE) {}

void CIntegrationOptionsPage::DoDataExchange(CDataExchange* pDX)
{
    DDX_Check(pDX, IDC_INTEGRPAGE_INTERCEPT, m_nIntercept);
    DDX_Text(pDX, IDC_INTEGRPAGE_EXTLIST, m_csExtList);
    DDX_Check(pDX, IDC_INTEGRPAGE_CLIPBOARD, m_nClipboard);
    DDX_Check(pDX, IDC_INTEGRPAGE_CONTEXTMENU, m_nContextMenu);
}

BOOL CIntegrationOptionsPage::OnInitDialog()
{
    BOOL menuEntry = FALSE;
    CIntegrationSettings settings = GetIntegration(&menuEntry);
    // Any non-zero stored value becomes 1, since a check box would take 2 as its indeterminate
    // state.
    m_nIntercept = settings.bIEIntercept ? 1 : 0;
    m_nClipboard = settings.bMonitorClipboard ? 1 : 0;
    // This box shows whether the menu key exists in the registry, not a stored setting.
    m_nContextMenu = menuEntry ? 1 : 0;
    m_csExtList = settings.csExtList;
    return COptionsPage::OnInitDialog();
}

BOOL CIntegrationOptionsPage::OnCommand(WPARAM wParam, LPARAM lParam)
{
    if (IsNotificationFrom(wParam, BN_CLICKED,
                           {IDC_INTEGRPAGE_INTERCEPT, IDC_INTEGRPAGE_CLIPBOARD, IDC_INTEGRPAGE_CONTEXTMENU}) ||
        IsNotificationFrom(wParam, EN_CHANGE, {IDC_INTEGRPAGE_EXTLIST})) {
        OnValueChanged();
        return TRUE;
    }
    return COptionsPage::OnCommand(wParam, lParam);
}

BOOL CIntegrationOptionsPage::Apply()
{
    if (!UpdateData(TRUE))
        return FALSE;
    CIntegrationSettings settings;
    settings.bIEIntercept = m_nIntercept ? 1 : 0;
    settings.bMonitorClipboard = m_nClipboard ? 1 : 0;
    settings.csExtList = m_csExtList;
    // The menu choice travels beside the record: TRUE registers the entry, FALSE deletes its key.
    SetIntegration(&settings, m_nContextMenu ? TRUE : FALSE);
    return TRUE;
}
