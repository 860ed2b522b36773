/*
 * Defines the one settings object, fills in the defaults that its header leaves open, and maps its
 * members to registry values. SerializeSettings passes the table to SerializeRegTable for both
 * loading and saving, so one row serves both directions. The proxies and the three recent lists
 * have no row and are serialized separately in SettingsStore.cpp. A new plain setting needs a
 * member with a default and a row here, or it will be lost at the end of the process.
 */
#include "core/SettingsData.h"

#include <string.h>

namespace {

// These add up to 0 + 300 + 100 + 200 + 250 + 150 = 1000, which is kColWidthTotal, so
// NormalizeColWidths leaves the defaults unchanged. Keep that sum when changing one of them.
const int kDefaultColWidths[kColWidthCount] = {0, 300, 100, 200, 250, 150};

}  // namespace

// Covers the arrays, points and rectangle that have no initializer in the struct; without these
// lines a copy made on the stack, such as the defaults in SerializeSettings, would hold
// indeterminate values.
CSettingsData::CSettingsData()
    : csDownloadAnonymousPassword("guest@example.com"), csBrowserAnonymousPassword("guest@example.com") {
  memset(rMainWndPos, 0, sizeof(rMainWndPos));
  // LoadSettings writes the same left and top again before it loads, so change both places
  // together.
  rDownPropWndRect.left = 300;
  rDownPropWndRect.top = 400;
  rDownPropWndRect.right = 0;
  rDownPropWndRect.bottom = 0;
  pointSurferProp.x = 0;
  pointSurferProp.y = 0;
  pointBasketPos.x = 0;
  pointBasketPos.y = 0;
  pointSearchResultInfoPos.x = 100;
  pointSearchResultInfoPos.y = 100;
  // The size is taken from the destination; it matches the source because both arrays have
  // kColWidthCount ints.
  memcpy(iColWidths, kDefaultColWidths, sizeof(iColWidths));
}

// Constructed during static initialization, whose order between source files is unspecified, so
// constructors of globals elsewhere must not rely on its contents.
CSettingsData g_settings;

// The table is built on the first call and then shared. It refers to members of g_settings itself,
// so that object may be assigned to, as ResetSettings does, but a copy of it cannot be serialized
// through this table.
const CRegTableEntry* GetSettingsTable() {
  CSettingsData& s = g_settings;
  // The quoted names identify values already stored in users' registries: renaming one makes the
  // old value unreachable, and the setting falls back to its default. The record arrays need their
  // element count, and REG_ROW_END must stay last because SerializeRegTable is given no row count.
  static const CRegTableEntry table[] = {
      REG_ROW_DWORD("bTrafficBarOn", s.bTrafficBarOn),
      REG_ROW_DWORD("bShowDownloadFullPath", s.bShowDownloadFullPath),
      REG_ROW_DWORD("dwTrafficBar_TrafficLimit", s.dwTrafficBar_TrafficLimit),
      REG_ROW_DWORD("eTrafficMode", s.eTrafficMode),
      REG_ROW_DWORD("colorProgressBkgnd", s.colorProgressBkgnd),
      REG_ROW_DWORD("colorProgressTotal", s.colorProgressTotal),
      REG_ROW_DWORD("colorProgressSections", s.colorProgressSections),
      REG_ROW_DWORD("colorActiveSections", s.colorActiveSections),
      REG_ROW_DWORD("bMinToTray", s.bMinToTray),
      REG_ROW_DWORD("bAnimateTray", s.bAnimateTray),
      REG_ROW_DWORD("iConnType", s.iConnType),
      REG_ROW_DWORD("bShowAuthorization", s.bShowAuthorization),
      REG_ROW_DWORD("DialUpUserPass.m_bUsername", s.dialUpUserPass.m_bUsername),
      REG_ROW_DWORD("DialUpUserPass.m_bPassword", s.dialUpUserPass.m_bPassword),
      REG_ROW_DWORD("dwAutoSaveTime", s.dwAutoSaveTime),
      REG_ROW_DWORD("dwLogEntryNumber", s.dwLogEntryNumber),
      REG_ROW_DWORD("iDownloadListSplitterSize", s.iDownloadListSplitterSize),
      REG_ROW_DWORD("iBrowserSplitterSize", s.iBrowserSplitterSize),
      REG_ROW_DWORD("eDoubleClickAction", s.eDoubleClickAction),
      REG_ROW_DWORD("bCloseDnlPropInactive", s.bCloseDnlPropInactive),
      REG_ROW_DWORD("bNewDownloadAdv", s.bNewDownloadAdv),
      REG_ROW_BIN("rMainWndPos", s.rMainWndPos),
      REG_ROW_BIN("rDownPropWndRect", s.rDownPropWndRect),
      REG_ROW_BIN("pointSurferProp", s.pointSurferProp),
      REG_ROW_SZ("csActiveDialUp", s.csActiveDialUp),
      REG_ROW_SZ("DialUpUserPass.m_csUsername", s.dialUpUserPass.m_csUsername),
      REG_ROW_PROTECTED("DialUpUserPass.m_csPassword", s.dialUpUserPass.m_csPassword),
      REG_ROW_SZ("csDefDownloadFolder", s.csDefDownloadFolder),
      REG_ROW_SZ("csActiveFilter", s.csActiveFilter),
      REG_ROW_RECORD(s.autoDial),
      REG_ROW_RECORD(s.timeoutParams),
      REG_ROW_RECORD(s.findInfo),
      REG_ROW_RECORDS(s.sounds, kSoundCount),
      REG_ROW_RECORDS(s.trafficModes, kTrafficModeRecordCount),
      REG_ROW_DWORD("bDnlPropAutoOpen", s.bDnlPropAutoOpen),
      REG_ROW_DWORD("bDnlPropAutoClose", s.bDnlPropAutoClose),
      REG_ROW_DWORD("bDnlPropDisplayMin", s.bDnlPropDisplayMin),
      REG_ROW_DWORD("bDnlPropMinToTray", s.bDnlPropMinToTray),
      REG_ROW_DWORD("bWrapURLs", s.bWrapURLs),
      REG_ROW_DWORD("bLogAutoScroll", s.bLogAutoScroll),
      REG_ROW_DWORD("dwAutoTurnOff", s.dwAutoTurnOff),
      REG_ROW_DWORD("bOverwriteAlways", s.bOverwriteAlways),
      REG_ROW_BIN("iColWidths", s.iColWidths),
      REG_ROW_DWORD("iActiveMainPage", s.iActiveMainPage),
      REG_ROW_DWORD("bFTPSurferLogin", s.bFTPSurferLogin),
      REG_ROW_DWORD("bInternetSearchAdv", s.bInternetSearchAdv),
      REG_ROW_DWORD("bShowSurferFolderTree", s.bShowSurferFolderTree),
      REG_ROW_BIN("pointBasketPos", s.pointBasketPos),
      REG_ROW_DWORD("bShowBasket", s.bShowBasket),
      REG_ROW_RECORD(s.basketOptions),
      REG_ROW_BIN("pointSearchResultInfoPos", s.pointSearchResultInfoPos),
      REG_ROW_DWORD("bSchedulerOn", s.bSchedulerOn),
      REG_ROW_DWORD("dwSchedulerGroupStates", s.dwSchedulerGroupStates),
      REG_ROW_DWORD("dwSearcherGroupStates", s.dwSearcherGroupStates),
      REG_ROW_DWORD("bDisableLog", s.bDisableLog),
      REG_ROW_DWORD("bFTPLog", s.bFTPLog),
      REG_ROW_SZ("csDownloadAnonymousPassword", s.csDownloadAnonymousPassword),
      REG_ROW_SZ("csBrowserAnonymousPassword", s.csBrowserAnonymousPassword),
      REG_ROW_END,
  };
  return table;
}
