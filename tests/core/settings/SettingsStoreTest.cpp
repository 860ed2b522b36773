/*
 * Checks the settings store against a registry key that belongs to the test alone. Most tests
 * follow one path: set values in memory or write them raw to the key, save or load, then compare
 * the getters or a dump of the key. A reset between save and load matters, because only then must
 * the values read back have come from the registry. SetEverything supplies the non-default store
 * that several tests share. Other tests cover rejected values, column widths, traffic limits,
 * event sounds and the window position.
 */
#include <gtest/gtest.h>

#include <string>

#include "core/SettingsData.h"
#include "core/WindowUtils.h"
#include "core/settings/SettingsFixture.h"
#include "support/RecordingSoundPlayer.h"

namespace {

// Works on a copy of the filter list and keeps its order, so comparing the result with a list of
// names also checks the sequence.
std::vector<std::string> FilterNames() {
  std::vector<std::string> names;
  CViewFilterArray copy;
  CopyFilters(copy);
  for (int i = 0; i < copy.GetSize(); ++i) names.push_back(std::string(copy[i]->m_csName));
  return names;
}

// The key does not exist yet, so whatever the getters return after the load comes from the
// built-in defaults.
TEST_F(SettingsTest, FirstStartWithoutKeyGivesTheTableDefaults) {
  LoadSettings();
  EXPECT_FALSE(m_root.KeyExists(NULL));  // loading writes nothing
  EXPECT_TRUE(GetTrafficBarOn());
  EXPECT_FALSE(GetShowDownloadFullPath());
  EXPECT_EQ(0xFFFFFFFFu, GetTrafficBar_TrafficLimit());
  EXPECT_EQ(TrafficFast, GetTrafficMode());
  COLORREF bk = 0, total = 0, sections = 0, active = 0;
  GetProgressColors(&bk, &total, &sections, &active);
  // A COLORREF is laid out as 0x00bbggrr, so 0x00FF0000 is pure blue, not red, and 0x00008000 is a
  // dark green.
  EXPECT_EQ(0x00A3A3A3u, bk);
  EXPECT_EQ(0x00FF0000u, total);
  EXPECT_EQ(0x00FF0000u, sections);
  EXPECT_EQ(0x00008000u, active);
  EXPECT_FALSE(GetMinToTray());
  EXPECT_TRUE(GetAnimateTray());
  EXPECT_EQ(12, GetConnType());
  EXPECT_TRUE(GetShowAuthorization());
  EXPECT_EQ(15u, GetAutoSaveTime());
  EXPECT_EQ(1000u, GetLogEntryNumber());
  EXPECT_EQ(3, GetDoubleClickAction());
  // With no position stored the getter returns NULL instead of an empty record, so callers have to
  // test for it.
  EXPECT_TRUE(GetMainWndPos() == NULL);
  RECT rc = GetDownPropWndRect();
  EXPECT_EQ(300, rc.left);
  EXPECT_EQ(400, rc.top);
  EXPECT_EQ(100, GetSearchResultInfoPos().x);
  EXPECT_EQ(100, GetSearchResultInfoPos().y);
  CAutoDialSettings dial = GetAutoDial();
  EXPECT_EQ(0u, dial.On);
  EXPECT_EQ(25u, dial.Times);
  EXPECT_EQ(20u, dial.Sec);
  CTimeoutParams t = GetTimeoutParams();
  EXPECT_EQ(20u, t.dwConnect);
  EXPECT_EQ(10u, t.dwTransfer);
  EXPECT_EQ(20u, t.dwRetry);
  EXPECT_TRUE(GetShowSurferFolderTree());
  EXPECT_TRUE(GetShowBasket());
  EXPECT_EQ(180u, GetBasketOptions().dwTransparency);
  EXPECT_EQ(7u, GetSchedulerGroupStates());
  EXPECT_EQ(5u, GetSearcherGroupStates());
  EXPECT_TRUE(GetDisableLog());
  EXPECT_TRUE(GetFTPLog());
  EXPECT_FALSE(GetDownloadAnonymousPassword().IsEmpty());
  CFindInfo find;
  // Cleared first, so that a true value afterwards shows GetFindInfo really filled the record.
  find.bFilename = 0;
  GetFindInfo(&find);
  EXPECT_TRUE(find.bFilename);
  EXPECT_EQ(CFindInfo::FromBeginning, find.eFrom);
  CTrafficMode fast = GetTrafficModeInfo(TrafficFast), slow = GetTrafficModeInfo(TrafficSlow);
  EXPECT_EQ(3u, fast.m_dwMaxDownloads);
  EXPECT_EQ(10485760u, fast.m_dwTransferQuota);
  EXPECT_EQ(1u, slow.m_dwMaxSectPerDownload);
  EXPECT_EQ(1024u, slow.m_dwTransferQuota);
  EXPECT_EQ(-1, GetHTTP_ProxyInfo().m_iPort);
  EXPECT_EQ(FTPProxyNone, GetFTP_ProxyInfo().m_eMode);

  // Also without a key the downloads page gets its filters, and the widths add up.
  std::vector<std::string> expected = {"All", "Active", "Finished", "Paused", "Failed"};
  EXPECT_EQ(expected, FilterNames());
  int sum = 0;
  for (int i = 0; i < GetColWidthCount(); ++i) sum += GetColWidth(i);
  EXPECT_EQ(1000, sum);
  EXPECT_EQ(0, GetColWidth(0));
  EXPECT_EQ(300, GetColWidth(1));
}

// Sets every setting to a value other than its default.
void SetEverything() {
  SetTrafficBarOn(FALSE);
  SetShowDownloadFullPath(TRUE);
  SetTrafficBar_TrafficLimit(65536);
  SetTrafficMode(TrafficSlow);
  SetProgressColors(1, 2, 3, 4);
  SetMinToTray(TRUE);
  SetAnimateTray(FALSE);
  SetConnType(4);
  SetShowAuthorization(FALSE);
  CDialUpUserPass up;
  up.m_bUsername = 1;
  up.m_bPassword = 1;
  up.m_csUsername = "dialer";
  up.m_csPassword = "dial-secret";
  SetDialUpUserPass(up);
  SetAutoSaveTime(5);
  SetLogEntryNumber(250);
  // Some fields are written straight into g_settings here, without going through a setter.
  g_settings.iDownloadListSplitterSize = 151;
  g_settings.iBrowserSplitterSize = 201;
  SetDoubleClickAction(1);
  SetCloseDnlPropInactive(TRUE);
  SetNewDownloadAdv(TRUE);
  // Fills the whole record with non-zero bytes, which is enough for a round trip that compares
  // bytes and does not interpret the position.
  memset(g_settings.rMainWndPos, 7, sizeof(g_settings.rMainWndPos));
  g_settings.rDownPropWndRect.right = 640;
  SetSurferProp(POINT{11, 12});
  SetActiveDialUp("My ISP");
  SetDefDownloadFolder("C:\\Downloads");
  g_settings.csActiveFilter = "Music";
  CAutoDialSettings dial;
  dial.On = 1;
  dial.Times = 3;
  dial.Sec = 9;
  SetAutoDial(dial);
  CTimeoutParams t;
  t.dwConnect = 1;
  t.dwTransfer = 2;
  t.dwRetry = 3;
  SetTimeoutParams(t);
  CFindInfo find;
  find.bFilename = 0;
  find.bServer = 0;
  find.bFinished = 0;
  find.bNotFinished = 0;
  find.bPaused = 0;
  find.bFailed = 0;
  find.bAdv = 1;
  find.eFrom = 0;
  find.eWhatToDo = 1;
  SetFindInfo(&find);
  for (int i = 0; i < 4; ++i) {
    CString wav;
    wav.Format("C:\\sounds\\%d.wav", i);
    SetSound(i, TRUE, wav);
  }
  for (int m = 0; m < 3; ++m) {
    CTrafficMode mode;
    // Adding m keeps the modes apart: mode 2 gets 12, 22, 32 and 42, and the round trip test
    // expects that 42 as its transfer quota.
    mode.Set(10 + m, 20 + m, 30 + m, 40 + m);
    SetTrafficModeInfo(m, mode);
  }
  SetDnlPropAutoOpen(TRUE);
  SetDnlPropAutoClose(TRUE);
  SetDnlPropDisplayMin(TRUE);
  SetDnlPropMinToTray(TRUE);
  SetWrapURLs(TRUE);
  SetLogAutoScroll(TRUE);
  SetAutoTurnOff(6);
  SetOverwriteAlways(TRUE);
  // These add up to 1000 on purpose. Loading normalises the widths, so another sum would come back
  // changed and the saved and reloaded stores would no longer match.
  const int widths[6] = {10, 290, 100, 200, 250, 150};
  for (int i = 0; i < 6; ++i) SetColWidth(i, widths[i]);
  SetActiveMainPage(2);
  SetFTPSurferLogin(TRUE);
  g_settings.bInternetSearchAdv = 1;
  SetShowSurferFolderTree(FALSE);
  SetBasketPos(POINT{5, 6});
  SetShowBasket(FALSE);
  CBasketOptions basket;
  basket.WhenURLDropped = 2;
  basket.bSurfWhenServer = 0;
  basket.bAskBeforeSurfing = 0;
  basket.bShowNetActivityGraphic = 0;
  basket.bNumOfActiveDownloads = 0;
  basket.bTrafficSpeed = 0;
  basket.bTrafficMode = 0;
  basket.bLockPosition = 1;
  basket.dwTransparency = 99;
  SetBasketOptions(basket);
  SetSearchResultInfoPos(POINT{7, 8});
  SetSchedulerOn(TRUE);
  SetSchedulerGroupStates(1);
  SetSearcherGroupStates(2);
  SetDisableLog(FALSE);
  SetFTPLog(FALSE);
  SetDownloadAnonymousPassword("dl@example.org");
  SetBrowserAnonymousPassword("br@example.org");

  CHTTPProxyInfo http;
  http.Set(TRUE, "proxy.local", 8080);
  SetHTTP_ProxyInfo(http);
  CFTPProxyInfo ftp;
  ftp.Set("ftpproxy.local", 2121, FTPProxyServer, TRUE, "proxyuser", "proxy-secret");
  SetFTP_ProxyInfo(ftp);

  AddSite(CSiteLogin(TRUE, "ftp.example.org", "siteuser", "site-secret"));
  SetCategory(0, CDownloadCategory("Archives", "C:\\Archives", "zip,rar"));
  SetCategory(1, CDownloadCategory("Music", "C:\\Music", "mp3"));
  CViewFilterArray filters;
  filters.Add(new CViewFilter("Everything", ViewFilterAll));
  CViewFilter* f = new CViewFilter("Zips", ViewFilterCategories);
  f->m_aValues.Add(0);
  filters.Add(f);
  SetFilters(filters);
  AddDownloadURL("http://example.org/a.zip");
  AddBrowserURL("ftp://example.org/");
  AddSurferFilter("*.zip");
}

TEST_F(SettingsTest, WholeStoreRoundTripsThroughTheRegistry) {
  // Saving the untouched store writes the defaults out, which gives the dump that the changed
  // store is compared with.
  SaveSettings();
  CRegDump defaults = Dump();
  ResetSettings();

  SetEverything();
  SaveSettings();
  CRegDump saved = Dump();
  // Every value of the table differs from its default, so a value that did not load back would show.
  int compared = 0;
  for (const auto& entry : defaults) {
    if (entry.first.find('|') == std::string::npos) continue;  // keys
    // rfind with position 0 can match only at the start, so this is a prefix test that skips
    // everything under the Filters key.
    if (entry.first.rfind("\\Filters", 0) == 0) continue;      // default filters vs our own
    auto it = saved.find(entry.first);
    // An entry found only in the default dump has no counterpart to compare with.
    if (it == saved.end()) continue;
    ++compared;
    EXPECT_NE(entry.second, it->second) << entry.first << " has its default in the changed store";
  }
  // Guards the loop itself: if the names in the dumps stopped matching, it would skip every entry
  // and pass without having checked anything.
  EXPECT_GT(compared, 100);  // the table, its records and the proxies

  ResetSettings();
  LoadSettings();
  EXPECT_FALSE(GetTrafficBarOn());
  EXPECT_EQ(TrafficSlow, GetTrafficMode());
  EXPECT_EQ(4, GetConnType());
  EXPECT_STREQ("dial-secret", GetDialUpUserPass().m_csPassword);
  // Read from the field and not through GetDefDownloadFolder, which would return the temporary
  // folder if this one does not exist on the machine.
  EXPECT_STREQ("C:\\Downloads", g_settings.csDefDownloadFolder);
  EXPECT_EQ(9u, GetAutoDial().Sec);
  CFindInfo find;
  GetFindInfo(&find);
  EXPECT_EQ(1, find.eWhatToDo);
  CString wav;
  EXPECT_TRUE(GetSound(3, &wav));
  EXPECT_STREQ("C:\\sounds\\3.wav", wav);
  EXPECT_EQ(42u, GetTrafficModeInfo(2).m_dwTransferQuota);
  EXPECT_EQ(99u, GetBasketOptions().dwTransparency);
  EXPECT_EQ(2121, GetFTP_ProxyInfo().m_iPort);
  EXPECT_STREQ("proxy-secret", GetFTP_ProxyInfo().m_csPassword);
  EXPECT_TRUE(GetHTTP_ProxyInfo().IsValid());
  ASSERT_EQ(1, GetSiteCount());
  EXPECT_STREQ("site-secret", GetSite(0).m_login.GetPassword());
  ASSERT_EQ(2, GetCategoryCount());
  EXPECT_STREQ("Archives", GetCategory(0).m_csName);
  std::vector<std::string> names = {"Everything", "Zips"};
  EXPECT_EQ(names, FilterNames());
  CStringArray urls;
  GetDownloadURLs(urls);
  ASSERT_EQ(1, urls.GetSize());
  EXPECT_STREQ("http://example.org/a.zip", urls[0]);
  // Column 0 keeps its 10, because the stored widths already add up to 1000 and the load has
  // nothing to spread.
  EXPECT_EQ(10, GetColWidth(0));

  // Saving what was loaded writes exactly what was there.
  SaveSettings();
  CRegDump again = Dump();
  EXPECT_TRUE(again == saved);
  // The comparison above only says whether the dumps differ; this loop names the entries that were
  // lost or changed. An entry present only in the second dump is caught by the comparison alone.
  for (const auto& entry : saved) {
    auto it = again.find(entry.first);
    if (it == again.end())
      ADD_FAILURE() << entry.first << " lost";
    else if (it->second != entry.second)
      ADD_FAILURE() << entry.first << " changed";
  }
}

// The dump includes the stored passwords, so their stored form must also come out the same from
// one save to the next.
TEST_F(SettingsTest, SavingTwiceGivesIdenticalContents) {
  SetEverything();
  SaveSettings();
  CRegDump first = Dump();
  SaveSettings();
  EXPECT_TRUE(first == Dump());
}

TEST_F(SettingsTest, NoPasswordIsStoredInClear) {
  SetEverything();
  SaveSettings();
  // Searches the data of every value under the key, whatever its name, so a password written to an
  // unexpected place would be found too.
  for (const auto& entry : Dump()) {
    for (const char* secret : {"dial-secret", "proxy-secret", "site-secret"})
      EXPECT_EQ(std::string::npos, entry.second.data.find(secret)) << entry.first;
  }
}

TEST_F(SettingsTest, MalformedValuesKeepTheirDefaultsAndTheRestLoads) {
  CRegistryKey root;
  ASSERT_TRUE(m_root.OpenKey(root));
  DWORD seven = 7, big = 99;
  SetRawValue(root, "eTrafficMode", REG_DWORD, &seven, 4);        // no such mode
  SetRawValue(root, "iConnType", REG_DWORD, &big, 4);              // no such speed name
  // "500" with its terminator takes 4 bytes, the size of a DWORD, so only the value type tells the
  // load that this is not a number.
  SetRawValue(root, "dwLogEntryNumber", REG_SZ, "500", 4);         // a string for a number
  SetRawValue(root, "csActiveDialUp", REG_DWORD, &seven, 4);       // a number for a string
  BYTE sixteen[16] = {};
  SetRawValue(root, "rMainWndPos", REG_BINARY, sixteen, 16);       // wrong length
  // Two good values stand beside the bad ones: a rejected value must cost only its own setting and
  // not end the load.
  root.WriteDWord("dwAutoSaveTime", 33);
  root.WriteString("csDefDownloadFolder", "D:\\Kept");
  LoadSettings();
  EXPECT_EQ(TrafficFast, GetTrafficMode());
  EXPECT_EQ(12, GetConnType());
  EXPECT_EQ(1000u, GetLogEntryNumber());
  EXPECT_STREQ("", GetActiveDialUp());
  EXPECT_TRUE(GetMainWndPos() == NULL);
  EXPECT_EQ(33u, GetAutoSaveTime());
  // The field is read directly, since the getter checks the disk and D:\Kept need not exist.
  EXPECT_STREQ("D:\\Kept", g_settings.csDefDownloadFolder);
}

// The password is accepted as a plain string on load. The next save replaces it under the same
// value name with binary data that no longer contains the text, so a single load and save converts
// an old key.
TEST_F(SettingsTest, PlainDialUpPasswordOfAnEarlierVersionIsRead) {
  CRegistryKey root;
  ASSERT_TRUE(m_root.OpenKey(root));
  root.WriteString("DialUpUserPass.m_csPassword", "old-plain");
  LoadSettings();
  EXPECT_STREQ("old-plain", GetDialUpUserPass().m_csPassword);
  SaveSettings();
  DWORD type = 0;
  std::string raw;
  ASSERT_TRUE(GetRawValue(root, "DialUpUserPass.m_csPassword", &type, &raw));
  EXPECT_EQ(static_cast<DWORD>(REG_BINARY), type);
  EXPECT_EQ(std::string::npos, raw.find("old-plain"));
}

// Columns 1 to 5 share what is missing or too much. The first row adds up to 990, so each of the
// five gets 2 of the missing 10 and 300 becomes 302. Five times 600 is 2000 too much, so each
// loses 400. In the last row -50 counts as 0, and the rest already makes 1000.
TEST_F(SettingsTest, ColumnWidthsAreNormalisedToAThousand) {
  struct Case {
    int in[6];
    int out[6];
  } cases[] = {
      {{0, 300, 100, 200, 250, 140}, {0, 302, 102, 202, 252, 142}},
      {{0, 0, 0, 0, 0, 0}, {0, 200, 200, 200, 200, 200}},
      {{0, 200, 200, 200, 200, 200}, {0, 200, 200, 200, 200, 200}},
      {{0, 600, 600, 600, 600, 600}, {0, 200, 200, 200, 200, 200}},
      {{-50, 300, 100, 200, 250, 150}, {0, 300, 100, 200, 250, 150}},
  };
  for (const Case& c : cases) {
    for (int i = 0; i < 6; ++i) SetColWidth(i, c.in[i]);
    // Called only after all six widths are in, because the result depends on their sum.
    NormalizeColWidths();
    for (int i = 0; i < 6; ++i) EXPECT_EQ(c.out[i], GetColWidth(i)) << "column " << i;
  }
  // Any stored sum above 1000, however large, ends as six non-negative widths summing to 1000.
  const int big[][6] = {{0, 400, 400, 400, 400, 400}, {2000000000, 5, 2000000000, 7, 1, 0}, {999, 999, 0, 0, 0, 0}};
  // The second row adds up to more than a 32-bit int can hold. In the third, an equal cut of the
  // 998 surplus would push the zero columns below zero. So only the sum and the sign are checked
  // here, not the single widths.
  for (const auto& b : big) {
    for (int i = 0; i < 6; ++i) SetColWidth(i, b[i]);
    NormalizeColWidths();
    int sum = 0;
    for (int i = 0; i < 6; ++i) {
      EXPECT_GE(GetColWidth(i), 0);
      sum += GetColWidth(i);
    }
    EXPECT_EQ(1000, sum);
  }
}

// Stores the first row of the test above as raw data and expects the same result without calling
// NormalizeColWidths, so the load must do it.
TEST_F(SettingsTest, StoredColumnWidthsLoadNormalised) {
  CRegistryKey root;
  ASSERT_TRUE(m_root.OpenKey(root));
  int stored[6] = {0, 300, 100, 200, 250, 140};
  root.WriteBinary("iColWidths", stored, sizeof(stored));
  LoadSettings();
  const int expected[6] = {0, 302, 102, 202, 252, 142};
  for (int i = 0; i < 6; ++i) EXPECT_EQ(expected[i], GetColWidth(i));
}

TEST_F(SettingsTest, TrafficStoppedHasNoLimits) {
  LoadSettings();
  // The limits follow the current mode, which is TrafficFast after a load without stored values.
  EXPECT_EQ(3u, GetMaxDownloads());
  EXPECT_EQ(5u, GetMaxSectPerDownload());
  SetTrafficMode(TrafficMedium);
  EXPECT_EQ(2u, GetMaxDownloads());
  EXPECT_EQ(10240u, GetTransferQuota());
  SetTrafficMode(TrafficStopped);
  EXPECT_EQ(0u, GetMaxDownloads());
  EXPECT_EQ(0u, GetMaxSectPerDownload());
  EXPECT_EQ(0u, GetTransferQuota());
  SetTrafficMode(9);  // not a mode: refused
  EXPECT_EQ(TrafficStopped, GetTrafficMode());
  // With 13 names the valid indexes are 0 to 12. The default type 12 is the last one, and index 13
  // gives an empty text.
  EXPECT_EQ(13, GetConnTypeCount());
  EXPECT_STREQ("1500+ kBit/sec T1/LAN", GetConnTypeName(12));
  EXPECT_STREQ("", GetConnTypeName(13));
}

TEST_F(SettingsTest, EventSoundsPlayOnlyWhenEnabled) {
  std::vector<std::string> played;
  {
    // The recorder lives only inside this block, so its list is copied out before it is destroyed.
    CRecordingSoundPlayer player;
    SetSound(0, TRUE, "C:\\start.wav");
    SetSound(1, FALSE, "C:\\done.wav");
    PlayEventSound(0);
    PlayEventSound(1);
    // No sound was set for event 7, and asking for it must simply play nothing.
    PlayEventSound(7);
    played = player.Played();
  }
  ASSERT_EQ(1u, played.size());
  EXPECT_EQ("C:\\start.wav", played[0]);
  CString file;
  // The return value is the enabled flag; the file name is handed out even when the sound is off.
  EXPECT_FALSE(GetSound(1, &file));
  EXPECT_STREQ("C:\\done.wav", file);
}

}  // namespace

namespace {

// Counterpart of the first start, where the getter gives NULL: a record of exactly the size of
// CWndPos is accepted and comes back with its flag and rectangle.
TEST_F(SettingsTest, StoredMainWindowPositionIsHandedOut) {
  CRegistryKey root;
  ASSERT_TRUE(m_root.OpenKey(root));
  CWndPos pos = {};
  pos.m_bZoomed = TRUE;
  pos.m_rcNormal.left = 10;
  pos.m_rcNormal.top = 20;
  pos.m_rcNormal.right = 810;
  pos.m_rcNormal.bottom = 620;
  root.WriteBinary("rMainWndPos", &pos, sizeof(pos));
  LoadSettings();
  const CWndPos* stored = GetMainWndPos();
  ASSERT_TRUE(stored != NULL);
  EXPECT_TRUE(stored->m_bZoomed);
  EXPECT_EQ(810, stored->m_rcNormal.right);
  EXPECT_EQ(620, stored->m_rcNormal.bottom);
}

}  // namespace
