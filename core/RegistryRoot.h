// The program's settings key under HKEY_CURRENT_USER. The application sets it once at start-up, before any
// setting is read, to kDefaultRegistryRoot (the tests give every case a key of its own). Every reader and
// writer of the program's settings builds its paths from it.
#pragma once

#include <windows.h>

#include "classlib/String.h"

extern const char kDefaultRegistryRoot[];  // "Software\Orvane\Tarnwick"

// Sets the root path below HKEY_CURRENT_USER; null or empty restores the default. Call while no other
// thread reads settings (start-up, or between tests).
void SetRegistryRoot(const char* pszPath);
// The root path below HKEY_CURRENT_USER (a copy; any thread).
CString GetRegistryRoot();
// The root path followed by "\" and the subkey name (the root itself for a null or empty name).
CString GetRegistryPath(const char* pszSubKey);

class CRegistryKey;
// Opens (bForLoad) or creates the root key, or a subkey of it when one is named, into key.
BOOL OpenRegistryRoot(CRegistryKey& key, BOOL bForLoad, const char* pszSubKey = NULL);
