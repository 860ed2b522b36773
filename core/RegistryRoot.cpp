/*
 * Holds the root path of the program's settings behind a mutex and builds full key paths from it.
 * Readers get a copy, so a later change of root does not affect a path already built.
 */
#include "core/RegistryRoot.h"

#include <mutex>

#include "core/RegistryKey.h"

const char kDefaultRegistryRoot[] = "Software\\Orvane\\Tarnwick";

namespace {

std::mutex& RootLock() {
  // Function-local statics are built on first use, so initialisers in other files may call in
  // here.
  static std::mutex m;
  return m;
}

CString& RootPath() {
  static CString path(kDefaultRegistryRoot);
  return path;
}

}  // namespace

void SetRegistryRoot(const char* pszPath) {
  std::lock_guard<std::mutex> lock(RootLock());
  RootPath() = (pszPath == NULL || *pszPath == 0) ? kDefaultRegistryRoot : pszPath;
}

CString GetRegistryRoot() {
  std::lock_guard<std::mutex> lock(RootLock());
  return RootPath();
}

CString GetRegistryPath(const char* pszSubKey) {
  // GetRegistryRoot takes the lock itself; the mutex is not recursive, so it must not be held
  // here.
  CString path = GetRegistryRoot();
  if (pszSubKey != NULL && *pszSubKey != 0) {
    path += "\\";
    path += pszSubKey;
  }
  return path;
}

BOOL OpenRegistryRoot(CRegistryKey& key, BOOL bForLoad, const char* pszSubKey) {
  return key.OpenOrCreate(HKEY_CURRENT_USER, GetRegistryPath(pszSubKey), bForLoad);
}
