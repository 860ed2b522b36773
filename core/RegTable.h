// Table-driven registry records: a static description of a record's fields, walked by one routine in both
// directions (load and save), and the recursive key delete that lets lists be rewritten from scratch.
#pragma once

#include <windows.h>

// Kinds of a table row.
enum ERegKind {
  RegKindEnd = 0,      // ends the table
  RegKindDWord1 = 1,   // a 32-bit value (same as RegKindDWord)
  RegKindDWord = 2,    // a 32-bit value, REG_DWORD
  RegKindBinary = 3,   // a block of iSize bytes, REG_BINARY
  RegKindString = 4,   // a CString, REG_SZ as it is
  RegKindRecords = 5,  // iCount records (CRegRecord) starting at pVar, iSize bytes apart
  RegKindProtected = 6 // a CString password kept in the user's protected storage (ProtectedStore.h)
};

struct CRegTableEntry {
  const char* pszName;  // registry value name (unused for RegKindRecords)
  void* pVar;           // address of the variable (RegKindRecords: of the first record's CRegRecord part)
  int iKind;            // ERegKind
  int iSize;            // RegKindBinary: bytes of the block; RegKindRecords: distance between records
  int iCount;           // RegKindRecords: number of records
};

// A record that a RegKindRecords row walks; Serialize gets the table's key, the direction and the record's
// index in its array.
class CRegRecord {
public:
  virtual void Serialize(HKEY hKey, BOOL bLoad, int iIndex) = 0;
  virtual ~CRegRecord() {}
};

// Loads or saves every row of the table (ended by a RegKindEnd row). With a subkey name the subkey is
// opened (load) or created (save) below hKey and used instead; when that fails nothing is done. Loading is
// forgiving: a missing or unreadable value keeps the variable's current value, except that a binary value
// of the wrong length zeroes the block. Registry failures are not reported.
void SerializeRegTable(const CRegTableEntry* pTable, HKEY hKey, const char* pszSubKey, BOOL bLoad);

// Deletes the subkey of hParent with everything below it. Returns TRUE when the subkey is gone afterwards
// (also when it did not exist). Stops, leaving what could not be deleted, when a child resists.
BOOL DeleteRegKeyTree(HKEY hParent, const char* pszSubKey);

// Row helpers for building tables.
#define REG_ROW_DWORD(name, var) { name, &(var), RegKindDWord, 4, 0 }
#define REG_ROW_BIN(name, var) { name, &(var), RegKindBinary, static_cast<int>(sizeof(var)), 0 }
#define REG_ROW_SZ(name, var) { name, &(var), RegKindString, 0, 0 }
#define REG_ROW_PROTECTED(name, var) { name, &(var), RegKindProtected, 0, 0 }
#define REG_ROW_RECORDS(arr, n) \
  { NULL, static_cast<CRegRecord*>(&(arr)[0]), RegKindRecords, static_cast<int>(sizeof((arr)[0])), n }
#define REG_ROW_RECORD(rec) { NULL, static_cast<CRegRecord*>(&(rec)), RegKindRecords, 0, 1 }
#define REG_ROW_END { NULL, NULL, RegKindEnd, 0, 0 }
