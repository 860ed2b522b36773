// The Site Properties dialog as the Sites options page uses it: a new entry typed in and kept in the site
// manager's settings, an existing entry edited, the login fields that follow "Requires a login", and the
// refusal of an empty site.
#include <gtest/gtest.h>

#include "DownloadDialogsTestSupport.h"
#include "core/RegistryKey.h"
#include "core/RegistryRoot.h"
#include "core/SiteLogin.h"
#include "resources/resource.h"
#include "ui/ModalUI.h"
#include "ui/SitePropertiesDlg.h"

using namespace prompt_test;
using namespace dldlg_test;

namespace {

const char kCaption[] = "Site Properties";
// The labels are enabled and disabled together with their fields, so all four are checked. The
// results below keep this order.
const int kLoginFields[] = {IDC_SITEPROP_USER_LABEL, IDC_SITEPROP_USER, IDC_SITEPROP_PASSWORD_LABEL,
                            IDC_SITEPROP_PASSWORD};

std::vector<bool> LoginFieldsEnabled(HWND dlg)
{
    std::vector<bool> enabled;
    for (int id : kLoginFields)
        enabled.push_back(::IsWindowEnabled(::GetDlgItem(dlg, id)) != FALSE);
    return enabled;
}

// The site list is shared by the whole process, so it is emptied after each test to keep entries
// from reaching the next one.
class SitePropertiesDlgTest : public ::testing::Test
{
protected:
    void TearDown() override
    {
        RemoveAllSites();
        EXPECT_FALSE(IsModalUIOpen());
    }
};

}  // namespace

TEST_F(SitePropertiesDlgTest, ANewEntryNeedsASiteAndKeepsItsLoginInTheSiteManager)
{
    CSitePropertiesDlg dlg;
    std::vector<bool> atStart, afterLogin;
    std::string message;
    INT_PTR result = 0;
    // The first OK meets an empty site and is refused. The same dialog then stays open, takes the
    // missing values and is accepted with Return.
    int left = RunAnswered([&] { result = dlg.DoModal(); }, {
        OnDialog(kCaption, [&](HWND d) {
            // Read before any input: a new entry starts without a login.
            atStart = LoginFieldsEnabled(d);
            Click(d, IDOK);
        }),
        AnswerMessage(kCaption, &message),
        OnDialog(kCaption, [&](HWND d) {
            SetItemText(d, IDC_SITEPROP_SITE, "ftp.example.test");
            ::SendMessageA(::GetDlgItem(d, IDC_SITEPROP_LOGIN), BM_CLICK, 0, 0);
            // The click on the login box was sent, so the fields have already followed it here.
            afterLogin = LoginFieldsEnabled(d);
            SetItemText(d, IDC_SITEPROP_USER, "mallory");
            // The colon and the at sign separate parts of a URL, so this password shows that the
            // login is stored and read back as typed.
            SetItemText(d, IDC_SITEPROP_PASSWORD, "pa:ss@word");
        }),
        ShotStep(kCaption, "site-properties"),
        OnDialog(kCaption, [&](HWND d) { PressKey(::GetDlgItem(d, IDC_SITEPROP_PASSWORD), VK_RETURN); })});
    EXPECT_EQ(0, left);
    EXPECT_EQ("URL cannot be empty.", message);
    EXPECT_EQ((std::vector<bool>{false, false, false, false}), atStart);
    EXPECT_EQ((std::vector<bool>{true, true, true, true}), afterLogin);
    ASSERT_EQ(IDOK, result);
    ASSERT_NE(nullptr, dlg.GetSite());
    // Ownership of the new entry passes to the test, and the second call gives null. GetSite above
    // only looks at it.
    CSiteLogin* site = dlg.TakeNewSite();
    ASSERT_NE(nullptr, site);
    EXPECT_EQ(nullptr, dlg.TakeNewSite());

    // The caller adds it; it is stored with the settings and found again for its server.
    ASSERT_TRUE(AddSite(*site));
    delete site;
    CRegistryKey root;
    ASSERT_TRUE(OpenRegistryRoot(root, FALSE));
    SaveSites(root);
    // The list is emptied between saving and loading, so the entry found below can only have come
    // from the registry.
    RemoveAllSites();
    LoadSites(root);
    CSiteLogin found;
    ASSERT_GE(FindSite("ftp.example.test", &found), 0);
    EXPECT_EQ(1, found.m_login.GetUse());
    EXPECT_STREQ("mallory", found.m_login.GetUser());
    EXPECT_STREQ("pa:ss@word", found.m_login.GetPassword());
}

TEST_F(SitePropertiesDlgTest, AnEntryWithoutALoginShowsItsFieldsDisabledAndKeepsTheirContents)
{
    // The login is switched off but still has a user and a password. Disabled fields must show
    // them and must not lose them on OK.
    CSiteLogin entry(FALSE, "www.example.test", "kept-user", "kept-password");
    CSitePropertiesDlg dlg(&entry);
    std::vector<bool> enabled;
    std::string site, user;
    INT_PTR result = 0;
    int left = RunAnswered([&] { result = dlg.DoModal(); }, {OnDialog(kCaption, [&](HWND d) {
        enabled = LoginFieldsEnabled(d);
        site = ItemText(d, IDC_SITEPROP_SITE);
        user = ItemText(d, IDC_SITEPROP_USER);
        // A full URL is accepted and kept as typed, not cut down to its host name.
        SetItemText(d, IDC_SITEPROP_SITE, "http://www.example.test/files/");
        Click(d, IDOK);
    })});
    EXPECT_EQ(0, left);
    EXPECT_EQ(IDOK, result);
    EXPECT_EQ((std::vector<bool>{false, false, false, false}), enabled);
    EXPECT_EQ("www.example.test", site);
    EXPECT_EQ("kept-user", user);
    // An existing entry is edited in place and still belongs to the caller, so there is no new
    // site to take.
    EXPECT_EQ(&entry, dlg.GetSite());
    EXPECT_EQ(nullptr, dlg.TakeNewSite());
    EXPECT_STREQ("http://www.example.test/files/", entry.m_csSite);
    // Editing the site did not switch the login on.
    EXPECT_EQ(0, entry.m_login.GetUse());
    EXPECT_STREQ("kept-user", entry.m_login.GetUser());
    EXPECT_STREQ("kept-password", entry.m_login.GetPassword());
}

TEST_F(SitePropertiesDlgTest, CancelLeavesTheEntryAsItWas)
{
    CSiteLogin entry(TRUE, "www.example.test", "u", "p");
    CSitePropertiesDlg dlg(&entry);
    INT_PTR result = 0;
    int left = RunAnswered([&] { result = dlg.DoModal(); }, {OnDialog(kCaption, [&](HWND d) {
        // Gives Cancel a change to drop; without it an unchanged entry would prove nothing.
        SetItemText(d, IDC_SITEPROP_SITE, "changed");
        PressKey(::GetDlgItem(d, IDC_SITEPROP_SITE), VK_ESCAPE);
    })});
    EXPECT_EQ(0, left);
    EXPECT_EQ(IDCANCEL, result);
    // The typed site never reached the entry, so the dialog writes to it only when it is accepted.
    EXPECT_STREQ("www.example.test", entry.m_csSite);
    EXPECT_STREQ("u", entry.m_login.GetUser());
}
