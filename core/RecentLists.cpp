/*
 * Adds to and copies the recent-entry lists in g_settings. The public functions only choose a
 * list; AddRecent and CopyRecent do the work, holding the settings lock for the whole operation so
 * that no half-changed list is seen.
 */
#include "core/RecentLists.h"

#include "core/SettingsData.h"
#include "core/SettingsLock.h"

namespace {

bool AddRecent(CStringArrayEx& list, const char* pszText) {
  if (pszText == NULL) return false;
  CSettingsLock lock;
  // New entries go to the end, so index 0 is the oldest: a 21st entry pushes that one out.
  bool added = list.AddUnique(pszText, FALSE);
  while (list.GetSize() > kRecentListLimit) list.RemoveAt(0);
  return added;
}

void CopyRecent(const CStringArrayEx& list, CStringArray& out) {
  CSettingsLock lock;
  out.RemoveAll();
  for (int i = 0; i < list.GetSize(); ++i) out.Add(list[i]);
}

}  // namespace

bool AddDownloadURL(const char* pszText) { return AddRecent(g_settings.downloadURLs, pszText); }
bool AddBrowserURL(const char* pszText) { return AddRecent(g_settings.browserURLs, pszText); }
bool AddSurferFilter(const char* pszText) { return AddRecent(g_settings.surferFilters, pszText); }

void GetDownloadURLs(CStringArray& out) { CopyRecent(g_settings.downloadURLs, out); }
void GetBrowserURLs(CStringArray& out) { CopyRecent(g_settings.browserURLs, out); }
void GetSurferFilters(CStringArray& out) { CopyRecent(g_settings.surferFilters, out); }
