// The View, Download properties, Browser Integration, Sites/Passwords and Sounds pages, hosted as the
// options dialog hosts them: each shows what was stored in the registry, takes a user's changes by clicks
// and typing, and stores them so that they read back from the registry.
#include <gtest/gtest.h>

#include <shlwapi.h>

#include <memory>
#include <vector>

#include "OptionPagesTestSupport.h"
#include "classlib/ListCtrl.h"
#include "core/Settings.h"
#include "resources/resource.h"
#include "ui/IntegrationSettings.h"
#include "ui/OptionsDlg.h"
#include "ui/SitesOptionsPage.h"
#include "uikit/ButtonEdit.h"
#include "uikit/ColorButton.h"
#include "uikit/ColorCellElement.h"
#include "uikit/ColorPopup.h"

using namespace optpage_test;

namespace {

// Tests that drive the option pages through a full round trip. A test stores values with the
// setters, calls ReloadSettings so that the page can be filled from what the registry gave back,
// and opens the page with Show. It then changes controls by messages, applies the dialog and
// compares what the getters return. The fixture owns the settings root and the dialog session; the
// session is made at the first Show and must be gone before the root is.
class SettingsPagesTest : public ::testing::Test
{
protected:
    // The browser menu key is deleted on its own here and again in TearDown, so that a menu entry
    // left by another test or an aborted run is not taken for a result of this one.
    void SetUp() override
    {
        ::SHDeleteKeyA(HKEY_CURRENT_USER, kBrowserMenuKey);
        m_root.reset(new CSettingsRoot());
    }
    void TearDown() override
    {
        // The dialog goes first: its pages work on the settings that the root set up, so the root
        // has to outlive them. Destroying the session does not apply anything.
        m_host.reset();
        m_root.reset();
        ::SHDeleteKeyA(HKEY_CURRENT_USER, kBrowserMenuKey);
    }

    // Opens the dialog at the first call and reuses it later. Failures are reported with EXPECT,
    // which does not stop the test, so the result may be null and the caller has to assert it
    // before use.
    COptionsPage* Show(int index)
    {
        if (!m_host)
            m_host.reset(new COptionsSession());
        EXPECT_TRUE(m_host->ShowPage(index));
        COptionsPage* page = m_host->Existing(index);
        // Start-up finishes while messages are pumped, so a page read right after ShowPage could
        // still have unfilled controls. The null test stands first because the lambda dereferences
        // the page.
        EXPECT_TRUE(page && PumpUntil([&] { return page->IsInitialised() != FALSE; }));
        return page;
    }

    // Members are destroyed in reverse order, so keeping the root above the host gives the same
    // order as TearDown.
    std::unique_ptr<CSettingsRoot> m_root;
    std::unique_ptr<COptionsSession> m_host;
};

// Null when the window object found for the control is of another class, so a test asserts the
// result before it reads a colour.
CColorButton* ColorButton(HWND hPage, int id)
{
    return dynamic_cast<CColorButton*>(CWnd::FromHandle(::GetDlgItem(hPage, id)));
}

// The zero-based index of the chosen item, or CB_ERR (-1) when nothing is chosen.
int ComboSelection(HWND hPage, int id)
{
    return static_cast<int>(::SendMessageA(::GetDlgItem(hPage, id), CB_GETCURSEL, 0, 0));
}

TEST_F(SettingsPagesTest, TheViewPageShowsAndStoresTheTrayTheDoubleClickAndTheColours)
{
    // The two tray flags differ, and no colour component occurs twice, so swapped settings or
    // swapped colour channels would show up below.
    SetMinToTray(TRUE);
    SetAnimateTray(FALSE);
    SetDoubleClickAction(2);
    SetProgressColors(RGB(1, 2, 3), RGB(10, 20, 30), RGB(100, 110, 120), RGB(200, 210, 220));
    ReloadSettings();
    COptionsPage* page = Show(OptionsPageView);
    ASSERT_TRUE(page);
    EXPECT_TRUE(IsChecked(*page, IDC_VIEWPAGE_MINTOTRAY));
    EXPECT_FALSE(IsChecked(*page, IDC_VIEWPAGE_ANIMATETRAY));
    EXPECT_EQ(2, ComboSelection(*page, IDC_VIEWPAGE_DOUBLECLICK));
    // Four items make 3 the last valid index, which is the one chosen further down.
    EXPECT_EQ(4, ::SendMessageA(::GetDlgItem(*page, IDC_VIEWPAGE_DOUBLECLICK), CB_GETCOUNT, 0, 0));
    const struct { int id; COLORREF color; } colors[] = {
        {IDC_VIEWPAGE_BKGND, RGB(1, 2, 3)},
        {IDC_VIEWPAGE_TOTAL, RGB(10, 20, 30)},
        {IDC_VIEWPAGE_SECTIONS, RGB(100, 110, 120)},
        {IDC_VIEWPAGE_ACTIVE, RGB(200, 210, 220)},
    };
    for (const auto& c : colors) {
        ASSERT_TRUE(ColorButton(*page, c.id)) << c.id;
        EXPECT_EQ(c.color, ColorButton(*page, c.id)->GetColor()) << c.id;
    }
    // Filling the controls from the settings must not count as a change by the user.
    EXPECT_FALSE(page->IsModified());
    SaveShot(*m_host, "view-page");

    // A colour picked in the popup of "Active sections" marks the page changed.
    CColorButton* active = ColorButton(*page, IDC_VIEWPAGE_ACTIVE);
    ::SendMessageA(*active, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(5, 5));
    ::SendMessageA(*active, WM_LBUTTONUP, 0, MAKELPARAM(5, 5));
    // The click made the popup at once; the pick follows before any message is served, since the popup
    // closes when another program's window takes the activation.
    ASSERT_TRUE(active->GetPopup() && active->GetPopup()->m_hWnd);
    ::SendMessageA(active->GetPopup()->m_hWnd, MsgColorPicked, RGB(0, 128, 0), 0);
    // The page may learn of the pick through a later message, so the mark is waited for and not
    // read at once.
    EXPECT_TRUE(PumpUntil([&] { return page->IsModified() != FALSE; }, 5000));
    EXPECT_EQ(RGB(0, 128, 0), active->GetColor());

    // A click toggles the box: the stored TRUE becomes FALSE here, and the animation's FALSE
    // becomes TRUE on the next line.
    ClickNow(*page, IDC_VIEWPAGE_MINTOTRAY);
    ClickNow(*page, IDC_VIEWPAGE_ANIMATETRAY);
    ChooseComboItem(*page, IDC_VIEWPAGE_DOUBLECLICK, 3);
    ASSERT_TRUE(m_host->ApplyAll());
    ReloadSettings();
    EXPECT_FALSE(GetMinToTray());
    EXPECT_TRUE(GetAnimateTray());
    EXPECT_EQ(3, GetDoubleClickAction());
    COLORREF bkgnd = 0, total = 0, sections = 0, activeColor = 0;
    GetProgressColors(&bkgnd, &total, &sections, &activeColor);
    // Three colours were not touched; applying the page with one new colour must write them back
    // unchanged.
    EXPECT_EQ(RGB(1, 2, 3), bkgnd);
    EXPECT_EQ(RGB(10, 20, 30), total);
    EXPECT_EQ(RGB(100, 110, 120), sections);
    EXPECT_EQ(RGB(0, 128, 0), activeColor);
}

// Runs on the empty root, with nothing stored beforehand: showing defaults leaves the page
// unmodified, and one choice in the combo box is enough to mark it.
TEST_F(SettingsPagesTest, TheViewPageChangesOnlyByTheUser)
{
    COptionsPage* page = Show(OptionsPageView);
    ASSERT_TRUE(page);
    EXPECT_FALSE(page->IsModified());
    ChooseComboItem(*page, IDC_VIEWPAGE_DOUBLECLICK, 1);
    EXPECT_TRUE(page->IsModified());
}

TEST_F(SettingsPagesTest, TheDownloadPropertiesPageShowsAndStoresItsFiveBoxes)
{
    SetDnlPropAutoOpen(TRUE);
    SetDnlPropDisplayMin(TRUE);
    SetCloseDnlPropInactive(FALSE);
    SetDnlPropAutoClose(TRUE);
    SetDnlPropMinToTray(FALSE);
    ReloadSettings();
    COptionsPage* page = Show(OptionsPageDownloadProperties);
    ASSERT_TRUE(page);
    const struct { int id; bool shown; } boxes[] = {
        {IDC_DNLPROPPAGE_AUTOOPEN, true},   {IDC_DNLPROPPAGE_DISPLAYMIN, true}, {IDC_DNLPROPPAGE_CLOSEINACTIVE, false},
        {IDC_DNLPROPPAGE_AUTOCLOSE, true},  {IDC_DNLPROPPAGE_MINTOTRAY, false},
    };
    for (const auto& b : boxes)
        EXPECT_EQ(b.shown, IsChecked(*page, b.id)) << b.id;
    // This box depends on the auto-open box, which is checked at this point; unchecking that one
    // below must disable it.
    EXPECT_TRUE(IsEnabled(*page, IDC_DNLPROPPAGE_DISPLAYMIN));
    SaveShot(*m_host, "download-properties-page");

    ClickNow(*page, IDC_DNLPROPPAGE_AUTOOPEN);
    EXPECT_FALSE(IsEnabled(*page, IDC_DNLPROPPAGE_DISPLAYMIN));
    EXPECT_TRUE(page->IsModified());
    // These three clicks reverse the stored values: FALSE, TRUE, FALSE become TRUE, FALSE, TRUE.
    ClickNow(*page, IDC_DNLPROPPAGE_CLOSEINACTIVE);
    ClickNow(*page, IDC_DNLPROPPAGE_AUTOCLOSE);
    ClickNow(*page, IDC_DNLPROPPAGE_MINTOTRAY);
    ASSERT_TRUE(m_host->ApplyAll());
    ReloadSettings();
    EXPECT_FALSE(GetDnlPropAutoOpen());
    // The box was disabled when the page was applied but was still checked. Its TRUE must survive,
    // so disabling does not clear the setting.
    EXPECT_TRUE(GetDnlPropDisplayMin());
    EXPECT_TRUE(GetCloseDnlPropInactive());
    EXPECT_FALSE(GetDnlPropAutoClose());
    EXPECT_TRUE(GetDnlPropMinToTray());
}

TEST_F(SettingsPagesTest, TheIntegrationPageShowsAndStoresTheRecordAndTheMenuEntry)
{
    CIntegrationSettings stored;
    stored.bIEIntercept = 0;
    stored.bMonitorClipboard = 1;
    stored.csExtList = "ZIP ISO";
    SetIntegration(&stored, TRUE);
    ReloadSettings();
    COptionsPage* page = Show(OptionsPageIntegration);
    ASSERT_TRUE(page);
    EXPECT_FALSE(IsChecked(*page, IDC_INTEGRPAGE_INTERCEPT));
    EXPECT_TRUE(IsChecked(*page, IDC_INTEGRPAGE_CLIPBOARD));
    EXPECT_TRUE(IsChecked(*page, IDC_INTEGRPAGE_CONTEXTMENU));
    EXPECT_EQ("ZIP ISO", ItemText(*page, IDC_INTEGRPAGE_EXTLIST));
    EXPECT_FALSE(page->IsModified());
    SaveShot(*m_host, "integration-page");

    // Typed over the whole text.
    HWND edit = ::GetDlgItem(*page, IDC_INTEGRPAGE_EXTLIST);
    ::SendMessageA(edit, EM_SETSEL, 0, -1);
    // The first character replaces the selected text. A multi-line edit control turns the typed \r
    // into a \r\n pair, which is why the text expected below is longer than the text typed.
    for (const char* p = "exe  Mp3\rR0*"; *p; ++p)
        ::SendMessageA(edit, WM_CHAR, static_cast<WPARAM>(*p), 1);
    EXPECT_TRUE(page->IsModified());
    ClickNow(*page, IDC_INTEGRPAGE_INTERCEPT);
    ClickNow(*page, IDC_INTEGRPAGE_CLIPBOARD);
    ClickNow(*page, IDC_INTEGRPAGE_CONTEXTMENU);
    ASSERT_TRUE(m_host->ApplyAll());
    // Starts as TRUE so that the FALSE expected below has to come from GetIntegration.
    BOOL menu = TRUE;
    CIntegrationSettings now = GetIntegration(&menu);
    EXPECT_EQ(1u, now.bIEIntercept);
    EXPECT_EQ(0u, now.bMonitorClipboard);
    // The list is kept as typed: the double space, the mixed case and the line break all stay.
    EXPECT_STREQ("exe  Mp3\r\nR0*", now.csExtList);
    EXPECT_FALSE(menu);
}

TEST_F(SettingsPagesTest, TheSitesPageShowsTheStoredSitesAndItsRemovalAdditionAndEditReachTheRegistry)
{
    ASSERT_TRUE(AddSite(CSiteLogin(TRUE, "ftp.example.test", "anna", "pw1")));
    ASSERT_TRUE(AddSite(CSiteLogin(FALSE, "http://files.example.test/", "bert", "pw2")));
    ReloadSettings();
    auto* page = dynamic_cast<CSitesOptionsPage*>(Show(OptionsPageSites));
    ASSERT_TRUE(page);
    HWND list = ::GetDlgItem(*page, IDC_SITESPAGE_LIST);
    ASSERT_EQ(2, page->GetItemCount());
    // The list's own object is needed to read the text of a cell; column 1 holds the user name.
    auto* sites = dynamic_cast<CListCtrl*>(CWnd::FromHandle(list));
    ASSERT_TRUE(sites);
    EXPECT_STREQ("bert", sites->GetItemText(1, 1));
    EXPECT_STREQ("http://files.example.test/", page->GetItemRecord(1)->m_csSite);
    // No row is selected yet, so there is nothing to remove.
    EXPECT_FALSE(IsEnabled(*page, IDC_CONTENTLIST_REMOVE));
    SaveShot(*m_host, "sites-page");

    // After the row is selected, the page is sent the list's WM_COMMAND by hand, and the Remove
    // button is expected to follow the selection from then on.
    SelectRow(list, 0);
    ::SendMessageA(*page, WM_COMMAND, MAKEWPARAM(IDC_SITESPAGE_LIST, 0), 0);
    EXPECT_TRUE(IsEnabled(*page, IDC_CONTENTLIST_REMOVE));
    // Removing row 0 moves the second site, bert's, up to row 0, where the edit below finds it.
    ClickNow(*page, IDC_CONTENTLIST_REMOVE);
    EXPECT_EQ(1, page->GetItemCount());
    EXPECT_TRUE(page->IsModified());

    // A site added and the remaining one edited with the Site Properties dialog.
    int left = ClickAnswered(*page, IDC_CONTENTLIST_ADD, {
        [&](HWND dlg) {
            // The step reports false as long as the Site Properties dialog cannot be found, and
            // true once it has filled the dialog in and pressed OK.
            if (!FindDialog("Site Properties"))
                return false;
            SetItemText(dlg, IDC_SITEPROP_SITE, "new.example.test");
            ClickNow(dlg, IDC_SITEPROP_LOGIN);
            SetItemText(dlg, IDC_SITEPROP_USER, "carl");
            SetItemText(dlg, IDC_SITEPROP_PASSWORD, "pw3");
            Click(dlg, IDOK);
            return true;
        }});
    EXPECT_EQ(0, left);
    // One site was left and one was added; the new one stands at the end, in row 1.
    ASSERT_EQ(2, page->GetItemCount());
    EXPECT_STREQ("carl", sites->GetItemText(1, 1));
    SelectRow(list, 0);
    left = ClickAnswered(*page, IDC_CONTENTLIST_EDIT, {
        [&](HWND dlg) {
            if (!FindDialog("Site Properties"))
                return false;
            // Only the user name is typed, so the site and the password must come through the edit
            // as they were, which the read-back of "pw2" checks.
            SetItemText(dlg, IDC_SITEPROP_USER, "bertha");
            Click(dlg, IDOK);
            return true;
        }});
    EXPECT_EQ(0, left);
    EXPECT_STREQ("bertha", sites->GetItemText(0, 1));

    ASSERT_TRUE(m_host->ApplyAll());
    ReloadSettings();
    // The order in the registry follows the rows of the list: the edited site is 0 and the added
    // one is 1.
    ASSERT_EQ(2, GetSiteCount());
    CSiteLogin first = GetSite(0);
    EXPECT_STREQ("http://files.example.test/", first.m_csSite);
    EXPECT_STREQ("bertha", first.m_login.GetUser());
    EXPECT_STREQ("pw2", first.m_login.GetPassword());
    CSiteLogin added = GetSite(1);
    EXPECT_STREQ("new.example.test", added.m_csSite);
    EXPECT_STREQ("carl", added.m_login.GetUser());
    EXPECT_STREQ("pw3", added.m_login.GetPassword());
}

// Where RecordPlay puts the file names. The player is a plain function pointer and cannot capture
// a local vector, so the test lends it one through this pointer; null means nothing is recorded.
std::vector<std::string>* g_played = nullptr;
// Stands in for the sound player and reports success without making a sound.
BOOL RecordPlay(const char* file)
{
    if (g_played)
        g_played->push_back(file);
    return TRUE;
}

TEST_F(SettingsPagesTest, TheSoundsPageShowsStoresAndPlaysThroughTheSoundPlayer)
{
    // The four slots cover on with a file, off with a file, and off without one, so the page has
    // to show a path even for a sound that is off.
    SetSound(0, TRUE, "C:\\sounds\\start.wav");
    SetSound(1, FALSE, "C:\\sounds\\done.wav");
    SetSound(2, TRUE, "C:\\sounds\\failed.wav");
    SetSound(3, FALSE, "");
    ReloadSettings();
    COptionsPage* page = Show(OptionsPageSounds);
    ASSERT_TRUE(page);
    const struct { int check, file, play; bool on; const char* path; } rows[] = {
        {IDC_SOUNDSPAGE_CHECK0, IDC_SOUNDSPAGE_FILE0, IDC_SOUNDSPAGE_PLAY0, true, "C:\\sounds\\start.wav"},
        {IDC_SOUNDSPAGE_CHECK1, IDC_SOUNDSPAGE_FILE1, IDC_SOUNDSPAGE_PLAY1, false, "C:\\sounds\\done.wav"},
        {IDC_SOUNDSPAGE_CHECK2, IDC_SOUNDSPAGE_FILE2, IDC_SOUNDSPAGE_PLAY2, true, "C:\\sounds\\failed.wav"},
        {IDC_SOUNDSPAGE_CHECK3, IDC_SOUNDSPAGE_FILE3, IDC_SOUNDSPAGE_PLAY3, false, ""},
    };
    // The check box governs its whole row. The browse button is a child of the file field, not of
    // the page, so it is looked up in that field's window.
    for (const auto& r : rows) {
        EXPECT_EQ(r.on, IsChecked(*page, r.check)) << r.check;
        EXPECT_EQ(r.path, ItemText(*page, r.file)) << r.check;
        EXPECT_EQ(r.on, IsEnabled(*page, r.file)) << r.check;
        EXPECT_EQ(r.on, IsEnabled(*page, r.play)) << r.check;
        EXPECT_EQ(r.on, IsEnabled(::GetDlgItem(*page, r.file), CButtonEdit::kButtonId)) << r.check;
    }
    EXPECT_FALSE(page->IsModified());
    SaveShot(*m_host, "sounds-page");

    std::vector<std::string> played;
    g_played = &played;
    // The earlier player is kept and put back right after the click, and g_played is cleared while
    // the vector still exists.
    PFN_PlaySoundFile old = SetSoundPlayer(&RecordPlay);
    ClickNow(*page, IDC_SOUNDSPAGE_PLAY2);
    SetSoundPlayer(old);
    g_played = nullptr;
    // Exactly one entry: the button plays the file of its own row and no other, and playing does
    // not mark the page.
    EXPECT_EQ((std::vector<std::string>{"C:\\sounds\\failed.wav"}), played);
    EXPECT_FALSE(page->IsModified());

    ClickNow(*page, IDC_SOUNDSPAGE_CHECK2);
    EXPECT_FALSE(IsEnabled(*page, IDC_SOUNDSPAGE_FILE2));
    EXPECT_FALSE(IsEnabled(*page, IDC_SOUNDSPAGE_PLAY2));
    EXPECT_TRUE(page->IsModified());
    // Sound 3 was off and so its field was disabled; it is switched on before a path is put in.
    ClickNow(*page, IDC_SOUNDSPAGE_CHECK3);
    SetItemText(*page, IDC_SOUNDSPAGE_FILE3, "C:\\sounds\\all.wav");
    ASSERT_TRUE(m_host->ApplyAll());
    ReloadSettings();
    // Sound 2 was switched off but keeps its path, and sounds 0 and 1 were not touched.
    const struct { BOOL on; const char* path; } stored[] = {
        {TRUE, "C:\\sounds\\start.wav"}, {FALSE, "C:\\sounds\\done.wav"},
        {FALSE, "C:\\sounds\\failed.wav"}, {TRUE, "C:\\sounds\\all.wav"},
    };
    for (int i = 0; i < 4; ++i) {
        CString file;
        EXPECT_EQ(stored[i].on, GetSound(i, &file)) << i;
        EXPECT_STREQ(stored[i].path, file) << i;
    }
}

}  // namespace
