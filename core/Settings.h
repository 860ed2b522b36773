// The settings store's accessors: one getter and one setter per setting. Getters may be called from any
// thread (32-bit values are read whole; strings and records are copied under the settings lock); setters
// run on the user-interface thread. A setter only stores its value unless its comment says more.
// Values reach the registry with the next SaveSettings (SettingsStore.h).
#pragma once

#include <windows.h>

#include "classlib/Collections.h"
#include "classlib/String.h"
#include "core/BasketOptions.h"
#include "core/DownloadCategory.h"
#include "core/FindInfo.h"
#include "core/ProxyInfo.h"
#include "core/RecentLists.h"
#include "core/SettingsRecords.h"
#include "core/SettingsStore.h"
#include "core/SiteLogin.h"
#include "core/TrafficMode.h"
#include "core/ViewFilter.h"

struct CWndPos;


// traffic bar shown
BOOL GetTrafficBarOn();
void SetTrafficBarOn(BOOL value);

// downloads list shows full paths
BOOL GetShowDownloadFullPath();
void SetShowDownloadFullPath(BOOL value);

// traffic bar scale in bytes per second, 0xFFFFFFFF automatic
DWORD GetTrafficBar_TrafficLimit();
void SetTrafficBar_TrafficLimit(DWORD value);

// minimise the main window to the tray
BOOL GetMinToTray();
void SetMinToTray(BOOL value);

// animate the tray icon while connections are open
BOOL GetAnimateTray();
void SetAnimateTray(BOOL value);

// connection-speed choice, index into GetConnTypeName
int GetConnType();
void SetConnType(int value);

// ask for a login every time a server requires one
BOOL GetShowAuthorization();
void SetShowAuthorization(BOOL value);

// minutes between automatic saves of the download list
DWORD GetAutoSaveTime();
void SetAutoSaveTime(DWORD value);

// most rows kept in the log list
DWORD GetLogEntryNumber();
void SetLogEntryNumber(DWORD value);

// EDoubleClickAction of the downloads list
int GetDoubleClickAction();
void SetDoubleClickAction(int value);

// close a download properties window when deactivated
BOOL GetCloseDnlPropInactive();
void SetCloseDnlPropInactive(BOOL value);

// New Download dialog opens expanded
BOOL GetNewDownloadAdv();
void SetNewDownloadAdv(BOOL value);

// open a download properties window when a download starts
BOOL GetDnlPropAutoOpen();
void SetDnlPropAutoOpen(BOOL value);

// close it when the download finishes
BOOL GetDnlPropAutoClose();
void SetDnlPropAutoClose(BOOL value);

// show it minimised
BOOL GetDnlPropDisplayMin();
void SetDnlPropDisplayMin(BOOL value);

// minimise it to the tray
BOOL GetDnlPropMinToTray();
void SetDnlPropMinToTray(BOOL value);

// wrap long URLs in the downloads list
BOOL GetWrapURLs();
void SetWrapURLs(BOOL value);

// log list scrolls to new rows
BOOL GetLogAutoScroll();
void SetLogAutoScroll(BOOL value);

// Auto Turn Off flags: 1 hang up, 2 exit, 4 shut down, 8 log off, 16 restart
DWORD GetAutoTurnOff();
void SetAutoTurnOff(DWORD value);

// overwrite existing target files without asking
BOOL GetOverwriteAlways();
void SetOverwriteAlways(BOOL value);

// index of the active main page
int GetActiveMainPage();
void SetActiveMainPage(int value);

// login flag of the FTP browser
BOOL GetFTPSurferLogin();
void SetFTPSurferLogin(BOOL value);

// FTP browser folder tree shown
BOOL GetShowSurferFolderTree();
void SetShowSurferFolderTree(BOOL value);

// Basket shown
BOOL GetShowBasket();
void SetShowBasket(BOOL value);

// scheduler enabled
BOOL GetSchedulerOn();
void SetSchedulerOn(BOOL value);

// expanded-panel bits of the scheduler page
DWORD GetSchedulerGroupStates();
void SetSchedulerGroupStates(DWORD value);

// expanded-panel bits of the search page
DWORD GetSearcherGroupStates();
void SetSearcherGroupStates(DWORD value);

// the log page ignores log events
BOOL GetDisableLog();
void SetDisableLog(BOOL value);

// log flag of the FTP browser
BOOL GetFTPLog();
void SetFTPLog(BOOL value);

// phone-book entry to dial, empty = none
CString GetActiveDialUp();
void SetActiveDialUp(const char* pszValue);

// password the download FTP connection sends for the user "anonymous"
CString GetDownloadAnonymousPassword();
void SetDownloadAnonymousPassword(const char* pszValue);

// password the FTP browser fills in for the user "anonymous"
CString GetBrowserAnonymousPassword();
void SetBrowserAnonymousPassword(const char* pszValue);

// Default download folder. When the stored folder does not exist and the system's temporary folder can be
// obtained, the temporary folder becomes the stored value (saved with the next save).
CString GetDefDownloadFolder();
void SetDefDownloadFolder(const char* pszFolder);

// The four progress-bar colours (COLORREF), all at once; null pointers are skipped.
void GetProgressColors(COLORREF* pBkgnd, COLORREF* pTotal, COLORREF* pSections, COLORREF* pActive);
void SetProgressColors(COLORREF bkgnd, COLORREF total, COLORREF sections, COLORREF active);

// The stored dial-up login, all four values at once.
CDialUpUserPass GetDialUpUserPass();
void SetDialUpUserPass(const CDialUpUserPass& value);

// Auto-dial: SetAutoDial stores the values and, when they differ from the stored ones, broadcasts the
// settings-changed event with 0 (NotifySettingsChanged).
CAutoDialSettings GetAutoDial();
void SetAutoDial(CAutoDialSettings value);

CTimeoutParams GetTimeoutParams();
void SetTimeoutParams(const CTimeoutParams& value);

// The Find options: copy the text and the nine options out and in; nothing for a null pointer.
void GetFindInfo(CFindInfo* pOut);
void SetFindInfo(const CFindInfo* pValue);

CBasketOptions GetBasketOptions();
void SetBasketOptions(const CBasketOptions& value);

// Event sounds, index 0..3 (others: FALSE / ignored). GetSound returns the enable flag and copies the file.
BOOL GetSound(int iIndex, CString* pFile);
void SetSound(int iIndex, BOOL bEnable, const char* pszFile);
// Plays sound iIndex asynchronously when it is enabled, without waiting when the device is busy.
void PlayEventSound(int iIndex);
// The call that plays a sound file (PlaySound by default); tests replace it. Returns the previous one; null
// restores the default.
typedef BOOL (*PFN_PlaySoundFile)(const char* pszFile);
PFN_PlaySoundFile SetSoundPlayer(PFN_PlaySoundFile pfn);
// Plays a sound file through that call; nothing for an empty or null name.
void PlayWaveFile(const char* pszFile);

// Column widths of the downloads list in thousandths of its width, column 0..5 (others: 0 / ignored).
int GetColWidthCount();
int GetColWidth(int iColumn);
void SetColWidth(int iColumn, int iWidth);

// Window positions. GetMainWndPos returns the stored position, or null when none is saved (user-interface
// thread only: the pointer is to the store's own record). SetMainWndPos captures the window's position.
const CWndPos* GetMainWndPos();
void SetMainWndPos(HWND hWnd);
RECT GetDownPropWndRect();
// Stores the window's screen rectangle when the handle is a window.
void SetDownPropWndRect(HWND hWnd);
POINT GetSurferProp();
void SetSurferProp(POINT value);
POINT GetBasketPos();
void SetBasketPos(POINT value);
POINT GetSearchResultInfoPos();
void SetSearchResultInfoPos(POINT value);

// The product web address of the build (no registry row).
const char* GetProductWebAddress();
