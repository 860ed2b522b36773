// Internal to the settings store: the variables behind the accessors, with their defaults. Only the store's
// own files include this header; everyone else goes through the accessors (Settings.h).
#pragma once

#include <windows.h>

#include "classlib/String.h"
#include "core/BasketOptions.h"
#include "core/FindInfo.h"
#include "core/ProxyInfo.h"
#include "core/SettingsRecords.h"
#include "core/StringArrayEx.h"
#include "core/TrafficMode.h"

const int kColWidthCount = 6;
const int kColWidthTotal = 1000;
const int kRecentListLimit = 20;

struct CSettingsData {
  CSettingsData();

  DWORD bTrafficBarOn = 1;
  DWORD bShowDownloadFullPath = 0;
  DWORD dwTrafficBar_TrafficLimit = 0xFFFFFFFF;
  DWORD eTrafficMode = TrafficFast;
  DWORD colorProgressBkgnd = 0x00A3A3A3;
  DWORD colorProgressTotal = 0x00FF0000;
  DWORD colorProgressSections = 0x00FF0000;
  DWORD colorActiveSections = 0x00008000;
  DWORD bMinToTray = 0;
  DWORD bAnimateTray = 1;
  DWORD iConnType = 12;
  DWORD bShowAuthorization = 1;
  CDialUpUserPass dialUpUserPass;
  DWORD dwAutoSaveTime = 15;
  DWORD dwLogEntryNumber = 1000;
  DWORD iDownloadListSplitterSize = 150;
  DWORD iBrowserSplitterSize = 200;
  DWORD eDoubleClickAction = 3;
  DWORD bCloseDnlPropInactive = 0;
  DWORD bNewDownloadAdv = 0;
  BYTE rMainWndPos[24];  // the layout of CWndPos: BOOL zoomed, BOOL iconic, RECT normal; all zero = none
  RECT rDownPropWndRect;
  POINT pointSurferProp;
  CString csActiveDialUp;
  CString csDefDownloadFolder;
  CString csActiveFilter;
  CAutoDialSettings autoDial;
  CTimeoutParams timeoutParams;
  CFindInfo findInfo;
  CSoundSettings sounds[kSoundCount];
  CTrafficMode trafficModes[kTrafficModeRecordCount];
  DWORD bDnlPropAutoOpen = 0;
  DWORD bDnlPropAutoClose = 0;
  DWORD bDnlPropDisplayMin = 0;
  DWORD bDnlPropMinToTray = 0;
  DWORD bWrapURLs = 0;
  DWORD bLogAutoScroll = 0;
  DWORD dwAutoTurnOff = 0;
  DWORD bOverwriteAlways = 0;
  int iColWidths[kColWidthCount];
  DWORD iActiveMainPage = 0;
  DWORD bFTPSurferLogin = 0;
  DWORD bInternetSearchAdv = 0;
  DWORD bShowSurferFolderTree = 1;
  POINT pointBasketPos;
  DWORD bShowBasket = 1;
  CBasketOptions basketOptions;
  POINT pointSearchResultInfoPos;
  DWORD bSchedulerOn = 0;
  DWORD dwSchedulerGroupStates = 7;
  DWORD dwSearcherGroupStates = 5;
  DWORD bDisableLog = 1;
  DWORD bFTPLog = 1;
  CString csDownloadAnonymousPassword;
  CString csBrowserAnonymousPassword;

  CHTTPProxyInfo httpProxy;
  CFTPProxyInfo ftpProxy;
  CStringArrayEx downloadURLs;
  CStringArrayEx browserURLs;
  CStringArrayEx surferFilters;
};

// The one instance. Multi-word members are read and written under the settings lock (SettingsLock.h).
extern CSettingsData g_settings;

// The settings table over g_settings, in registry order.
const CRegTableEntry* GetSettingsTable();
