#include "core/SiteLogin.h"

#include <vector>

#include "core/RegTable.h"
#include "core/RegistryKey.h"
#include "core/SettingsLock.h"

namespace {

std::vector<CSiteLogin>& List() {
  static std::vector<CSiteLogin> list;
  return list;
}

}  // namespace

CSiteLogin::CSiteLogin(BOOL bUse, const char* pszSite, const char* pszUser, const char* pszPassword)
    : m_csSite(pszSite) {
  m_login.Set(bUse ? 1 : 0, pszUser, pszPassword);
}

bool CSiteLogin::Load(HKEY hParent, const char* pszSubKey) {
  CRegistryKey key;
  if (!key.Open(hParent, pszSubKey)) return false;
  m_login.LoadFromRegistry(key);
  m_csSite = pszSubKey;
  return true;
}

void CSiteLogin::Save(HKEY hParent) const {
  CRegistryKey key;
  if (!CRegistryKey::IsValidKeyName(m_csSite) || !key.Create(hParent, m_csSite)) return;
  m_login.SaveToRegistry(key);
}

int GetSiteCount() {
  CSettingsLock lock;
  return static_cast<int>(List().size());
}

CSiteLogin GetSite(int iIndex) {
  CSettingsLock lock;
  if (iIndex < 0 || iIndex >= static_cast<int>(List().size())) return CSiteLogin();
  return List()[iIndex];
}

bool AddSite(const CSiteLogin& site) {
  if (!CRegistryKey::IsValidKeyName(site.m_csSite)) return false;
  CSettingsLock lock;
  List().push_back(site);
  return true;
}

bool SetSite(int iIndex, const CSiteLogin& site) {
  if (!CRegistryKey::IsValidKeyName(site.m_csSite)) return false;
  CSettingsLock lock;
  if (iIndex < 0 || iIndex >= static_cast<int>(List().size())) return false;
  List()[iIndex] = site;
  return true;
}

void RemoveAllSites() {
  CSettingsLock lock;
  List().clear();
}

int FindSite(const char* pszHost, CSiteLogin* pOut) {
  if (pszHost == NULL) return -1;
  CSettingsLock lock;
  auto& list = List();
  for (size_t i = 0; i < list.size(); ++i) {
    if (list[i].MatchesHost(pszHost)) {
      if (pOut) *pOut = list[i];
      return static_cast<int>(i);
    }
  }
  return -1;
}

void LoadSites(HKEY hRoot) {
  CRegistryKey key;
  if (!key.Open(hRoot, "SiteMgr")) return;
  CSettingsLock lock;
  for (const CString& name : GetSubKeyNames(key)) {
    CSiteLogin site;
    if (site.Load(key, name)) List().push_back(site);
  }
}

void SaveSites(HKEY hRoot) {
  CSettingsLock lock;
  DeleteRegKeyTree(hRoot, "SiteMgr");
  CRegistryKey key;
  if (!key.Create(hRoot, "SiteMgr")) return;
  for (const CSiteLogin& site : List()) site.Save(key);
}
