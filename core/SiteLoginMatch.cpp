#include "core/SiteLogin.h"

#include "core/UrlUtils.h"

bool CSiteLogin::MatchesHost(const char* pszHost) const {
  if (pszHost == NULL) return false;
  if (m_csSite.CompareNoCase(pszHost) == 0) return true;
  CString hostServer = GetValidUrlServer(pszHost);
  if (hostServer.IsEmpty()) return false;
  CString siteServer = GetValidUrlServer(m_csSite);
  if (hostServer.CompareNoCase(m_csSite) == 0) return true;
  if (!siteServer.IsEmpty() && hostServer.CompareNoCase(siteServer) == 0) return true;
  return !siteServer.IsEmpty() && siteServer.CompareNoCase(pszHost) == 0;
}
