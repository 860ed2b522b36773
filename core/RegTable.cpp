/*
 * Moves whole records between variables and the registry by walking a table of rows, and deletes
 * key trees. SerializeRegTable settles which key to use, then SerializeRow picks the transfer by
 * the row's kind. The same table serves both directions, so its pVar addresses must point to live
 * variables of the type the kind implies.
 */
#include "core/RegTable.h"

#include "classlib/String.h"
#include "core/ProtectedStore.h"
#include "core/RegistryKey.h"

namespace {

void SerializeRow(const CRegTableEntry& row, const CRegistryKey& key, BOOL bLoad) {
  switch (row.iKind) {
    case RegKindDWord1:
    case RegKindDWord: {
      DWORD* p = static_cast<DWORD*>(row.pVar);
      if (bLoad)
        key.ReadDWord(row.pszName, p);
      else
        key.WriteDWord(row.pszName, *p);
      break;
    }
    case RegKindBinary:
      if (row.iSize <= 0) break;
      if (bLoad)
        key.ReadBinary(row.pszName, row.pVar, row.iSize);
      else
        key.WriteBinary(row.pszName, row.pVar, row.iSize);
      break;
    case RegKindString: {
      CString* p = static_cast<CString*>(row.pVar);
      if (bLoad)
        key.ReadString(row.pszName, p, FALSE);
      else
        key.WriteString(row.pszName, *p, 0);
      break;
    }
    case RegKindProtected: {
      CString* p = static_cast<CString*>(row.pVar);
      if (bLoad)
        ReadProtectedString(key, row.pszName, p);
      else
        WriteProtectedString(key, row.pszName, *p);
      break;
    }
    case RegKindRecords: {
      BYTE* p = static_cast<BYTE*>(row.pVar);
      for (int i = 0; i < row.iCount; ++i)
        reinterpret_cast<CRegRecord*>(p + static_cast<size_t>(i) * row.iSize)->Serialize(key, bLoad, i);
      break;
    }
    default:
      break;
  }
}

}  // namespace

void SerializeRegTable(const CRegTableEntry* pTable, HKEY hKey, const char* pszSubKey, BOOL bLoad) {
  if (pTable == NULL || hKey == NULL) return;
  CRegistryKey key;
  if (pszSubKey != NULL) {
    if (!key.OpenOrCreate(hKey, pszSubKey, bLoad)) return;
  } else {
    key.Attach(hKey);
  }
  // Only a RegKindEnd row stops the walk; a table without one would be read past its end.
  for (const CRegTableEntry* row = pTable; row->iKind != RegKindEnd; ++row) SerializeRow(*row, key, bLoad);
  // Without a subkey, key merely borrowed hKey, which stays the caller's to close.
  if (pszSubKey == NULL) key.Detach();
}

BOOL DeleteRegKeyTree(HKEY hParent, const char* pszSubKey) {
  if (hParent == NULL || pszSubKey == NULL || *pszSubKey == 0) return FALSE;
  HKEY h = NULL;
  if (RegOpenKeyExA(hParent, pszSubKey, 0, KEY_READ | KEY_WRITE, &h) == ERROR_SUCCESS) {
    // RegDeleteKeyA refuses a key that has subkeys, so these go first. Index 0 is asked for each
    // time because every deletion moves the remaining children down.
    for (;;) {
      char name[260];
      DWORD len = sizeof(name);
      if (RegEnumKeyExA(h, 0, name, &len, NULL, NULL, NULL, NULL) != ERROR_SUCCESS) break;
      // A child that cannot be deleted would come back at index 0 for ever.
      if (!DeleteRegKeyTree(h, name)) break;
    }
    RegCloseKey(h);
  }
  // Also reached when the key could not be opened: a missing key then reports
  // ERROR_FILE_NOT_FOUND, which counts as success.
  LONG rc = RegDeleteKeyA(hParent, pszSubKey);
  if (rc == ERROR_SUCCESS || rc == ERROR_FILE_NOT_FOUND) return TRUE;
  return FALSE;
}
