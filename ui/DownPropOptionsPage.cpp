/*
 * Moves five yes/no settings between the stored options and check boxes. OnInitDialog loads them,
 * a click on one of the boxes is reported through OnValueChanged, and Apply writes all five back,
 * changed or not.
 */
#include "ui/DownPropOptionsPage.h"

#include "core/Settings.h"
#include "resources/resource.h"
#include "ui/OptionsPages.h"

COptionsPage* NewDownPropOptionsPage() { return new CDownPropOptionsPage(); }

CDownPropOptionsPage::CDownPropOptionsPage() : COptionsPage(IDD_DNLPROPPAGE) {}

BOOL CDownPropOptionsPage::OnInitDialog()
{
    BOOL result = COptionsPage::OnInitDialog();
    const struct { int id; BOOL value; } boxes[] = {
        {IDC_DNLPROPPAGE_AUTOOPEN, GetDnlPropAutoOpen()},
        {IDC_DNLPROPPAGE_DISPLAYMIN, GetDnlPropDisplayMin()},
        {IDC_DNLPROPPAGE_CLOSEINACTIVE, GetCloseDnlPropInactive()},
        {IDC_DNLPROPPAGE_AUTOCLOSE, GetDnlPropAutoClose()},
        {IDC_DNLPROPPAGE_MINTOTRAY, GetDnlPropMinToTray()},
    };
    // CheckDlgButton sends no BN_CLICKED, so filling the boxes does not count as a change; for the
    // same reason UpdateDisplayMin must be called by hand afterwards.
    for (const auto& box : boxes)
        ::CheckDlgButton(m_hWnd, box.id, box.value ? BST_CHECKED : BST_UNCHECKED);
    UpdateDisplayMin();
    return result;
}

void CDownPropOptionsPage::UpdateDisplayMin()
{
    ::EnableWindow(GetDlgItem(IDC_DNLPROPPAGE_DISPLAYMIN),
                   ::IsDlgButtonChecked(m_hWnd, IDC_DNLPROPPAGE_AUTOOPEN) == BST_CHECKED);
}

BOOL CDownPropOptionsPage::OnCommand(WPARAM wParam, LPARAM lParam)
{
    if (IsNotificationFrom(wParam, BN_CLICKED,
                           {IDC_DNLPROPPAGE_AUTOOPEN, IDC_DNLPROPPAGE_DISPLAYMIN, IDC_DNLPROPPAGE_CLOSEINACTIVE,
                            IDC_DNLPROPPAGE_AUTOCLOSE, IDC_DNLPROPPAGE_MINTOTRAY})) {
        UpdateDisplayMin();
        OnValueChanged();
        return TRUE;
    }
    return COptionsPage::OnCommand(wParam, lParam);
}

BOOL CDownPropOptionsPage::Apply()
{
    auto checked = [this](int id) { return ::IsDlgButtonChecked(m_hWnd, id) == BST_CHECKED; };
    SetDnlPropAutoOpen(checked(IDC_DNLPROPPAGE_AUTOOPEN));
    // A disabled box keeps its check mark and is saved with it, so switching automatic opening off
    // does not lose this choice.
    SetDnlPropDisplayMin(checked(IDC_DNLPROPPAGE_DISPLAYMIN));
    SetCloseDnlPropInactive(checked(IDC_DNLPROPPAGE_CLOSEINACTIVE));
    SetDnlPropAutoClose(checked(IDC_DNLPROPPAGE_AUTOCLOSE));
    SetDnlPropMinToTray(checked(IDC_DNLPROPPAGE_MINTOTRAY));
    return TRUE;
}
