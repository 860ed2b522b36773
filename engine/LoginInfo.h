// CLoginInfo: a user name and password with a flag that says whether to use them. Held by every download's
// parameters and by the site manager's entries; copied by value.
//
// The password is never written in clear: the registry value "Password" and the list-file leaf "Password"
// hold its scrambled form (core/Scramble.h). Code that logs or shows a login must not print GetPassword().
// No internal locking: a record is owned and guarded by whoever holds it.
#pragma once

#include "classlib/String.h"
#include "classlib/Types.h"

class CPropertyTree;

class CLoginInfo {
public:
  CLoginInfo() : m_iUse(0) {}

  void Set(int iUse, const char* pszUser, const char* pszPassword);
  BOOL IsUsed() const { return m_iUse != 0; }
  int GetUse() const { return m_iUse; }
  const CString& GetUser() const { return m_csUser; }
  const CString& GetPassword() const { return m_csPassword; }

  // Takes a login written in a URL as scheme://user[:password]@host/path. There is a login only when an "@"
  // comes before the first "/" after "://"; the last such "@" ends it, so a password may hold "@", and the
  // first ":" before it separates user name and password (a ":" after it, a port, is not a separator). Both
  // are %XX-decoded once. Without a password in the URL the stored password stays. The use flag is set when
  // the user name is not empty. FALSE, and the record unchanged, when the decoded user name or password
  // holds CR, LF or NUL; TRUE otherwise (a URL without a login changes nothing).
  BOOL ParseFromURL(const char* pszURL);

  // The login part of a URL this record gives: the user name (%XX-encoded where a URL needs it) and "@"
  // when the login is used and the user name is not empty; otherwise empty. Goes between "://" and the
  // host. It never holds the password: URL texts are stored, logged and shown, the password is not.
  CString GetURLPrefix() const;

  // The subkey "Login" of the parent: "bLogin" (DWORD), "Username" and the scrambled "Password". Load
  // returns FALSE, record unchanged, when the subkey cannot be opened; a value that is missing or unreadable
  // keeps its current value.
  BOOL LoadFromRegistry(HKEY hParent);
  void SaveToRegistry(HKEY hParent) const;

  // The list-file form: a group "LOGIN" with the leaves "Login", "Username" and the scrambled "Password".
  // Save: TRUE when every leaf was written and the group closed. Load: TRUE and nothing changed when the
  // current group has no "LOGIN" group; otherwise whether all three leaves were read and the group closed.
  // A user name or password holding CR, LF or NUL counts as unread (the current value stays).
  BOOL Save(CPropertyTree& tree) const;
  BOOL Load(CPropertyTree& tree);

  bool operator==(const CLoginInfo& other) const {
    return m_iUse == other.m_iUse && m_csUser == other.m_csUser && m_csPassword == other.m_csPassword;
  }
  bool operator!=(const CLoginInfo& other) const { return !(*this == other); }

private:
  int m_iUse;
  CString m_csUser;
  CString m_csPassword;
};
