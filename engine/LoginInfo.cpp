#include "engine/LoginInfo.h"

#include <cstring>

#include "core/PropertyTree.h"
#include "core/UrlText.h"

void CLoginInfo::Set(int iUse, const char* pszUser, const char* pszPassword) {
  m_iUse = iUse;
  m_csUser = pszUser;
  m_csPassword = pszPassword;
}

namespace {

// The characters a user name keeps as they are in a URL's login part.
const char* const kUserKept = "-._~!$&'()*+,;=";

}  // namespace

BOOL CLoginInfo::ParseFromURL(const char* pszURL) {
  int start = 0;
  int at = FindUrlLogin(pszURL, &start);
  if (at < 0 || std::strchr(pszURL + at, '/') == nullptr) return TRUE;
  CString login(pszURL + start, at - start);
  int colon = login.Find(':');
  CString user = colon >= 0 ? login.Left(colon) : login;
  CString password = m_csPassword;
  UrlDecode(user);
  if (colon >= 0) {
    password = login.Mid(colon + 1);
    UrlDecode(password);
  }
  // A decoded line end or NUL would end the USER or PASS command early and start another one.
  if (HasLineEndOrNul(user) || HasLineEndOrNul(password)) return FALSE;
  m_csUser = user;
  m_csPassword = password;
  if (!m_csUser.IsEmpty()) m_iUse = 1;
  return TRUE;
}

CString CLoginInfo::GetURLPrefix() const {
  CString prefix;
  if (m_iUse == 0 || m_csUser.IsEmpty()) return prefix;
  prefix = UrlEncode(m_csUser, kUserKept);
  prefix += '@';
  return prefix;
}

BOOL CLoginInfo::Save(CPropertyTree& tree) const {
  if (!tree.BeginGroup("LOGIN")) return FALSE;
  if (!tree.AddNumber("Login", static_cast<UINT>(m_iUse))) return FALSE;
  if (!tree.AddString("Username", m_csUser, FALSE)) return FALSE;
  if (!tree.AddString("Password", m_csPassword, TRUE)) return FALSE;
  return tree.EndGroup() ? TRUE : FALSE;
}

namespace {

// A leaf of the login group; a value with a line end or NUL (a damaged or hostile list file) is refused
// as ParseFromURL refuses one: it would end the USER or PASS command early and start another.
bool ReadLoginText(CPropertyTree& tree, const char* name, BOOL scrambled, CString* out) {
  CString value;
  if (!tree.GetString(name, &value, scrambled) || HasLineEndOrNul(value)) return false;
  *out = value;
  return true;
}

}  // namespace

BOOL CLoginInfo::Load(CPropertyTree& tree) {
  if (!tree.EnterGroup("LOGIN")) return TRUE;
  int use = m_iUse;
  CString user = m_csUser, password = m_csPassword;
  bool ok = tree.GetNumber("Login", &use);
  ok = ReadLoginText(tree, "Username", FALSE, &user) && ok;
  ok = ReadLoginText(tree, "Password", TRUE, &password) && ok;
  ok = tree.EndGroup() && ok;
  m_iUse = use;
  m_csUser = user;
  m_csPassword = password;
  return ok ? TRUE : FALSE;
}
