// Site logins of the site manager: a user name and password per server. The process keeps one list; it is
// changed on the user-interface thread and may be searched from any thread, so every access below takes the
// settings lock and hands out copies.
#pragma once

#include <windows.h>

#include "classlib/String.h"
#include "engine/LoginInfo.h"

class CSiteLogin {
public:
  CSiteLogin() {}
  CSiteLogin(BOOL bUse, const char* pszSite, const char* pszUser, const char* pszPassword);

  // Opens the subkey, loads the login record from it and takes the site from the subkey's name. FALSE when
  // the subkey cannot be opened.
  bool Load(HKEY hParent, const char* pszSubKey);
  // Creates the subkey named after the site and saves the login record into it; nothing for a site that is
  // not a valid key name (CRegistryKey::IsValidKeyName).
  void Save(HKEY hParent) const;

  // The site is the host itself (ignoring case), or, when the host is a URL: its server equals the site or
  // the site's own server, or the site's server equals the host.
  bool MatchesHost(const char* pszHost) const;

  CString m_csSite;  // a server name or a URL
  CLoginInfo m_login;
};

int GetSiteCount();
CSiteLogin GetSite(int iIndex);  // a copy; an empty entry outside the list
// The site becomes a registry key name: the setters refuse (FALSE, nothing stored) a site that is empty,
// over 255 characters or holds "\".
// Appends a copy.
bool AddSite(const CSiteLogin& site);
// Replaces entry i with a copy; FALSE outside the list.
bool SetSite(int iIndex, const CSiteLogin& site);
void RemoveAllSites();
// Index of the first entry that MatchesHost; -1 when none. With pOut, a copy of that entry.
int FindSite(const char* pszHost, CSiteLogin* pOut = NULL);

// "SiteMgr" below the settings root: Load appends every subkey that loads, in enumeration order; Save
// rewrites the key from scratch.
void LoadSites(HKEY hRoot);
void SaveSites(HKEY hRoot);
