/*
 * Loads the view settings into the dialog's controls, reports edits to the options page base and
 * writes the settings back in Apply. Check boxes and the combo box report through OnCommand;
 * colour buttons post MsgColorPicked, which WindowProc turns into the same OnValueChanged call.
 * The setters are called in Apply alone.
 */
#include "ui/ViewOptionsPage.h"

#include "classlib/Button.h"
#include "core/Settings.h"
#include "resources/resource.h"
#include "uikit/ColorCellElement.h"
#include "ui/OptionsPages.h"

namespace {
// The position in this array is the stored action number, so entry 2 is action 2; reordering would
// change the meaning of saved settings.
const char* const kDoubleClickActions[] = {
    "Do nothing",
    "Display download properties",
    "Open/launch file if completed, else do nothing",
    "Open/launch file if completed, else display download properties",
};
}  // namespace

COptionsPage* NewViewOptionsPage() { return new CViewOptionsPage(); }

LRESULT CViewOptionsPage::CViewColorButton::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    // Taken before the base class opens the popup, and not while one is open, so a second press
    // keeps the colour to compare with.
    if (message == WM_LBUTTONDOWN && !GetPopup())
        m_colorAtPress = GetColor();
    LRESULT result = CColorButton::WindowProc(message, wParam, lParam);
    // The base class has handled the close by now; a popup closed without a change posts nothing.
    if (message == MsgColorPopupClosed && GetColor() != m_colorAtPress) {
        m_colorAtPress = GetColor();
        ::PostMessageA(GetParentHwnd(), MsgColorPicked, GetColor(), 0);
    }
    return result;
}

CViewOptionsPage::CViewOptionsPage() : COptionsPage(IDD_VIEWPAGE) {}

BOOL CViewOptionsPage::OnInitDialog()
{
    BOOL result = COptionsPage::OnInitDialog();
    m_total.SubclassDlgItem(IDC_VIEWPAGE_TOTAL, this);
    m_bkgnd.SubclassDlgItem(IDC_VIEWPAGE_BKGND, this);
    m_sections.SubclassDlgItem(IDC_VIEWPAGE_SECTIONS, this);
    m_active.SubclassDlgItem(IDC_VIEWPAGE_ACTIVE, this);
    COLORREF bkgnd = 0, total = 0, sections = 0, active = 0;
    GetProgressColors(&bkgnd, &total, &sections, &active);
    m_total.SetColor(total);
    m_bkgnd.SetColor(bkgnd);
    m_sections.SetColor(sections);
    m_active.SetColor(active);

    ::CheckDlgButton(m_hWnd, IDC_VIEWPAGE_MINTOTRAY, GetMinToTray() ? BST_CHECKED : BST_UNCHECKED);
    ::CheckDlgButton(m_hWnd, IDC_VIEWPAGE_ANIMATETRAY, GetAnimateTray() ? BST_CHECKED : BST_UNCHECKED);
    HWND hCombo = GetDlgItem(IDC_VIEWPAGE_DOUBLECLICK);
    for (const char* text : kDoubleClickActions)
        ::SendMessageA(hCombo, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(text));
    ::SendMessageA(hCombo, CB_SETCURSEL, GetDoubleClickAction(), 0);
    return result;
}

LRESULT CViewOptionsPage::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == MsgColorPicked) {
        OnValueChanged();
        return 0;
    }
    return COptionsPage::WindowProc(message, wParam, lParam);
}

BOOL CViewOptionsPage::OnCommand(WPARAM wParam, LPARAM lParam)
{
    if (IsNotificationFrom(wParam, BN_CLICKED, {IDC_VIEWPAGE_MINTOTRAY, IDC_VIEWPAGE_ANIMATETRAY}) ||
        IsNotificationFrom(wParam, CBN_SELCHANGE, {IDC_VIEWPAGE_DOUBLECLICK})) {
        OnValueChanged();
        return TRUE;
    }
    return COptionsPage::OnCommand(wParam, lParam);
}

BOOL CViewOptionsPage::Apply()
{
    SetMinToTray(::IsDlgButtonChecked(m_hWnd, IDC_VIEWPAGE_MINTOTRAY) == BST_CHECKED);
    SetAnimateTray(::IsDlgButtonChecked(m_hWnd, IDC_VIEWPAGE_ANIMATETRAY) == BST_CHECKED);
    // CB_GETCURSEL gives -1 when nothing is selected; the stored action then stays as it was.
    const int action = static_cast<int>(::SendMessageA(GetDlgItem(IDC_VIEWPAGE_DOUBLECLICK), CB_GETCURSEL, 0, 0));
    if (action >= 0)
        SetDoubleClickAction(action);
    // Background comes before total here, as in GetProgressColors; all four are COLORREF, so the
    // compiler would not catch a swap.
    SetProgressColors(m_bkgnd.GetColor(), m_total.GetColor(), m_sections.GetColor(), m_active.GetColor());
    return TRUE;
}
