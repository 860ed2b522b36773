// Reads a whole registry tree into a map (path\value -> type and bytes) so tests can compare what two saves
// wrote.
#pragma once

#include <windows.h>

#include <map>
#include <string>

// The default state, type 0 with no bytes, also serves as the map entry that marks a key.
struct CRegValueDump {
  DWORD type = 0;
  std::string data;
  bool operator==(const CRegValueDump& o) const { return type == o.type && data == o.data; }
  bool operator!=(const CRegValueDump& o) const { return !(*this == o); }
};

typedef std::map<std::string, CRegValueDump> CRegDump;

// Adds the key's values, then recurses into its subkeys. Below an empty prefix, subkey A is
// entered as "\A\" and its value v as "\A|v". A key that cannot be opened adds nothing.
inline void DumpRegistryTree(HKEY parent, const std::string& path, const std::string& prefix, CRegDump& out) {
  HKEY key = NULL;
  if (RegOpenKeyExA(parent, path.c_str(), 0, KEY_READ, &key) != ERROR_SUCCESS) return;
  for (DWORD i = 0;; ++i) {
    char name[16384];
    DWORD nameLen = sizeof(name), type = 0, size = 0;
    if (RegEnumValueA(key, i, name, &nameLen, NULL, &type, NULL, &size) != ERROR_SUCCESS) break;
    CRegValueDump v;
    v.type = type;
    v.data.assign(size, '\0');
    // The first call asked only for type and size and replaced nameLen by the name's length, so
    // the full capacity must be restored before the second.
    nameLen = sizeof(name);
    RegEnumValueA(key, i, name, &nameLen, NULL, &type, size ? reinterpret_cast<BYTE*>(&v.data[0]) : NULL,
                  &size);
    v.data.resize(size);
    out[prefix + "|" + name] = v;
  }
  for (DWORD i = 0;; ++i) {
    char name[260];
    DWORD nameLen = sizeof(name);
    if (RegEnumKeyExA(key, i, name, &nameLen, NULL, NULL, NULL, NULL) != ERROR_SUCCESS) break;
    out[prefix + "\\" + name + "\\"] = CRegValueDump();  // the key itself, even when empty
    DumpRegistryTree(key, name, prefix + "\\" + name, out);
  }
  RegCloseKey(key);
}

// Paths start empty at the given key, so dumps of two different roots can be compared directly.
inline CRegDump DumpRegistry(const char* path) {
  CRegDump out;
  DumpRegistryTree(HKEY_CURRENT_USER, path, "", out);
  return out;
}
