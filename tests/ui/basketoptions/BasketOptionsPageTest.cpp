// The Basket page of the options dialog as a user meets it: opened at its index, it shows the stored
// Basket options (the hidden choices hidden, the slider 10-255), and OK stores what was changed.
#include <winsock2.h>
#include <windows.h>
#include <commctrl.h>

#include <gtest/gtest.h>

#include "OptionsTestSupport.h"
#include "core/Settings.h"
#include "resources/resource.h"
#include "ui/OptionsDlg.h"

using namespace options_test;

// Stores three options, opens the page and compares its controls with them, then edits through the
// controls, presses OK and checks the result twice: in the options the program holds and in the
// stored values. The values are put before f.Load() and the dialog is opened after it. Later
// expectations build on earlier clicks, so the order of the steps matters.
TEST(BasketOptionsPage, ShowsTheStoredOptionsAndOKStoresWhatWasChanged)
{
    COptionsFixture f;
    f.PutDWord("BasketOptions", "WhenURLDropped", 2);
    f.PutDWord("BasketOptions", "bTrafficSpeed", 0);
    f.PutDWord("BasketOptions", "dwTransparency", 120);
    f.Load();
    ASSERT_NE(nullptr, f.Open(OptionsPageBasket));
    HWND hPage = ShownPage();
    ASSERT_NE(nullptr, hPage);
    Shot(OptionsWindow(), "options-basket");
    EXPECT_EQ((std::vector<std::string>{"Open \"New Download\" dialog with the file", "Download the file silently",
                                        "Add to download list paused"}),
              ComboItems(hPage, IDC_BASKET_WHEN_DROPPED));
    // The stored 2 is the zero-based index of the list's third entry.
    EXPECT_EQ("Add to download list paused", ComboText(hPage, IDC_BASKET_WHEN_DROPPED));
    // This test stores no value for the graph and lock boxes, so they show the state used when it
    // has set nothing.
    EXPECT_TRUE(IsChecked(hPage, IDC_BASKET_SHOW_GRAPH));
    EXPECT_FALSE(IsChecked(hPage, IDC_BASKET_SHOW_SPEED));
    EXPECT_FALSE(IsChecked(hPage, IDC_BASKET_LOCK));
    for (int hidden : {IDC_BASKET_SURF_SERVER, IDC_BASKET_ASK_SURFING, IDC_BASKET_ACTIVE_COUNT, IDC_BASKET_SHOW_MODE})
        EXPECT_FALSE(IsShown(hPage, hidden)) << hidden;
    HWND hSlider = ::GetDlgItem(hPage, IDC_BASKET_TRANSPARENCY);
    EXPECT_EQ(120, ::SendMessageA(hSlider, TBM_GETPOS, 0, 0));
    EXPECT_EQ(10, ::SendMessageA(hSlider, TBM_GETRANGEMIN, 0, 0));
    EXPECT_EQ(255, ::SendMessageA(hSlider, TBM_GETRANGEMAX, 0, 0));

    ChooseComboItem(hPage, IDC_BASKET_WHEN_DROPPED, 1);
    // Each click flips a box: the graph goes from on to off, the lock from off to on.
    Click(hPage, IDC_BASKET_SHOW_GRAPH);
    Click(hPage, IDC_BASKET_LOCK);
    // The slider moved by the keyboard, as far left as it goes.
    ::SetFocus(hSlider);
    ::SendMessageA(hSlider, WM_KEYDOWN, VK_HOME, 0);
    ::SendMessageA(hSlider, WM_KEYUP, VK_HOME, 0xC0000000);
    PumpPending();
    EXPECT_EQ(10, ::SendMessageA(hSlider, TBM_GETPOS, 0, 0));
    Click(OptionsWindow(), IDOK);
    PumpPending();
    EXPECT_FALSE(IsOptionsDialogOpen());
    CBasketOptions stored = GetBasketOptions();
    EXPECT_EQ(1u, stored.WhenURLDropped);
    EXPECT_EQ(0u, stored.bShowNetActivityGraphic);
    // Stored as 0 and not clicked, so OK must write it back unchanged.
    EXPECT_EQ(0u, stored.bTrafficSpeed);
    EXPECT_EQ(1u, stored.bLockPosition);
    EXPECT_EQ(1u, stored.bSurfWhenServer);
    EXPECT_EQ(10u, stored.dwTransparency);
    // Read back by name as well, so that a change held only in memory would not pass.
    DWORD value = 0;
    ASSERT_TRUE(f.GetDWord("BasketOptions", "bLockPosition", &value));
    EXPECT_EQ(1u, value);
    ASSERT_TRUE(f.GetDWord("BasketOptions", "dwTransparency", &value));
    EXPECT_EQ(10u, value);
}
