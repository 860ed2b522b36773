/*
 * Keeps short secrets in the registry as blocks encrypted by Windows data protection (DPAPI) for
 * the current user. The string functions add the registry side to ProtectText and UnprotectText,
 * using the value's type to tell a protected block (REG_BINARY) from plain text (REG_SZ).
 */
#include "core/ProtectedStore.h"

#include <wincrypt.h>

#include <string.h>

#include "core/RegistryKey.h"

BOOL ProtectText(const char* pszText, std::vector<BYTE>* pBlob) {
  if (pszText == NULL || pBlob == NULL) return FALSE;
  DATA_BLOB in;
  // The terminating NUL is not part of the protected data.
  in.cbData = static_cast<DWORD>(strlen(pszText));
  in.pbData = reinterpret_cast<BYTE*>(const_cast<char*>(pszText));
  DATA_BLOB out = {0, NULL};
  if (!CryptProtectData(&in, NULL, NULL, NULL, NULL, CRYPTPROTECT_UI_FORBIDDEN, &out)) return FALSE;
  pBlob->assign(out.pbData, out.pbData + out.cbData);
  SecureZeroMemory(out.pbData, out.cbData);
  LocalFree(out.pbData);
  return TRUE;
}

BOOL UnprotectText(const BYTE* pData, size_t nSize, CString* pOut) {
  if (pData == NULL || nSize == 0 || pOut == NULL) return FALSE;
  DATA_BLOB in;
  in.cbData = static_cast<DWORD>(nSize);
  in.pbData = const_cast<BYTE*>(pData);
  DATA_BLOB out = {0, NULL};
  if (!CryptUnprotectData(&in, NULL, NULL, NULL, NULL, CRYPTPROTECT_UI_FORBIDDEN, &out)) return FALSE;
  // The decrypted bytes need not end in a NUL, so cbData bounds the scan; a NUL among them ends
  // the text early.
  size_t n = 0;
  while (n < out.cbData && out.pbData[n] != 0) ++n;
  *pOut = CString(reinterpret_cast<const char*>(out.pbData), static_cast<int>(n));
  // This buffer holds the clear text, so it is wiped while it still belongs to this function,
  // before LocalFree.
  SecureZeroMemory(out.pbData, out.cbData);
  LocalFree(out.pbData);
  return TRUE;
}

BOOL WriteProtectedString(const CRegistryKey& key, const char* pszName, const char* pszText) {
  if (pszName == NULL || pszText == NULL || !key.IsOpen()) return FALSE;
  if (*pszText == 0) return key.WriteString(pszName, "", 0);
  DWORD type = 0;
  std::vector<BYTE> stored;
  // DPAPI yields a different block each time even for the same text, so the comparison has to
  // decrypt the stored block. One that does not open is simply replaced.
  if (key.QueryValue(pszName, &type, &stored) && type == REG_BINARY) {
    CString current;
    if (UnprotectText(stored.data(), stored.size(), &current) && current == pszText) return TRUE;
  }
  std::vector<BYTE> blob;
  if (!ProtectText(pszText, &blob)) return FALSE;
  return key.WriteBinary(pszName, blob.data(), static_cast<int>(blob.size()));
}

BOOL ReadProtectedString(const CRegistryKey& key, const char* pszName, CString* pOut) {
  if (pszName == NULL || pOut == NULL) return FALSE;
  DWORD type = 0;
  std::vector<BYTE> stored;
  if (!key.QueryValue(pszName, &type, &stored)) return FALSE;
  if (type == REG_SZ) return key.ReadString(pszName, pOut, FALSE);
  if (type != REG_BINARY) return FALSE;
  return UnprotectText(stored.data(), stored.size(), pOut);
}
