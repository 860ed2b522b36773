#include "ui/BasketOptionsPage.h"

#include <commctrl.h>

#include "core/Settings.h"
#include "resources/resource.h"
#include "ui/BasketDlg.h"
#include "ui/OptionsPages.h"

namespace {

const char* const kDropChoices[] = {"Open \"New Download\" dialog with the file", "Download the file silently",
                                    "Add to download list paused"};

struct CheckValue
{
    int id;
    DWORD CBasketOptions::*value;
};
const CheckValue kChecks[] = {
    {IDC_BASKET_SURF_SERVER, &CBasketOptions::bSurfWhenServer},
    {IDC_BASKET_ASK_SURFING, &CBasketOptions::bAskBeforeSurfing},
    {IDC_BASKET_SHOW_GRAPH, &CBasketOptions::bShowNetActivityGraphic},
    {IDC_BASKET_ACTIVE_COUNT, &CBasketOptions::bNumOfActiveDownloads},
    {IDC_BASKET_SHOW_SPEED, &CBasketOptions::bTrafficSpeed},
    {IDC_BASKET_SHOW_MODE, &CBasketOptions::bTrafficMode},
    {IDC_BASKET_LOCK, &CBasketOptions::bLockPosition},
};

}  // namespace

COptionsPage* NewBasketOptionsPage() { return new CBasketOptionsPage; }

CBasketOptionsPage::CBasketOptionsPage() : COptionsPage(IDD_BASKET_OPTIONS) {}

BOOL CBasketOptionsPage::OnInitDialog()
{
    BOOL result = COptionsPage::OnInitDialog();
    HWND hSlider = GetDlgItem(IDC_BASKET_TRANSPARENCY);
    ::SendMessageA(hSlider, TBM_SETRANGE, TRUE, MAKELPARAM(CBasketDlg::MinTransparency, CBasketDlg::MaxTransparency));
    CBasketOptions options = GetBasketOptions();
    HWND hList = GetDlgItem(IDC_BASKET_WHEN_DROPPED);
    for (const char* choice : kDropChoices)
        ::SendMessageA(hList, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(choice));
    ::SendMessageA(hList, CB_SETCURSEL, options.WhenURLDropped <= 2 ? options.WhenURLDropped : 0, 0);
    for (const CheckValue& c : kChecks)
        ::CheckDlgButton(m_hWnd, c.id, options.*c.value ? BST_CHECKED : BST_UNCHECKED);
    ::SendMessageA(hSlider, TBM_SETPOS, TRUE, CBasketDlg::ClampTransparency(options.dwTransparency));
    return result;
}

BOOL CBasketOptionsPage::Apply()
{
    CBasketOptions options;
    LRESULT sel = ::SendDlgItemMessageA(m_hWnd, IDC_BASKET_WHEN_DROPPED, CB_GETCURSEL, 0, 0);
    options.WhenURLDropped = sel >= 0 && sel <= 2 ? static_cast<DWORD>(sel) : 0;
    for (const CheckValue& c : kChecks)
        options.*c.value = ::IsDlgButtonChecked(m_hWnd, c.id) == BST_CHECKED ? 1 : 0;
    options.dwTransparency = CBasketDlg::ClampTransparency(
        static_cast<DWORD>(::SendDlgItemMessageA(m_hWnd, IDC_BASKET_TRANSPARENCY, TBM_GETPOS, 0, 0)));
    SetBasketOptions(options);
    return TRUE;
}

BOOL CBasketOptionsPage::OnCommand(WPARAM wParam, LPARAM lParam)
{
    UINT id = LOWORD(wParam), code = HIWORD(wParam);
    if ((id == IDC_BASKET_WHEN_DROPPED && code == CBN_SELCHANGE) || (id != IDC_BASKET_WHEN_DROPPED && code == BN_CLICKED &&
                                                                       id != IDOK && id != IDCANCEL))
        SetModified();
    return COptionsPage::OnCommand(wParam, lParam);
}

LRESULT CBasketOptionsPage::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_HSCROLL && reinterpret_cast<HWND>(lParam) == GetDlgItem(IDC_BASKET_TRANSPARENCY))
        SetModified();
    return COptionsPage::WindowProc(message, wParam, lParam);
}
