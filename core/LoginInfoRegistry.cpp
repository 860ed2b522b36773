// The registry form of a login record, kept in the library of its user (the site manager's entries); the
// list-file form and the URL parse are in engine/LoginInfo.cpp, which also builds on the host.
#include "engine/LoginInfo.h"

#include "core/RegistryKey.h"

BOOL CLoginInfo::LoadFromRegistry(HKEY hParent) {
  CRegistryKey key;
  if (!key.Open(hParent, "Login")) return FALSE;
  key.ReadInt("bLogin", &m_iUse);
  key.ReadString("Username", &m_csUser, FALSE);
  key.ReadString("Password", &m_csPassword, TRUE);
  return TRUE;
}

void CLoginInfo::SaveToRegistry(HKEY hParent) const {
  CRegistryKey key;
  if (!key.Create(hParent, "Login")) return;
  key.WriteInt("bLogin", m_iUse);
  key.WriteString("Username", m_csUser, 0);
  key.WriteString("Password", m_csPassword, 1);
}
