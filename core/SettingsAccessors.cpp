/*
 * Gives the rest of the program typed access to single settings in g_settings, so that callers
 * need not know the store's struct. Numbers and flags are held as DWORD and cast on the way in and
 * out, without a lock, since each fits in 32 bits. Strings are read and written under
 * CSettingsLock. The setters here change memory only: they neither send a notification nor write
 * the registry. A new value is stored when SaveSettings next walks the settings table, where every
 * member used here has a row.
 */
#include "core/Settings.h"

#include "core/SettingsData.h"
#include "core/SettingsLock.h"


// The flag getters and setters only cast, so a flag keeps the exact number it was given: after a
// set with 2 the getter returns 2, not TRUE. Test such results against zero instead of comparing
// them with TRUE. A Get followed by a Set is two separate steps, and a write from another thread
// can fall between them.
BOOL GetTrafficBarOn() { return static_cast<BOOL>(g_settings.bTrafficBarOn); }
void SetTrafficBarOn(BOOL value) { g_settings.bTrafficBarOn = static_cast<DWORD>(value); }

BOOL GetShowDownloadFullPath() { return static_cast<BOOL>(g_settings.bShowDownloadFullPath); }
void SetShowDownloadFullPath(BOOL value) { g_settings.bShowDownloadFullPath = static_cast<DWORD>(value); }

// The whole DWORD range is passed through. The default is 0xFFFFFFFF, so keep the result unsigned:
// in an int it would show as -1 and compare as less than any real limit.
DWORD GetTrafficBar_TrafficLimit() { return g_settings.dwTrafficBar_TrafficLimit; }
void SetTrafficBar_TrafficLimit(DWORD value) { g_settings.dwTrafficBar_TrafficLimit = value; }

BOOL GetMinToTray() { return static_cast<BOOL>(g_settings.bMinToTray); }
void SetMinToTray(BOOL value) { g_settings.bMinToTray = static_cast<DWORD>(value); }

BOOL GetAnimateTray() { return static_cast<BOOL>(g_settings.bAnimateTray); }
void SetAnimateTray(BOOL value) { g_settings.bAnimateTray = static_cast<DWORD>(value); }

// The value is kept unsigned, so a -1 given to the setter is held as 0xFFFFFFFF and comes back as
// -1. The setter takes the number as it is; the range is applied at load time, where
// CheckLoadedValues replaces anything from GetConnTypeCount() upwards with the default.
int GetConnType() { return static_cast<int>(g_settings.iConnType); }
void SetConnType(int value) { g_settings.iConnType = static_cast<DWORD>(value); }

BOOL GetShowAuthorization() { return static_cast<BOOL>(g_settings.bShowAuthorization); }
void SetShowAuthorization(BOOL value) { g_settings.bShowAuthorization = static_cast<DWORD>(value); }

DWORD GetAutoSaveTime() { return g_settings.dwAutoSaveTime; }
void SetAutoSaveTime(DWORD value) { g_settings.dwAutoSaveTime = value; }

DWORD GetLogEntryNumber() { return g_settings.dwLogEntryNumber; }
void SetLogEntryNumber(DWORD value) { g_settings.dwLogEntryNumber = value; }

// Neither the setter nor CheckLoadedValues limits this number, so a caller that switches on it
// needs a branch for values it does not know. The same holds for GetActiveMainPage.
int GetDoubleClickAction() { return static_cast<int>(g_settings.eDoubleClickAction); }
void SetDoubleClickAction(int value) { g_settings.eDoubleClickAction = static_cast<DWORD>(value); }

BOOL GetCloseDnlPropInactive() { return static_cast<BOOL>(g_settings.bCloseDnlPropInactive); }
void SetCloseDnlPropInactive(BOOL value) { g_settings.bCloseDnlPropInactive = static_cast<DWORD>(value); }

BOOL GetNewDownloadAdv() { return static_cast<BOOL>(g_settings.bNewDownloadAdv); }
void SetNewDownloadAdv(BOOL value) { g_settings.bNewDownloadAdv = static_cast<DWORD>(value); }

// The four flags from here to SetDnlPropMinToTray are independent: setting one leaves the other
// three as they were, and no combination is ruled out here.
BOOL GetDnlPropAutoOpen() { return static_cast<BOOL>(g_settings.bDnlPropAutoOpen); }
void SetDnlPropAutoOpen(BOOL value) { g_settings.bDnlPropAutoOpen = static_cast<DWORD>(value); }

BOOL GetDnlPropAutoClose() { return static_cast<BOOL>(g_settings.bDnlPropAutoClose); }
void SetDnlPropAutoClose(BOOL value) { g_settings.bDnlPropAutoClose = static_cast<DWORD>(value); }

BOOL GetDnlPropDisplayMin() { return static_cast<BOOL>(g_settings.bDnlPropDisplayMin); }
void SetDnlPropDisplayMin(BOOL value) { g_settings.bDnlPropDisplayMin = static_cast<DWORD>(value); }

BOOL GetDnlPropMinToTray() { return static_cast<BOOL>(g_settings.bDnlPropMinToTray); }
void SetDnlPropMinToTray(BOOL value) { g_settings.bDnlPropMinToTray = static_cast<DWORD>(value); }

BOOL GetWrapURLs() { return static_cast<BOOL>(g_settings.bWrapURLs); }
void SetWrapURLs(BOOL value) { g_settings.bWrapURLs = static_cast<DWORD>(value); }

BOOL GetLogAutoScroll() { return static_cast<BOOL>(g_settings.bLogAutoScroll); }
void SetLogAutoScroll(BOOL value) { g_settings.bLogAutoScroll = static_cast<DWORD>(value); }

DWORD GetAutoTurnOff() { return g_settings.dwAutoTurnOff; }
void SetAutoTurnOff(DWORD value) { g_settings.dwAutoTurnOff = value; }

BOOL GetOverwriteAlways() { return static_cast<BOOL>(g_settings.bOverwriteAlways); }
void SetOverwriteAlways(BOOL value) { g_settings.bOverwriteAlways = static_cast<DWORD>(value); }

int GetActiveMainPage() { return static_cast<int>(g_settings.iActiveMainPage); }
void SetActiveMainPage(int value) { g_settings.iActiveMainPage = static_cast<DWORD>(value); }

BOOL GetFTPSurferLogin() { return static_cast<BOOL>(g_settings.bFTPSurferLogin); }
void SetFTPSurferLogin(BOOL value) { g_settings.bFTPSurferLogin = static_cast<DWORD>(value); }

BOOL GetShowSurferFolderTree() { return static_cast<BOOL>(g_settings.bShowSurferFolderTree); }
void SetShowSurferFolderTree(BOOL value) { g_settings.bShowSurferFolderTree = static_cast<DWORD>(value); }

BOOL GetShowBasket() { return static_cast<BOOL>(g_settings.bShowBasket); }
void SetShowBasket(BOOL value) { g_settings.bShowBasket = static_cast<DWORD>(value); }

BOOL GetSchedulerOn() { return static_cast<BOOL>(g_settings.bSchedulerOn); }
void SetSchedulerOn(BOOL value) { g_settings.bSchedulerOn = static_cast<DWORD>(value); }

// The setter replaces the whole DWORD. To change part of the value, read it first and write the
// rest back with it; the same goes for the searcher's states below.
DWORD GetSchedulerGroupStates() { return g_settings.dwSchedulerGroupStates; }
void SetSchedulerGroupStates(DWORD value) { g_settings.dwSchedulerGroupStates = value; }

DWORD GetSearcherGroupStates() { return g_settings.dwSearcherGroupStates; }
void SetSearcherGroupStates(DWORD value) { g_settings.dwSearcherGroupStates = value; }

BOOL GetDisableLog() { return static_cast<BOOL>(g_settings.bDisableLog); }
void SetDisableLog(BOOL value) { g_settings.bDisableLog = static_cast<DWORD>(value); }

BOOL GetFTPLog() { return static_cast<BOOL>(g_settings.bFTPLog); }
void SetFTPLog(BOOL value) { g_settings.bFTPLog = static_cast<DWORD>(value); }

// The returned string is constructed before the lock's destructor runs, so the member is read
// entirely under the lock. Returning a reference instead would let the caller read it after the
// lock is gone.
CString GetActiveDialUp() {
  CSettingsLock lock;
  return g_settings.csActiveDialUp;
}

// The lock is re-entrant, so a caller that already holds a CSettingsLock may call this to change
// several settings as one step.
void SetActiveDialUp(const char* pszValue) {
  CSettingsLock lock;
  g_settings.csActiveDialUp = pszValue;
}

// Until a load or a set replaces it, this is the text put in by the CSettingsData constructor. The
// browser's password below is a separate member, so changing one does not change the other.
CString GetDownloadAnonymousPassword() {
  CSettingsLock lock;
  return g_settings.csDownloadAnonymousPassword;
}

void SetDownloadAnonymousPassword(const char* pszValue) {
  CSettingsLock lock;
  g_settings.csDownloadAnonymousPassword = pszValue;
}

CString GetBrowserAnonymousPassword() {
  CSettingsLock lock;
  return g_settings.csBrowserAnonymousPassword;
}

void SetBrowserAnonymousPassword(const char* pszValue) {
  CSettingsLock lock;
  g_settings.csBrowserAnonymousPassword = pszValue;
}
