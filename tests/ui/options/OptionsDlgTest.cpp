// The options dialog under Wine as a user meets it: it opens at the asked page with that page's title in
// the band and its mark in the list; pages are made when first shown; OK and Apply run the apply run, which
// stops at the first page that refuses, applies only pages that changed and saves the settings to the
// registry only when every page succeeded.
#include <winsock2.h>
#include <windows.h>
#include <commctrl.h>

#include <gtest/gtest.h>

#include <commctrl.h>

#include "OptionsTestSupport.h"
#include "core/Settings.h"
#include "resources/resource.h"
#include "ui/OptionsPage.h"

using namespace options_test;

namespace {

int ListImage(HWND hDlg, int index)
{
    LVITEMA item = {};
    item.mask = LVIF_IMAGE;
    item.iItem = index;
    ::SendDlgItemMessageA(hDlg, IDC_OPTIONS_PAGE_LIST, LVM_GETITEMA, 0, reinterpret_cast<LPARAM>(&item));
    return item.iImage;
}

int ListSelection(HWND hDlg)
{
    return static_cast<int>(
        ::SendDlgItemMessageA(hDlg, IDC_OPTIONS_PAGE_LIST, LVM_GETNEXTITEM, static_cast<WPARAM>(-1), LVNI_SELECTED));
}

std::string ListText(HWND hDlg, int index)
{
    char text[256] = {};
    LVITEMA item = {};
    item.pszText = text;
    item.cchTextMax = sizeof text;
    ::SendDlgItemMessageA(hDlg, IDC_OPTIONS_PAGE_LIST, LVM_GETITEMTEXTA, index, reinterpret_cast<LPARAM>(&item));
    return text;
}

// The title band as painted: a copy of the window's pixels in a memory DC, and the darkest pixel of the
// band's middle third (the title's ink) next to the colour at the band's centre column edge.
struct BandPixels
{
    COLORREF darkest = RGB(255, 255, 255);
    COLORREF leftEdge = 0;
    COLORREF middleTop = 0;
};

BandPixels ReadBand(HWND hDlg)
{
    ::RedrawWindow(hDlg, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW | RDW_ALLCHILDREN);
    RECT rc;
    ::GetWindowRect(::GetDlgItem(hDlg, IDC_OPTIONS_TITLE), &rc);
    ::MapWindowPoints(nullptr, hDlg, reinterpret_cast<POINT*>(&rc), 2);
    RECT client;
    ::GetClientRect(hDlg, &client);
    HDC hWindowDC = ::GetDC(hDlg);
    HDC hMem = ::CreateCompatibleDC(hWindowDC);
    HBITMAP hBitmap = ::CreateCompatibleBitmap(hWindowDC, client.right, client.bottom);
    HGDIOBJ hOld = ::SelectObject(hMem, hBitmap);
    ::BitBlt(hMem, 0, 0, client.right, client.bottom, hWindowDC, 0, 0, SRCCOPY);
    BandPixels band;
    int width = rc.right - rc.left;
    for (int y = rc.top; y < rc.bottom; ++y) {
        for (int x = rc.left + width / 3; x < rc.right - width / 3; ++x) {
            COLORREF c = ::GetPixel(hMem, x, y);
            if (GetRValue(c) + GetGValue(c) + GetBValue(c) <
                GetRValue(band.darkest) + GetGValue(band.darkest) + GetBValue(band.darkest))
                band.darkest = c;
        }
    }
    band.leftEdge = ::GetPixel(hMem, rc.left, rc.top + 1);
    band.middleTop = ::GetPixel(hMem, (rc.left + rc.right) / 2, rc.top + 1);
    ::SelectObject(hMem, hOld);
    ::DeleteObject(hBitmap);
    ::DeleteDC(hMem);
    ::ReleaseDC(hDlg, hWindowDC);
    return band;
}

class OptionsDlgTest : public ::testing::Test
{
protected:
    COptionsFixture m_f;
};

}  // namespace

TEST_F(OptionsDlgTest, OpensAtTheAskedPageWithItsTitleInTheBandAndItsMarkInTheList)
{
    m_f.Load();
    HWND hDlg = m_f.Open(OptionsPageSites);
    ASSERT_NE(nullptr, hDlg);
    EXPECT_TRUE(IsOptionsDialogOpen());
    EXPECT_EQ("Options", Text(hDlg));
    EXPECT_EQ(14, static_cast<int>(::SendDlgItemMessageA(hDlg, IDC_OPTIONS_PAGE_LIST, LVM_GETITEMCOUNT, 0, 0)));
    const char* const titles[] = {"General", "Proxy", "Dial-Up", "Traffic modes", "File categories", "Filters",
                                  "View", "Download properties", "Browser Integration", "Sites/Passwords",
                                  "Sounds", "Basket", "Automation", "Searching Engines"};
    for (int i = 0; i < 14; ++i) {
        EXPECT_EQ(titles[i], ListText(hDlg, i)) << i;
        EXPECT_EQ(i == OptionsPageSites ? 1 : 0, ListImage(hDlg, i)) << i;
    }
    EXPECT_EQ(OptionsPageSites, ListSelection(hDlg));
    EXPECT_EQ(OptionsPageSites, COptionsDlg::GetInstance()->GetCurrentIndex());
    // The dialog has a taskbar button of its own and no owner.
    EXPECT_TRUE(::GetWindowLongPtrA(hDlg, GWL_EXSTYLE) & WS_EX_APPWINDOW);
    EXPECT_EQ(nullptr, ::GetWindow(hDlg, GW_OWNER));
    EXPECT_FALSE(IsEnabled(hDlg, IDC_OPTIONS_APPLY));

    // The band runs from the button face at its sides to white in the middle, with the title in black.
    BandPixels band = ReadBand(hDlg);
    EXPECT_EQ(::GetSysColor(COLOR_BTNFACE), band.leftEdge);
    EXPECT_GT(GetRValue(band.middleTop) + GetGValue(band.middleTop) + GetBValue(band.middleTop),
              GetRValue(band.leftEdge) + GetGValue(band.leftEdge) + GetBValue(band.leftEdge));
    EXPECT_LT(GetRValue(band.darkest) + GetGValue(band.darkest) + GetBValue(band.darkest), 200);
    Shot(hDlg, "options-sites");
}

TEST_F(OptionsDlgTest, ShowingAnotherPageWhileOpenKeepsTheListSelectionAndMakesEachPageOnce)
{
    m_f.Load();
    HWND hDlg = m_f.Open(OptionsPageGeneral);
    ASSERT_NE(nullptr, hDlg);
    COptionsDlg* pDlg = COptionsDlg::GetInstance();
    COptionsPage* pGeneral = pDlg->GetExistingPage(OptionsPageGeneral);
    ASSERT_NE(nullptr, pGeneral);
    EXPECT_EQ(nullptr, pDlg->GetExistingPage(OptionsPageTrafficModes));   // not shown yet, not made

    ShowOptionsDialog(OptionsPageTrafficModes);
    PumpPending();
    EXPECT_EQ(OptionsPageTrafficModes, pDlg->GetCurrentIndex());
    EXPECT_EQ(OptionsPageGeneral, ListSelection(hDlg));
    EXPECT_EQ(1, ListImage(hDlg, OptionsPageTrafficModes));
    EXPECT_EQ(0, ListImage(hDlg, OptionsPageGeneral));
    COptionsPage* pTraffic = pDlg->GetExistingPage(OptionsPageTrafficModes);
    ASSERT_NE(nullptr, pTraffic);
    EXPECT_EQ(pTraffic->m_hWnd, ShownPage());
    EXPECT_FALSE(pGeneral->IsWindowVisible());

    // Back through the list: the same page object, and the keyboard focus on the list.
    ChoosePageListItem(OptionsPageProxy);
    ChoosePageListItem(OptionsPageGeneral);
    EXPECT_EQ(pGeneral, pDlg->GetExistingPage(OptionsPageGeneral));
    EXPECT_EQ(pGeneral->m_hWnd, ShownPage());
    EXPECT_EQ(::GetDlgItem(hDlg, IDC_OPTIONS_PAGE_LIST), ::GetFocus());

    // A page that reaches another page makes it, ready to be changed.
    COptionsPage* pAutomation = pGeneral->GetOptionsPage(OptionsPageAutomation);
    ASSERT_NE(nullptr, pAutomation);
    EXPECT_TRUE(pAutomation->IsInitialised());
    EXPECT_FALSE(pAutomation->IsWindowVisible());
    pAutomation->SetModified(TRUE);
    EXPECT_TRUE(pAutomation->IsModified());
    EXPECT_TRUE(PumpUntil([&] { return IsEnabled(hDlg, IDC_OPTIONS_APPLY); }));
}

TEST_F(OptionsDlgTest, OKStopsAtTheFirstPageThatRefusesAfterApplyingTheEarlierOnesAndSavesNothing)
{
    m_f.PutDWord(nullptr, "dwLogEntryNumber", 500);
    m_f.PutDWord(nullptr, "eTrafficMode", TrafficFast);
    m_f.Load();
    HWND hDlg = m_f.Open(OptionsPageGeneral);
    ASSERT_NE(nullptr, hDlg);
    COptionsDlg* pDlg = COptionsDlg::GetInstance();
    HWND hGeneral = ShownPage();
    Type(hGeneral, IDC_OPTGEN_LOG_ENTRIES, "777");
    ChoosePageListItem(OptionsPageTrafficModes);
    HWND hTraffic = ShownPage();
    ASSERT_NE(hGeneral, hTraffic);
    ASSERT_TRUE(PumpUntil([&] { return pDlg->GetExistingPage(OptionsPageTrafficModes)->IsInitialised(); }));
    Type(hTraffic, IDC_OPTTRAFFIC_MAX_DOWNLOADS, "25");
    // The user goes back to the first page and presses OK there.
    ChoosePageListItem(OptionsPageGeneral);
    ASSERT_TRUE(PumpUntil([&] { return IsEnabled(hDlg, IDC_OPTIONS_APPLY); }));

    std::vector<Box> boxes = RunAnsweringBoxes([&] { Click(hDlg, IDOK); });
    ASSERT_EQ(1u, boxes.size());
    EXPECT_EQ("Maximum 20 simultaneous downloads are allowed.", boxes[0].text);
    ASSERT_TRUE(IsOptionsDialogOpen());
    EXPECT_EQ(OptionsPageTrafficModes, pDlg->GetCurrentIndex());
    EXPECT_EQ(hTraffic, ShownPage());
    EXPECT_EQ(777u, GetLogEntryNumber());   // the earlier page is applied
    EXPECT_FALSE(pDlg->GetExistingPage(OptionsPageGeneral)->IsModified());
    EXPECT_EQ(3u, GetTrafficModeInfo(TrafficFast).m_dwMaxDownloads);
    PumpPending();
    EXPECT_TRUE(IsEnabled(hDlg, IDC_OPTIONS_APPLY));
    DWORD stored = 0;
    ASSERT_TRUE(m_f.GetDWord(nullptr, "dwLogEntryNumber", &stored));
    EXPECT_EQ(500u, stored);   // the registry is not written

    Type(hTraffic, IDC_OPTTRAFFIC_MAX_DOWNLOADS, "6");
    boxes = RunAnsweringBoxes([&] { Click(hDlg, IDOK); });
    EXPECT_TRUE(boxes.empty());
    PumpPending();
    EXPECT_FALSE(IsOptionsDialogOpen());
    ASSERT_TRUE(m_f.GetDWord(nullptr, "dwLogEntryNumber", &stored));
    EXPECT_EQ(777u, stored);
    ASSERT_TRUE(m_f.GetDWord("TrafficMode1", "dwMaxDownloads", &stored));
    EXPECT_EQ(6u, stored);
}

TEST_F(OptionsDlgTest, ApplyIsEnabledOnlyByAChangeAndUnchangedPagesAreNotApplied)
{
    m_f.Load();
    HWND hDlg = m_f.Open(OptionsPageTrafficModes);
    ASSERT_NE(nullptr, hDlg);
    COptionsDlg* pDlg = COptionsDlg::GetInstance();
    // Looking at pages changes nothing, whatever their filling did.
    ChoosePageListItem(OptionsPageGeneral);
    ChoosePageListItem(OptionsPageProxy);
    ChoosePageListItem(OptionsPageAutomation);
    ChoosePageListItem(OptionsPageTrafficModes);
    ClickTab(::GetDlgItem(ShownPage(), IDC_OPTTRAFFIC_TABS), TrafficSlow);
    PumpPending();
    EXPECT_FALSE(IsEnabled(hDlg, IDC_OPTIONS_APPLY));

    // Limits changed behind the dialog stay: the page shown but unchanged is not applied.
    CTrafficMode other;
    other.Set(4, 20480, 2, 4096);
    SetTrafficModeInfo(TrafficFast, other);

    // A change enables Apply; Apply applies it and clears the flags, and the dialog stays.
    HWND hAuto = nullptr;
    ChoosePageListItem(OptionsPageAutomation);
    hAuto = ShownPage();
    Type(hAuto, IDC_OPTAUTO_SAVE_TIME, "9");
    ASSERT_TRUE(PumpUntil([&] { return IsEnabled(hDlg, IDC_OPTIONS_APPLY); }));
    std::vector<Box> boxes = RunAnsweringBoxes([&] { Click(hDlg, IDC_OPTIONS_APPLY); });
    EXPECT_TRUE(boxes.empty());
    EXPECT_TRUE(PumpUntil([&] { return !IsEnabled(hDlg, IDC_OPTIONS_APPLY); }));
    EXPECT_TRUE(IsOptionsDialogOpen());
    EXPECT_EQ(9u, GetAutoSaveTime());
    EXPECT_FALSE(pDlg->GetExistingPage(OptionsPageAutomation)->IsModified());
    EXPECT_TRUE(GetTrafficModeInfo(TrafficFast) == other);
    DWORD stored = 0;
    ASSERT_TRUE(m_f.GetDWord(nullptr, "dwAutoSaveTime", &stored));
    EXPECT_EQ(9u, stored);

    // OK with nothing changed still saves the settings.
    SetLogEntryNumber(4321);
    boxes = RunAnsweringBoxes([&] { Click(hDlg, IDOK); });
    EXPECT_TRUE(boxes.empty());
    EXPECT_FALSE(IsOptionsDialogOpen());
    EXPECT_TRUE(GetTrafficModeInfo(TrafficFast) == other);
    ASSERT_TRUE(m_f.GetDWord(nullptr, "dwLogEntryNumber", &stored));
    EXPECT_EQ(4321u, stored);
    ASSERT_TRUE(m_f.GetDWord("TrafficMode1", "dwMaxDownloads", &stored));
    EXPECT_EQ(4u, stored);
}

TEST_F(OptionsDlgTest, EnterInAPageFieldActsAsOKAndEscapeAsCancel)
{
    m_f.Load();
    HWND hDlg = m_f.Open(OptionsPageGeneral);
    ASSERT_NE(nullptr, hDlg);
    HWND hPage = ShownPage();
    HWND hEdit = ::GetDlgItem(hPage, IDC_OPTGEN_LOG_ENTRIES);
    Type(hPage, IDC_OPTGEN_LOG_ENTRIES, "1234");
    ::SetFocus(hEdit);
    ::PostMessageA(hEdit, WM_KEYDOWN, VK_RETURN, 1);
    EXPECT_TRUE(PumpUntil([] { return !IsOptionsDialogOpen(); }));
    EXPECT_EQ(1234u, GetLogEntryNumber());

    hDlg = m_f.Open(OptionsPageAutomation);
    ASSERT_NE(nullptr, hDlg);
    hPage = ShownPage();
    Type(hPage, IDC_OPTAUTO_SAVE_TIME, "77");
    hEdit = ::GetDlgItem(hPage, IDC_OPTAUTO_SAVE_TIME);
    ::SetFocus(hEdit);
    ::PostMessageA(hEdit, WM_KEYDOWN, VK_ESCAPE, 1);
    EXPECT_TRUE(PumpUntil([] { return !IsOptionsDialogOpen(); }));
    EXPECT_NE(77u, GetAutoSaveTime());
}
