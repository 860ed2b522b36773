#include "engine/LoginInfo.h"

#include "core/PropertyTree.h"
#include "core/RegistryKey.h"

void CLoginInfo::Set(int iUse, const char* pszUser, const char* pszPassword) {
  m_iUse = iUse;
  m_csUser = pszUser;
  m_csPassword = pszPassword;
}

void CLoginInfo::ParseFromURL(const char* pszURL) {
  if (pszURL == NULL) return;
  CString url(pszURL);
  int scheme = url.Find("://");
  if (scheme < 0) return;
  CString rest = url.Mid(scheme + 3);
  int at = rest.Find('@');
  int slash = rest.Find('/');
  if (at < 0 || slash < 0 || slash < at) return;
  int colon = rest.Find(':');
  if (colon >= 0 && colon < at) {
    m_csPassword = rest.Mid(colon + 1, at - colon - 1);
    m_csUser = rest.Left(colon);
  } else {
    m_csUser = rest.Left(at);
  }
  if (!m_csUser.IsEmpty()) m_iUse = 1;
}

CString CLoginInfo::GetURLPrefix() const {
  CString prefix;
  if (m_iUse == 0 || m_csUser.IsEmpty()) return prefix;
  prefix = m_csUser;
  if (!m_csPassword.IsEmpty()) {
    prefix += ':';
    prefix += m_csPassword;
  }
  prefix += '@';
  return prefix;
}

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

BOOL CLoginInfo::Save(CPropertyTree& tree) const {
  if (!tree.BeginGroup("LOGIN")) return FALSE;
  if (!tree.AddNumber("Login", static_cast<UINT>(m_iUse))) return FALSE;
  if (!tree.AddString("Username", m_csUser, FALSE)) return FALSE;
  if (!tree.AddString("Password", m_csPassword, TRUE)) return FALSE;
  return tree.EndGroup() ? TRUE : FALSE;
}

BOOL CLoginInfo::Load(CPropertyTree& tree) {
  if (!tree.EnterGroup("LOGIN")) return TRUE;
  int use = m_iUse;
  CString user = m_csUser, password = m_csPassword;
  bool ok = tree.GetNumber("Login", &use);
  ok = tree.GetString("Username", &user, FALSE) && ok;
  ok = tree.GetString("Password", &password, TRUE) && ok;
  ok = tree.EndGroup() && ok;
  m_iUse = use;
  m_csUser = user;
  m_csPassword = password;
  return ok ? TRUE : FALSE;
}
