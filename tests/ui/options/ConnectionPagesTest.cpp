// The connection pages of the options dialog under Wine: each page shows what the registry holds once the
// store has loaded it, refuses what it must with its own message and stays shown, and stores what a user
// typed when it is applied.
#include <winsock2.h>
#include <windows.h>
#include <commctrl.h>

#include <gtest/gtest.h>

#include <shlobj.h>

#include "OptionsTestSupport.h"
#include "core/FileUtils.h"
#include "core/RegistryKey.h"
#include "core/Settings.h"
#include "engine/dialup/FakeRasApi.h"
#include "resources/resource.h"
#include "setup/Shortcuts.h"
#include "ui/OptionsPage.h"

using namespace options_test;

namespace {

// Drives the connection pages from registry to dialog and back. A test writes raw values through
// the fixture, loads them into the settings, opens a page and compares its controls; it then
// types, presses OK and looks at both the settings getters and the raw registry values. PressOK
// returns the message texts that came up, so an empty result together with a closed dialog means
// that the page was accepted. After a refusal the dialog stays open with what was typed, and
// several tests go on from that state.
class ConnectionPagesTest : public ::testing::Test
{
protected:
    // Presses OK with a user answering the message boxes; the texts of the boxes.
    std::vector<std::string> PressOK()
    {
        // The click runs inside RunAnsweringBoxes because a message box would otherwise block the
        // test. The texts keep the order of the boxes, and an accepted page gives an empty vector.
        std::vector<std::string> texts;
        for (const Box& box : RunAnsweringBoxes([] { Click(OptionsWindow(), IDOK); }))
            texts.push_back(box.text);
        // Whatever OK left in the message queue is handled before the caller looks at the dialog
        // or the settings.
        PumpPending();
        return texts;
    }
    // Needs an open dialog, since the instance is used without a test for null. After an accepted
    // OK the dialog is gone and must be opened again first.
    COptionsPage* Page(int index) { return COptionsDlg::GetInstance()->GetExistingPage(index); }

    COptionsFixture m_f;
};

// The temporary folder without its closing backslash, so that a caller can append "\\name":
// "C:\\Temp\\" becomes "C:\\Temp".
std::string TempFolder()
{
    // Zeroed, so that the result is an empty string if the call below writes nothing.
    char path[MAX_PATH] = {};
    ::GetTempPathA(MAX_PATH, path);
    std::string folder = path;
    // The test for empty comes first because back() must not be called on an empty string.
    if (!folder.empty() && folder.back() == '\\')
        folder.pop_back();
    return folder;
}

}  // namespace

TEST_F(ConnectionPagesTest, GeneralShowsTheStoredValuesRefusesAMissingFolderAndStoresWhatWasTyped)
{
    std::string folder = TempFolder() + "\\tw-general-page";
    ::CreateDirectoryA(folder.c_str(), nullptr);
    // A null subkey means the settings root itself; a name such as "TimeoutParams" means a key
    // below it.
    m_f.PutDWord(nullptr, "iConnType", 2);
    m_f.PutString(nullptr, "csDefDownloadFolder", folder.c_str());
    m_f.PutDWord(nullptr, "dwLogEntryNumber", 321);
    // Three neighbouring values, 31, 32 and 33, so that a field bound to the wrong timeout is
    // noticed.
    m_f.PutDWord("TimeoutParams", "dwConnect", 31);
    m_f.PutDWord("TimeoutParams", "dwTransfer", 32);
    m_f.PutDWord("TimeoutParams", "dwRetry", 33);
    m_f.Load();
    ASSERT_NE(nullptr, m_f.Open(OptionsPageGeneral));
    HWND hPage = ShownPage();
    Shot(OptionsWindow(), "options-general");
    // The list must offer as many items as there are connection types, and the stored number 2 is
    // an index into them.
    EXPECT_EQ(static_cast<size_t>(GetConnTypeCount()), ComboItems(hPage, IDC_OPTGEN_CONN_TYPE).size());
    EXPECT_EQ(std::string(GetConnTypeName(2)), ComboText(hPage, IDC_OPTGEN_CONN_TYPE));
    EXPECT_EQ(folder, ItemText(hPage, IDC_OPTGEN_FOLDER));
    EXPECT_EQ("321", ItemText(hPage, IDC_OPTGEN_LOG_ENTRIES));
    EXPECT_EQ("31", ItemText(hPage, IDC_OPTGEN_CONNECT));
    EXPECT_EQ("32", ItemText(hPage, IDC_OPTGEN_TRANSFER));
    EXPECT_EQ("33", ItemText(hPage, IDC_OPTGEN_RETRY));
    // Showing stored values is not a change; the page may be marked only after the user has typed.
    EXPECT_FALSE(Page(OptionsPageGeneral)->IsModified());

    // A name below the folder just made, so the parent exists and only the last part is missing.
    std::string missing = folder + "\\not-there";
    Type(hPage, IDC_OPTGEN_FOLDER, missing.c_str());
    std::vector<std::string> texts = PressOK();
    // One box and no more: the refusal ends the OK, and the same page stays shown so that the user
    // can correct the field.
    ASSERT_EQ(1u, texts.size());
    EXPECT_EQ("Folder " + missing + " doesn't exist or you\ndon't have enough rights to access it.", texts[0]);
    ASSERT_TRUE(IsOptionsDialogOpen());
    EXPECT_EQ(hPage, ShownPage());

    Type(hPage, IDC_OPTGEN_FOLDER, folder.c_str());
    ChooseComboItem(hPage, IDC_OPTGEN_CONN_TYPE, 5);
    Type(hPage, IDC_OPTGEN_CONNECT, "41");
    Type(hPage, IDC_OPTGEN_TRANSFER, "x");   // not a number: 0
    Type(hPage, IDC_OPTGEN_RETRY, "43");
    Type(hPage, IDC_OPTGEN_LOG_ENTRIES, "4444");
    // With the existing folder typed back in, the same OK goes through and closes the dialog.
    EXPECT_TRUE(PressOK().empty());
    EXPECT_FALSE(IsOptionsDialogOpen());
    DWORD value = 0;
    // These two are read from the registry itself, the timeouts below through the settings, so
    // both the stored and the loaded side are covered.
    ASSERT_TRUE(m_f.GetDWord(nullptr, "iConnType", &value));
    EXPECT_EQ(5u, value);
    ASSERT_TRUE(m_f.GetDWord(nullptr, "dwLogEntryNumber", &value));
    EXPECT_EQ(4444u, value);
    CTimeoutParams timeouts = GetTimeoutParams();
    EXPECT_EQ(41u, timeouts.dwConnect);
    EXPECT_EQ(0u, timeouts.dwTransfer);
    EXPECT_EQ(43u, timeouts.dwRetry);
    ::RemoveDirectoryA(folder.c_str());
}

TEST_F(ConnectionPagesTest, ProxyShowsTheStoredRecordsAndRefusesInconsistentProxies)
{
    // Both proxies are set up complete and consistent, so each refusal below comes from the one
    // thing the test has just changed or left undone.
    m_f.PutDWord("HTTP_ProxyInfo", "bUse", 1);
    m_f.PutString("HTTP_ProxyInfo", "csAddr", "proxy.example");
    m_f.PutDWord("HTTP_ProxyInfo", "iPort", 3128);
    m_f.PutDWord("FTP_ProxyInfo", "eMode", FTPProxyServer);
    m_f.PutDWord("FTP_ProxyInfo", "bPasv", 1);
    m_f.PutString("FTP_ProxyInfo", "csAddr", "ftpgate.example");
    m_f.PutDWord("FTP_ProxyInfo", "iPort", 2121);
    m_f.PutString("FTP_ProxyInfo", "csUserName", "gateuser");
    m_f.Load();
    ASSERT_NE(nullptr, m_f.Open(OptionsPageProxy));
    HWND hPage = ShownPage();
    Shot(OptionsWindow(), "options-proxy");
    EXPECT_TRUE(IsChecked(hPage, IDC_OPTPROXY_HTTP));
    EXPECT_EQ("proxy.example", ItemText(hPage, IDC_OPTPROXY_HTTP_ADDRESS));
    EXPECT_EQ("3128", ItemText(hPage, IDC_OPTPROXY_HTTP_PORT));
    EXPECT_EQ("FTP proxy", ComboText(hPage, IDC_OPTPROXY_FTP_MODE));
    EXPECT_EQ("ftpgate.example", ItemText(hPage, IDC_OPTPROXY_FTP_ADDRESS));
    EXPECT_EQ("2121", ItemText(hPage, IDC_OPTPROXY_FTP_PORT));
    EXPECT_EQ("gateuser", ItemText(hPage, IDC_OPTPROXY_FTP_USER));
    EXPECT_TRUE(IsChecked(hPage, IDC_OPTPROXY_PASV));
    // The login field is enabled here because the mode is FTP proxy; the modes chosen later change
    // which FTP fields can be used.
    EXPECT_TRUE(IsEnabled(hPage, IDC_OPTPROXY_FTP_USER));

    // Unchecking HTTP disables its fields; "Use HTTP proxy" then needs it.
    Click(hPage, IDC_OPTPROXY_HTTP);
    EXPECT_FALSE(IsEnabled(hPage, IDC_OPTPROXY_HTTP_ADDRESS));
    EXPECT_FALSE(IsEnabled(hPage, IDC_OPTPROXY_HTTP_CHECK));
    ChooseComboItem(hPage, IDC_OPTPROXY_FTP_MODE, FTPProxyViaHTTP);
    // Through the HTTP proxy no FTP address is needed, so the field is disabled, while passive
    // mode still applies and stays available.
    EXPECT_FALSE(IsEnabled(hPage, IDC_OPTPROXY_FTP_ADDRESS));
    EXPECT_TRUE(IsEnabled(hPage, IDC_OPTPROXY_PASV));
    std::vector<std::string> texts = PressOK();
    ASSERT_EQ(1u, texts.size());
    EXPECT_EQ("You chose FTP through HTTP proxy. This requires the HTTP proxy to be defined.", texts[0]);

    // An FTP proxy without an address is wrong; so is an HTTP proxy without one.
    ChooseComboItem(hPage, IDC_OPTPROXY_FTP_MODE, FTPProxyServer);
    // The HTTP box is still unchecked at this point, so the FTP address is all that can be
    // refused.
    Type(hPage, IDC_OPTPROXY_FTP_ADDRESS, "");
    texts = PressOK();
    ASSERT_EQ(1u, texts.size());
    EXPECT_EQ("FTP proxy information is wrong.", texts[0]);
    // Checks HTTP again. The FTP address is still empty as well, yet the single message expected
    // is about HTTP: that proxy is examined first and the first error ends the OK.
    Click(hPage, IDC_OPTPROXY_HTTP);
    Type(hPage, IDC_OPTPROXY_HTTP_ADDRESS, "");
    texts = PressOK();
    ASSERT_EQ(1u, texts.size());
    EXPECT_EQ("HTTP proxy information is wrong.", texts[0]);
    // A port that is not a number is refused by the field itself.
    Type(hPage, IDC_OPTPROXY_HTTP_ADDRESS, "127.0.0.1");
    // The number is parsed before the proxies are judged: the FTP address is still empty, but the
    // message is the one about the integer.
    Type(hPage, IDC_OPTPROXY_HTTP_PORT, "80a");
    texts = PressOK();
    ASSERT_EQ(1u, texts.size());
    EXPECT_EQ("Please enter an integer.", texts[0]);
    EXPECT_TRUE(IsOptionsDialogOpen());
    // Four refused attempts have stored nothing; the settings still hold the address that was
    // loaded.
    EXPECT_STREQ("proxy.example", GetHTTP_ProxyInfo().m_csAddr);

    // Direct FTP with an empty address applies quietly and keeps the stored FTP address.
    Type(hPage, IDC_OPTPROXY_HTTP_PORT, "8080");
    ChooseComboItem(hPage, IDC_OPTPROXY_FTP_MODE, FTPProxyNone);
    EXPECT_TRUE(PressOK().empty());
    EXPECT_FALSE(IsOptionsDialogOpen());
    CHTTPProxyInfo http = GetHTTP_ProxyInfo();
    EXPECT_TRUE(http.m_bUse);
    EXPECT_STREQ("127.0.0.1", http.m_csAddr);
    EXPECT_EQ(8080, http.m_iPort);
    CFTPProxyInfo ftp = GetFTP_ProxyInfo();
    // The mode changed to direct, but the address and port of the gateway stay stored, so the user
    // finds them again when switching back.
    EXPECT_EQ(FTPProxyNone, ftp.m_eMode);
    EXPECT_STREQ("ftpgate.example", ftp.m_csAddr);
    EXPECT_EQ(2121, ftp.m_iPort);
    // The same address read from the registry, to show that it was written and not just kept in
    // memory.
    std::string addr;
    ASSERT_TRUE(m_f.GetString("HTTP_ProxyInfo", "csAddr", &addr));
    EXPECT_EQ("127.0.0.1", addr);
}

// The counterpart of the refusal above: an empty HTTP address is accepted when the proxy is
// unchecked.
TEST_F(ConnectionPagesTest, ProxyUncheckedStopsUsingTheStoredProxy)
{
    m_f.PutDWord("HTTP_ProxyInfo", "bUse", 1);
    m_f.PutString("HTTP_ProxyInfo", "csAddr", "proxy.example");
    m_f.PutDWord("HTTP_ProxyInfo", "iPort", 3128);
    m_f.Load();
    ASSERT_NE(nullptr, m_f.Open(OptionsPageProxy));
    HWND hPage = ShownPage();
    Click(hPage, IDC_OPTPROXY_HTTP);
    Type(hPage, IDC_OPTPROXY_HTTP_ADDRESS, "");
    EXPECT_TRUE(PressOK().empty());
    EXPECT_FALSE(GetHTTP_ProxyInfo().m_bUse);
    // Starts as 1, so the 0 expected below can only come from the registry.
    DWORD use = 1;
    ASSERT_TRUE(m_f.GetDWord("HTTP_ProxyInfo", "bUse", &use));
    EXPECT_EQ(0u, use);
}

TEST_F(ConnectionPagesTest, DialUpListsThePhoneBookSelectsTheStoredEntryAndStoresTheLogin)
{
    CFakeRasApi ras;
    ras.AddEntry("Office", "1", "", "", false);
    ras.AddEntry("Home", "2", "", "", false);
    // The phone book comes from the fake from here on. The fake lives on this test's stack, so the
    // earlier object is put back at the end, before the fake is destroyed.
    IRasApi* previous = SetRasApi(&ras);
    // Written in lower case while the phone book says "Home": the stored entry must be found
    // without regard to case.
    m_f.PutString(nullptr, "csActiveDialUp", "home");
    m_f.PutDWord(nullptr, "DialUpUserPass.m_bUsername", 1);
    m_f.PutString(nullptr, "DialUpUserPass.m_csUsername", "dialer");
    m_f.PutDWord("AutoDial", "On", 1);
    m_f.PutDWord("AutoDial", "Times", 7);
    m_f.PutDWord("AutoDial", "Sec", 9);
    m_f.Load();
    // Opened directly and without pumping messages, so that the page can be seen before the scan
    // has reported its entries.
    ShowOptionsDialog(OptionsPageDialUp);
    HWND hPage = ShownPage();
    ASSERT_NE(nullptr, hPage);
    // Before the scan has reported: one disabled item.
    EXPECT_EQ(std::vector<std::string>{"Scanning, please wait"}, ComboItems(hPage, IDC_OPTDIALUP_ENTRY));
    EXPECT_FALSE(IsEnabled(hPage, IDC_OPTDIALUP_ENTRY));
    // The login and redial fields do not depend on the scan and are filled already. A field is
    // enabled by its own check box, so the user name can be edited and the password cannot.
    EXPECT_TRUE(IsChecked(hPage, IDC_OPTDIALUP_USE_USER));
    EXPECT_EQ("dialer", ItemText(hPage, IDC_OPTDIALUP_USER));
    EXPECT_TRUE(IsEnabled(hPage, IDC_OPTDIALUP_USER));
    EXPECT_FALSE(IsChecked(hPage, IDC_OPTDIALUP_USE_PASSWORD));
    EXPECT_FALSE(IsEnabled(hPage, IDC_OPTDIALUP_PASSWORD));
    EXPECT_TRUE(IsChecked(hPage, IDC_OPTDIALUP_AUTO_REDIAL));
    EXPECT_EQ("7", ItemText(hPage, IDC_OPTDIALUP_RETRIES));
    EXPECT_EQ("9", ItemText(hPage, IDC_OPTDIALUP_WAIT));

    // Pumping messages lets the scan's report reach the page, which then fills and enables the
    // list.
    ASSERT_TRUE(PumpUntil([&] { return IsEnabled(hPage, IDC_OPTDIALUP_ENTRY); }));
    // "Never dial" comes before the phone book, so its entries begin at index 1; choosing 1 below
    // means "Office".
    EXPECT_EQ((std::vector<std::string>{"Never dial", "Office", "Home"}), ComboItems(hPage, IDC_OPTDIALUP_ENTRY));
    EXPECT_EQ("Home", ComboText(hPage, IDC_OPTDIALUP_ENTRY));
    // Replacing the placeholder by the real entries and selecting the stored one must not mark the
    // page.
    EXPECT_FALSE(Page(OptionsPageDialUp)->IsModified());
    Shot(OptionsWindow(), "options-dialup");

    ChooseComboItem(hPage, IDC_OPTDIALUP_ENTRY, 1);
    Click(hPage, IDC_OPTDIALUP_USE_PASSWORD);
    EXPECT_TRUE(IsEnabled(hPage, IDC_OPTDIALUP_PASSWORD));
    Type(hPage, IDC_OPTDIALUP_PASSWORD, "s3cret");
    // Switches redialling off before the count is typed. Both are stored independently: On becomes
    // 0 and Times still becomes 12.
    Click(hPage, IDC_OPTDIALUP_AUTO_REDIAL);
    Type(hPage, IDC_OPTDIALUP_RETRIES, "12");
    EXPECT_TRUE(PressOK().empty());
    EXPECT_FALSE(IsOptionsDialogOpen());
    EXPECT_STREQ("Office", GetActiveDialUp());
    CDialUpUserPass login = GetDialUpUserPass();
    EXPECT_EQ(1u, login.m_bPassword);
    EXPECT_STREQ("s3cret", login.m_csPassword);
    CAutoDialSettings dial = GetAutoDial();
    EXPECT_EQ(0u, dial.On);
    EXPECT_EQ(12u, dial.Times);
    std::string stored;
    ASSERT_TRUE(m_f.GetString(nullptr, "csActiveDialUp", &stored));
    EXPECT_EQ("Office", stored);
    // The password is not kept in clear.
    {
        // The raw value is read from the key, since GetDialUpUserPass returns the password as it
        // was typed and would not show how it is stored.
        CRegistryKey key;
        ASSERT_TRUE(m_f.Root().OpenKey(key));
        DWORD type = 0;
        ASSERT_TRUE(GetRawValue(key, "DialUpUserPass.m_csPassword", &type, &stored));
        EXPECT_EQ(std::string::npos, stored.find("s3cret"));
    }
    // Restored once the dialog is closed, when no page is left to ask the fake for entries.
    SetRasApi(previous);
}

TEST_F(ConnectionPagesTest, DialUpAppliedBeforeTheScanEndedStoresNoEntryAndAClosedPageIsLeftAlone)
{
    CFakeRasApi ras;
    ras.AddEntry("Office", "1", "", "", false);
    IRasApi* previous = SetRasApi(&ras);
    m_f.PutString(nullptr, "csActiveDialUp", "Office");
    m_f.Load();
    // No messages are pumped after this, which keeps the page in its scanning state for the Apply
    // below.
    ShowOptionsDialog(OptionsPageDialUp);
    COptionsPage* pPage = Page(OptionsPageDialUp);
    ASSERT_NE(nullptr, pPage);
    // No message has been handled yet, so the scan cannot have reported to the page.
    EXPECT_TRUE(pPage->Apply());
    // The list held just the placeholder, so there was no entry to store: the loaded "Office" is
    // replaced by an empty name.
    EXPECT_STREQ("", GetActiveDialUp());
    // Closed at once: the page waits for its worker, which then finds nobody to tell.
    ::DestroyWindow(OptionsWindow());
    EXPECT_FALSE(IsOptionsDialogOpen());
    // Delivers anything still queued after the page is gone; it must not reach a destroyed page.
    PumpPending();
    SetRasApi(previous);
}

TEST_F(ConnectionPagesTest, TrafficModesOpenOnTheCurrentModeAndLimitTheShownTabTo20Downloads)
{
    // The current mode decides which tab the page opens on. The numbered keys belong to the modes:
    // TrafficMode1 is shown on the Fast tab and TrafficMode2 on the Medium one.
    m_f.PutDWord(nullptr, "eTrafficMode", TrafficStopped);
    m_f.PutDWord("TrafficMode1", "dwMaxDownloads", 4);
    m_f.PutDWord("TrafficMode1", "dwMinSectSize", 50000);
    m_f.PutDWord("TrafficMode1", "dwMaxSectPerDownload", 6);
    m_f.PutDWord("TrafficMode1", "dwTransferQuota", 70000);
    m_f.Load();
    ASSERT_NE(nullptr, m_f.Open(OptionsPageTrafficModes));
    HWND hPage = ShownPage();
    HWND hTab = ::GetDlgItem(hPage, IDC_OPTTRAFFIC_TABS);
    EXPECT_EQ(4, static_cast<int>(::SendMessageA(hTab, TCM_GETITEMCOUNT, 0, 0)));
    EXPECT_EQ(TrafficStopped, static_cast<int>(::SendMessageA(hTab, TCM_GETCURSEL, 0, 0)));
    // The Stopped tab shows only the tab control and its text.
    for (HWND h = ::GetWindow(hPage, GW_CHILD); h; h = ::GetWindow(h, GW_HWNDNEXT)) {
        // Compared for equality, so the test fails for a control that is visible and should not
        // be, as well as for one of these two being hidden.
        int id = ::GetDlgCtrlID(h);
        EXPECT_EQ(id == IDC_OPTTRAFFIC_TABS || id == IDC_OPTTRAFFIC_STOPPED_TEXT, ::IsWindowVisible(h) != FALSE) << id;
    }
    RECT rcTab, rcPage;
    ::GetClientRect(hPage, &rcPage);
    ::GetWindowRect(hTab, &rcTab);
    // A client rectangle starts at 0, so its right edge is the width; the tab's rectangle is in
    // screen coordinates and needs the subtraction.
    EXPECT_EQ(rcPage.right, rcTab.right - rcTab.left);   // the tab control fills the page
    Shot(OptionsWindow(), "options-traffic-stopped");

    ClickTab(hTab, TrafficFast);
    EXPECT_FALSE(IsShown(hPage, IDC_OPTTRAFFIC_STOPPED_TEXT));
    EXPECT_TRUE(IsShown(hPage, IDC_OPTTRAFFIC_QUOTA));
    EXPECT_EQ("4", ItemText(hPage, IDC_OPTTRAFFIC_MAX_DOWNLOADS));
    EXPECT_EQ("50000", ItemText(hPage, IDC_OPTTRAFFIC_MIN_SECTION));
    EXPECT_EQ("6", ItemText(hPage, IDC_OPTTRAFFIC_MAX_SECTIONS));
    EXPECT_EQ("70000", ItemText(hPage, IDC_OPTTRAFFIC_QUOTA));
    Shot(OptionsWindow(), "options-traffic-fast");
    // Leaving a tab and coming back passes its values through the shared fields. They must return
    // unchanged, and the refilling must not mark the page.
    ClickTab(hTab, TrafficStopped);
    ClickTab(hTab, TrafficFast);
    EXPECT_EQ("4", ItemText(hPage, IDC_OPTTRAFFIC_MAX_DOWNLOADS));
    PumpPending();
    EXPECT_FALSE(Page(OptionsPageTrafficModes)->IsModified());

    // 25 on Fast and another tab shown: stored unchecked. 25 on the shown tab: refused.
    Type(hPage, IDC_OPTTRAFFIC_MAX_DOWNLOADS, "25");
    // Leaving the Fast tab keeps its 25 without checking it; OK then examines the fields of the
    // Medium tab, which are in range.
    ClickTab(hTab, TrafficMedium);
    Type(hPage, IDC_OPTTRAFFIC_QUOTA, "5000");
    EXPECT_TRUE(PressOK().empty());
    EXPECT_FALSE(IsOptionsDialogOpen());
    EXPECT_EQ(25u, GetTrafficModeInfo(TrafficFast).m_dwMaxDownloads);
    EXPECT_EQ(5000u, GetTrafficModeInfo(TrafficMedium).m_dwTransferQuota);
    DWORD value = 0;
    ASSERT_TRUE(m_f.GetDWord("TrafficMode2", "dwTransferQuota", &value));
    EXPECT_EQ(5000u, value);

    // The accepted OK closed the dialog, so the page and tab handles are stale and are fetched
    // again from the new one.
    ASSERT_NE(nullptr, m_f.Open(OptionsPageTrafficModes));
    hPage = ShownPage();
    hTab = ::GetDlgItem(hPage, IDC_OPTTRAFFIC_TABS);
    ClickTab(hTab, TrafficFast);
    EXPECT_EQ("25", ItemText(hPage, IDC_OPTTRAFFIC_MAX_DOWNLOADS));
    // A second change beside the 25 that is refused, to show that a refusal stores neither of
    // them.
    Type(hPage, IDC_OPTTRAFFIC_MAX_SECTIONS, "3");
    std::vector<std::string> texts = PressOK();
    ASSERT_EQ(1u, texts.size());
    EXPECT_EQ("Maximum 20 simultaneous downloads are allowed.", texts[0]);
    EXPECT_TRUE(IsOptionsDialogOpen());
    EXPECT_EQ(hPage, ShownPage());
    // Still the 6 from the registry, though 3 stands in the field.
    EXPECT_EQ(6u, GetTrafficModeInfo(TrafficFast).m_dwMaxSectPerDownload);
    // The limit itself is allowed. The 3 typed before the refusal is still in its field and is
    // stored together with the 20.
    Type(hPage, IDC_OPTTRAFFIC_MAX_DOWNLOADS, "20");
    EXPECT_TRUE(PressOK().empty());
    EXPECT_EQ(20u, GetTrafficModeInfo(TrafficFast).m_dwMaxDownloads);
    EXPECT_EQ(3u, GetTrafficModeInfo(TrafficFast).m_dwMaxSectPerDownload);
}

TEST_F(ConnectionPagesTest, AutomationShowsTheStoredValuesAndMakesOrRemovesTheStartupLink)
{
    // The link lies in the user's Startup folder, outside the test's settings, so one left by an
    // earlier run is deleted first; otherwise the box would start out checked.
    CString program = GetModulePath();
    DeleteShortcut(program, CSIDL_STARTUP);
    m_f.PutDWord(nullptr, "dwAutoSaveTime", 7);
    m_f.PutDWord(nullptr, "bOverwriteAlways", 1);
    m_f.Load();
    ASSERT_NE(nullptr, m_f.Open(OptionsPageAutomation));
    HWND hPage = ShownPage();
    Shot(OptionsWindow(), "options-automation");
    EXPECT_EQ("7", ItemText(hPage, IDC_OPTAUTO_SAVE_TIME));
    EXPECT_TRUE(IsChecked(hPage, IDC_OPTAUTO_OVERWRITE));
    EXPECT_FALSE(IsChecked(hPage, IDC_OPTAUTO_STARTUP));

    Click(hPage, IDC_OPTAUTO_STARTUP);
    // The stored 1 means this box was checked, so the click switches overwriting off.
    Click(hPage, IDC_OPTAUTO_OVERWRITE);
    Type(hPage, IDC_OPTAUTO_SAVE_TIME, "");   // empty: 0 minutes
    EXPECT_TRUE(PressOK().empty());
    CString link;
    EXPECT_TRUE(FindShortcut(program, CSIDL_STARTUP, link));
    EXPECT_EQ(0u, GetAutoSaveTime());
    EXPECT_FALSE(GetOverwriteAlways());
    // Starts as 1, to tell a stored 0 from a value that was not read.
    DWORD value = 1;
    ASSERT_TRUE(m_f.GetDWord(nullptr, "dwAutoSaveTime", &value));
    EXPECT_EQ(0u, value);

    // Opened anew so that the box is set from the link that now exists; unchecking it and pressing
    // OK must remove the link again.
    ASSERT_NE(nullptr, m_f.Open(OptionsPageAutomation));
    hPage = ShownPage();
    EXPECT_TRUE(IsChecked(hPage, IDC_OPTAUTO_STARTUP));
    Click(hPage, IDC_OPTAUTO_STARTUP);
    EXPECT_TRUE(PressOK().empty());
    EXPECT_FALSE(FindShortcut(program, CSIDL_STARTUP, link));
}

TEST_F(ConnectionPagesTest, ProxyImportShowsTheBrowsersProxyAndMarksThePage)
{
    // The browser's settings are the user's own and not under the test's root, so the value
    // changed here is saved first and put back at the end.
    const char kInternetSettings[] = "Software\\Microsoft\\Windows\\CurrentVersion\\Internet Settings";
    CRegistryKey browser;
    ASSERT_TRUE(browser.Create(HKEY_CURRENT_USER, kInternetSettings));
    CString previous;
    // Tells a missing value from one that is present, which decides how it is restored.
    BOOL hadPrevious = browser.ReadString("ProxyServer", &previous);
    // One entry for each protocol, as protocol=host:port, separated by semicolons. The import has
    // to split this into the two addresses and the ports 3129 and 2121.
    browser.WriteString("ProxyServer", "http=127.0.0.1:3129;ftp=ftpgate.example:2121");
    m_f.Load();
    ASSERT_NE(nullptr, m_f.Open(OptionsPageProxy));
    HWND hPage = ShownPage();
    EXPECT_FALSE(IsChecked(hPage, IDC_OPTPROXY_HTTP));
    // The import fills the page's controls, checks the HTTP box and selects the FTP proxy mode,
    // which in turn enables the FTP fields.
    Click(hPage, IDC_OPTPROXY_IMPORT);
    EXPECT_TRUE(IsChecked(hPage, IDC_OPTPROXY_HTTP));
    EXPECT_EQ("127.0.0.1", ItemText(hPage, IDC_OPTPROXY_HTTP_ADDRESS));
    EXPECT_EQ("3129", ItemText(hPage, IDC_OPTPROXY_HTTP_PORT));
    EXPECT_EQ("FTP proxy", ComboText(hPage, IDC_OPTPROXY_FTP_MODE));
    EXPECT_EQ("ftpgate.example", ItemText(hPage, IDC_OPTPROXY_FTP_ADDRESS));
    EXPECT_TRUE(IsEnabled(hPage, IDC_OPTPROXY_FTP_ADDRESS));
    // Unlike loading, an import counts as a change by the user, and OK then stores it.
    EXPECT_TRUE(Page(OptionsPageProxy)->IsModified());
    EXPECT_TRUE(PressOK().empty());
    EXPECT_EQ(3129, GetHTTP_ProxyInfo().m_iPort);
    EXPECT_EQ(FTPProxyServer, GetFTP_ProxyInfo().m_eMode);
    // A value that was not there before is deleted, since writing an empty one would leave the
    // registry different from how it was found.
    if (hadPrevious)
        browser.WriteString("ProxyServer", previous);
    else
        ::RegDeleteValueA(browser, "ProxyServer");
}
