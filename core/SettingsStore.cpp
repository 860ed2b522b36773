/*
 * Loads, saves and resets the whole settings store. LoadSettings and SaveSettings open the
 * registry root and pass it to SerializeSettings, which runs the same sequence of parts in either
 * direction. Start-up defaults are set before the load so that stored values can override them,
 * and missing filters and column widths are put right after it. Parts that belong to other
 * subsystems join in through RegisterSettingsSection.
 */
#include "core/SettingsStore.h"

#include <vector>

#include "core/DownloadCategory.h"
#include "core/RegistryKey.h"
#include "core/RegistryRoot.h"
#include "core/SettingsData.h"
#include "core/SettingsLock.h"
#include "core/SiteLogin.h"
#include "core/ViewFilter.h"

namespace {

// A function-local static exists from the first call, so a section can register even from a static
// constructor in another file.
std::vector<PFN_SettingsSection>& Sections() {
  static std::vector<PFN_SettingsSection> sections;
  return sections;
}

// Values that the table takes whole but that must lie in a range: anything else falls back to the default.
void CheckLoadedValues(const CSettingsData& defaults) {
  // Both members are unsigned, so the upper bound is enough: a stored -1 reads as 0xFFFFFFFF and
  // is replaced too.
  CSettingsData& s = g_settings;
  if (s.eTrafficMode > TrafficStopped) s.eTrafficMode = defaults.eTrafficMode;
  if (s.iConnType >= static_cast<DWORD>(GetConnTypeCount())) s.iConnType = defaults.iConnType;
}

void SerializeFilters(HKEY hRoot, BOOL bLoad) {
  CSettingsLock lock;
  CRegistryKey key;
  if (bLoad) {
    if (key.Open(hRoot, "Filters")) GetFilters()->Load(key);
  } else {
    // Clears the old tree first; otherwise subkeys of filters deleted since the last save could
    // come back on the next load.
    DeleteRegKeyTree(hRoot, "Filters");
    if (key.Create(hRoot, "Filters")) GetFilters()->Save(key);
  }
}

void SerializeRecentLists(HKEY hRoot, BOOL bLoad) {
  CSettingsLock lock;
  struct {
    CStringArrayEx* list;
    const char* name;
  } lists[] = {{&g_settings.downloadURLs, "DownloadURLs"},
               {&g_settings.browserURLs, "BrowserURLs"},
               {&g_settings.surferFilters, "SurferFilters"}};
  for (auto& l : lists) {
    if (bLoad) {
      l.list->LoadFromRegistry(hRoot, l.name);
      // Blanks go first so that they do not use up the limit. Trimming then removes from the
      // front: of 23 entries, the first 3 are dropped.
      l.list->RemoveEmpty();
      while (l.list->GetSize() > kRecentListLimit) l.list->RemoveAt(0);
    } else {
      l.list->SaveToRegistry(hRoot, l.name);
    }
  }
}

void PutInDefaults() {
  CSettingsLock lock;
  if (GetFilters()->IsEmpty()) MakeDefaultViewFilters(*GetFilters());
  NormalizeColWidths();
}

}  // namespace

// Registering the same function twice has no effect; sections run in the order of registration.
void RegisterSettingsSection(PFN_SettingsSection pfn) {
  if (pfn == NULL) return;
  for (PFN_SettingsSection p : Sections())
    if (p == pfn) return;
  Sections().push_back(pfn);
}

void SerializeSettings(HKEY hRoot, BOOL bLoad) {
  {
    CSettingsLock lock;
    // A freshly built object supplies the fallback values, since g_settings may already hold other
    // ones.
    const CSettingsData defaults;
    SerializeRegTable(GetSettingsTable(), hRoot, NULL, bLoad);
    if (bLoad) CheckLoadedValues(defaults);
    g_settings.httpProxy.Serialize(hRoot, bLoad);
    g_settings.ftpProxy.Serialize(hRoot, bLoad);
  }
  if (bLoad) {
    LoadSites(hRoot);
    LoadCategories();
  } else {
    SaveSites(hRoot);
    SaveCategories();
  }
  // Called after this function has released its lock, so a section takes the lock itself when it
  // touches the store.
  for (PFN_SettingsSection pfn : Sections()) pfn(hRoot, bLoad);
  SerializeRecentLists(hRoot, bLoad);
  SerializeFilters(hRoot, bLoad);
  if (hRoot != NULL) PutInDefaults();
}

void LoadSettings() {
  {
    CSettingsLock lock;
    SetTrafficModePresets();
    g_settings.rDownPropWndRect.left = 300;
    g_settings.rDownPropWndRect.top = 400;
    g_settings.iConnType = static_cast<DWORD>(GetConnTypeCount() - 1);
  }
  CRegistryKey root;
  if (OpenRegistryRoot(root, TRUE))
    SerializeSettings(root, TRUE);
  else
    PutInDefaults();  // a first start: the downloads page still needs its filters
}

void SaveSettings() {
  CRegistryKey root;
  if (!OpenRegistryRoot(root, FALSE)) return;
  SerializeSettings(root, FALSE);
}

void SaveSettingsAtExit() { SaveSettings(); }

void NormalizeColWidths() {
  CSettingsLock lock;
  int* w = g_settings.iColWidths;
  long long sum = 0;
  for (int i = 0; i < kColWidthCount; ++i) {
    if (w[i] < 0) w[i] = 0;
    if (w[i] > kColWidthTotal) w[i] = kColWidthTotal;
    sum += w[i];
  }
  if (sum > kColWidthTotal) {
    long long scaled = 0;
    for (int i = 0; i < kColWidthCount; ++i) {
      // Rounds down, so the new sum can fall just short: 0, 1000, 1000, 1000, 0, 0 becomes three
      // times 333, or 999, and the loop below lifts column 1 to 334.
      w[i] = static_cast<int>(w[i] * static_cast<long long>(kColWidthTotal) / sum);
      scaled += w[i];
    }
    sum = scaled;
  }
  // The step runs 1, 2, 3, 4, 5 and back to 1, skipping column 0. If all widths are 0, columns 1
  // to 5 end at 200 each.
  for (int col = 1; sum < kColWidthTotal; col = col % (kColWidthCount - 1) + 1) {
    ++w[col];
    ++sum;
  }
}

void ResetSettings() {
  CSettingsLock lock;
  // Assigns into the existing object, so the addresses in the settings table stay valid.
  g_settings = CSettingsData();
  RemoveAllSites();
  RemoveAllCategories();
  GetFilters()->RemoveAll();
}
