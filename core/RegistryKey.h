// Typed access to one registry key. Used as a local object around one load or save; the destructor closes
// the key. Any thread may use its own CRegistryKey; one object is not shared between threads.
#pragma once

#include <windows.h>

#include <vector>

#include "classlib/String.h"

class CRegistryKey {
public:
  CRegistryKey();
  virtual ~CRegistryKey();

  // Opens an existing subkey with read, create-subkey and set-value access. FALSE for a null parent, a null
  // or empty name, or a key that does not exist.
  BOOL Open(HKEY hParent, LPCSTR pszSubKey);
  // TRUE for a name that makes exactly one subkey: not empty, at most kMaxKeyNameLength characters and no
  // backslash. Names the user gives (categories, filters, sites) are checked with it before they are kept.
  static BOOL IsValidKeyName(LPCSTR pszName);
  static const int kMaxKeyNameLength = 255;

  // Opens the subkey or creates it. FALSE for a null parent or a null or empty name.
  BOOL Create(HKEY hParent, LPCSTR pszSubKey);
  // Open when loading, Create when saving.
  BOOL OpenOrCreate(HKEY hParent, LPCSTR pszSubKey, BOOL bForLoad);
  // Closes the key when one is held and clears both flags.
  void Close();

  // Takes a handle that someone else owns; Detach gives it back without closing it.
  void Attach(HKEY hKey);
  HKEY Detach();

  HKEY GetHandle() const { return m_hKey; }
  operator HKEY() const { return m_hKey; }
  BOOL IsOpen() const { return m_hKey != NULL; }

  // A 32-bit value: only a stored value of exactly 4 bytes (REG_DWORD or REG_BINARY) is taken; otherwise
  // FALSE and *pOut unchanged.
  BOOL ReadDWord(LPCSTR pszName, DWORD* pOut) const;
  BOOL ReadInt(LPCSTR pszName, int* pOut) const;
  BOOL WriteDWord(LPCSTR pszName, DWORD dwValue) const;
  BOOL WriteInt(LPCSTR pszName, int iValue) const;

  // Writes REG_SZ. nForm 0 writes the text as it is, 1 in scrambled form. FALSE for a null name or text.
  BOOL WriteString(LPCSTR pszName, LPCSTR pszText, int nForm = 0) const;
  // Reads a REG_SZ value of any length (a value stored without its terminating zero is terminated). FALSE,
  // *pOut unchanged, when it is missing or of another type; with bScrambled also when the stored text is not
  // in scrambled form.
  BOOL ReadString(LPCSTR pszName, CString* pOut, BOOL bScrambled = FALSE) const;

  // A block of exactly nSize bytes. FALSE when the value is missing (pData unchanged); when a value of
  // another length is stored the block is set to zero and the result is FALSE.
  BOOL ReadBinary(LPCSTR pszName, void* pData, int nSize) const;
  BOOL WriteBinary(LPCSTR pszName, const void* pData, int nSize) const;

  // Raw read of a value of any type into a buffer of its size; FALSE when missing or larger than
  // kMaxValueSize.
  BOOL QueryValue(LPCSTR pszName, DWORD* pType, std::vector<BYTE>* pData) const;

  // Values larger than this are refused on read (they keep the default of whatever reads them).
  static const DWORD kMaxValueSize = 1024 * 1024;

  BOOL DeleteValue(LPCSTR pszName) const;

  bool m_bOpened;
  bool m_bCreated;

private:
  CRegistryKey(const CRegistryKey&) = delete;
  CRegistryKey& operator=(const CRegistryKey&) = delete;

  HKEY m_hKey;
};

// The names of the key's direct subkeys, in the registry's order (names longer than 259 characters are not
// listed, and end the list). Empty for a null key.
std::vector<CString> GetSubKeyNames(HKEY hKey);
