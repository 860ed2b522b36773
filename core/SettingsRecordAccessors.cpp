// Accessors of the settings that are records, several values at once, or arrays.
#include <windows.h>
#include <mmsystem.h>

#include "core/Settings.h"
#include "core/SettingsData.h"
#include "core/SettingsLock.h"

namespace {

// SND_ASYNC makes the call return while the sound is still playing, so the calling thread is not
// held up for its length.
BOOL PlaySoundFile(const char* pszFile) {
  return PlaySoundA(pszFile, NULL, SND_FILENAME | SND_ASYNC | SND_NOWAIT);
}

// Never null: SetSoundPlayer turns a null argument back into PlaySoundFile, so PlayWaveFile can
// call through it without a test.
PFN_PlaySoundFile g_pfnPlaySound = PlaySoundFile;

bool IsSoundIndex(int i) { return i >= 0 && i < kSoundCount; }
bool IsColumn(int i) { return i >= 0 && i < kColWidthCount; }

}  // namespace

// Any pointer may be null when that colour is not wanted. Each colour fits in 32 bits, but the
// lock spans all four so that a reader cannot get a mix of an old and a new set from
// SetProgressColors.
void GetProgressColors(COLORREF* pBkgnd, COLORREF* pTotal, COLORREF* pSections, COLORREF* pActive) {
  CSettingsLock lock;
  if (pBkgnd) *pBkgnd = g_settings.colorProgressBkgnd;
  if (pTotal) *pTotal = g_settings.colorProgressTotal;
  if (pSections) *pSections = g_settings.colorProgressSections;
  if (pActive) *pActive = g_settings.colorActiveSections;
}

void SetProgressColors(COLORREF bkgnd, COLORREF total, COLORREF sections, COLORREF active) {
  CSettingsLock lock;
  g_settings.colorProgressBkgnd = bkgnd;
  g_settings.colorProgressTotal = total;
  g_settings.colorProgressSections = sections;
  g_settings.colorActiveSections = active;
}

CDialUpUserPass GetDialUpUserPass() {
  CSettingsLock lock;
  return g_settings.dialUpUserPass;
}

void SetDialUpUserPass(const CDialUpUserPass& value) {
  CSettingsLock lock;
  g_settings.dialUpUserPass = value;
}

CAutoDialSettings GetAutoDial() {
  CSettingsLock lock;
  return g_settings.autoDial;
}

// Comparing and storing under one lock keeps another writer from slipping in between. The
// broadcast waits until the lock is released, because it calls into the downloader and no thread
// may be waited for while holding the lock. Storing an equal record sends nothing; changing the
// default 0/25/20 to 1/25/20 sends one event with code 0.
void SetAutoDial(CAutoDialSettings value) {
  bool changed;
  {
    CSettingsLock lock;
    changed = g_settings.autoDial != value;
    g_settings.autoDial = value;
  }
  if (changed) NotifySettingsChanged(0);
}

CTimeoutParams GetTimeoutParams() {
  CSettingsLock lock;
  return g_settings.timeoutParams;
}

void SetTimeoutParams(const CTimeoutParams& value) {
  CSettingsLock lock;
  g_settings.timeoutParams = value;
}

void GetFindInfo(CFindInfo* pOut) {
  if (pOut == NULL) return;
  CSettingsLock lock;
  pOut->CopyFrom(g_settings.findInfo);
}

void SetFindInfo(const CFindInfo* pValue) {
  if (pValue == NULL) return;
  CSettingsLock lock;
  g_settings.findInfo.CopyFrom(*pValue);
}

CBasketOptions GetBasketOptions() {
  CSettingsLock lock;
  return g_settings.basketOptions;
}

void SetBasketOptions(const CBasketOptions& value) {
  CSettingsLock lock;
  g_settings.basketOptions = value;
}

// The return value is the enable flag, while the file name is filled in even for a disabled sound.
// An index outside 0..3 returns FALSE and leaves *pFile untouched.
BOOL GetSound(int iIndex, CString* pFile) {
  if (!IsSoundIndex(iIndex)) return FALSE;
  CSettingsLock lock;
  if (pFile) *pFile = g_settings.sounds[iIndex].csWavFile;
  return g_settings.sounds[iIndex].bEnable;
}

void SetSound(int iIndex, BOOL bEnable, const char* pszFile) {
  if (!IsSoundIndex(iIndex)) return;
  CSettingsLock lock;
  g_settings.sounds[iIndex].bEnable = bEnable;
  g_settings.sounds[iIndex].csWavFile = pszFile;
}

// GetSound hands back its own copy and drops the lock before the player is called.
void PlayEventSound(int iIndex) {
  CString file;
  if (GetSound(iIndex, &file)) PlayWaveFile(file);
}

void PlayWaveFile(const char* pszFile) {
  if (pszFile && *pszFile) g_pfnPlaySound(pszFile);
}

// Returns the previous player so that the caller can put it back later; passing null restores the
// built-in one.
PFN_PlaySoundFile SetSoundPlayer(PFN_PlaySoundFile pfn) {
  PFN_PlaySoundFile old = g_pfnPlaySound;
  g_pfnPlaySound = pfn ? pfn : PlaySoundFile;
  return old;
}

int GetColWidthCount() { return kColWidthCount; }

// A column outside 0..5 reads as 0 here and is ignored by the setter.
int GetColWidth(int iColumn) { return IsColumn(iColumn) ? g_settings.iColWidths[iColumn] : 0; }

// Stores the width as given, without restoring the total: raising column 1 from 300 to 350 makes
// the default sum 1050 until NormalizeColWidths runs. This lets a caller set several columns first
// and normalize once.
void SetColWidth(int iColumn, int iWidth) {
  if (IsColumn(iColumn)) g_settings.iColWidths[iColumn] = iWidth;
}

RECT GetDownPropWndRect() {
  CSettingsLock lock;
  return g_settings.rDownPropWndRect;
}

// The window is queried before the lock is taken, and an invalid handle or a failed query keeps
// the last stored rectangle. The coordinates are screen coordinates.
void SetDownPropWndRect(HWND hWnd) {
  RECT rc;
  if (!IsWindow(hWnd) || !GetWindowRect(hWnd, &rc)) return;
  CSettingsLock lock;
  g_settings.rDownPropWndRect = rc;
}

// A POINT is two 32-bit values, so the lock is what keeps x and y from coming from different
// writes.
POINT GetSurferProp() {
  CSettingsLock lock;
  return g_settings.pointSurferProp;
}

void SetSurferProp(POINT value) {
  CSettingsLock lock;
  g_settings.pointSurferProp = value;
}

POINT GetBasketPos() {
  CSettingsLock lock;
  return g_settings.pointBasketPos;
}

void SetBasketPos(POINT value) {
  CSettingsLock lock;
  g_settings.pointBasketPos = value;
}

POINT GetSearchResultInfoPos() {
  CSettingsLock lock;
  return g_settings.pointSearchResultInfoPos;
}

void SetSearchResultInfoPos(POINT value) {
  CSettingsLock lock;
  g_settings.pointSearchResultInfoPos = value;
}

const char* GetProductWebAddress() { return "www.example.com/tarnwick"; }
