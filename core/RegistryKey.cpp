/*
 * Wraps a single registry key handle: Open, Create or Attach puts a handle in the object, the read
 * and write methods use it, and Close or the destructor closes it. Failure is reported as FALSE,
 * and value calls on an object with no key fail before reaching the registry. String and binary
 * reads share QueryValue, which sizes its buffer to the stored value, while 32-bit reads go
 * straight into a DWORD.
 */
#include "core/RegistryKey.h"

#include "core/Scramble.h"

namespace {

// An empty subkey name would make the registry return the parent key itself, so Open and Create
// refuse it like null. ReadString and WriteString test only for null, because an empty value name
// is the key's default value.
bool IsEmptyName(LPCSTR psz) { return psz == NULL || *psz == 0; }

const REGSAM kOpenAccess = KEY_READ | KEY_CREATE_SUB_KEY | KEY_SET_VALUE;

}  // namespace

CRegistryKey::CRegistryKey() : m_bOpened(false), m_bCreated(false), m_hKey(NULL) {}

CRegistryKey::~CRegistryKey() { Close(); }

BOOL CRegistryKey::Open(HKEY hParent, LPCSTR pszSubKey) {
  // The old key goes first, so a failed Open leaves the object closed instead of on its previous
  // key. For the same reason hParent must not be the handle this object holds.
  Close();
  if (hParent == NULL || IsEmptyName(pszSubKey)) return FALSE;
  HKEY h = NULL;
  if (RegOpenKeyExA(hParent, pszSubKey, 0, kOpenAccess, &h) != ERROR_SUCCESS) {
    // A key that may be read but not changed (for example another program's settings) still opens for
    // reading.
    if (RegOpenKeyExA(hParent, pszSubKey, 0, KEY_READ, &h) != ERROR_SUCCESS) return FALSE;
  }
  // After the read-only fallback m_bOpened is set just the same; the missing access shows only
  // when a later write returns FALSE.
  m_hKey = h;
  m_bOpened = true;
  return TRUE;
}

BOOL CRegistryKey::IsValidKeyName(LPCSTR pszName) {
  if (IsEmptyName(pszName)) return FALSE;
  int n = 0;
  // n is the number of characters before p. With 255 characters the last is tested at n = 254 and
  // passes; a 256th is met at n = 255 and refused.
  for (const char* p = pszName; *p; ++p, ++n)
    if (*p == '\\' || n >= kMaxKeyNameLength) return FALSE;
  return TRUE;
}

BOOL CRegistryKey::Create(HKEY hParent, LPCSTR pszSubKey) {
  Close();
  if (hParent == NULL || IsEmptyName(pszSubKey)) return FALSE;
  HKEY h = NULL;
  DWORD disposition = 0;
  // Missing keys along the path are created as well. Unlike Open there is no read-only fallback:
  // without full access the call fails.
  if (RegCreateKeyExA(hParent, pszSubKey, 0, NULL, REG_OPTION_NON_VOLATILE, KEY_ALL_ACCESS, NULL, &h,
                      &disposition) != ERROR_SUCCESS)
    return FALSE;
  m_hKey = h;
  // Set even when the key already existed, since disposition is not looked at.
  m_bCreated = true;
  return TRUE;
}

BOOL CRegistryKey::OpenOrCreate(HKEY hParent, LPCSTR pszSubKey, BOOL bForLoad) {
  // Loading never creates a key, so reading absent settings leaves the registry as it was.
  return bForLoad ? Open(hParent, pszSubKey) : Create(hParent, pszSubKey);
}

void CRegistryKey::Close() {
  if (m_hKey != NULL) {
    RegCloseKey(m_hKey);
    m_hKey = NULL;
  }
  m_bOpened = false;
  m_bCreated = false;
}

void CRegistryKey::Attach(HKEY hKey) {
  Close();
  // Both flags stay false for an attached handle. Close and the destructor will close it too
  // unless Detach is called first.
  m_hKey = hKey;
}

HKEY CRegistryKey::Detach() {
  HKEY h = m_hKey;
  m_hKey = NULL;
  m_bOpened = false;
  m_bCreated = false;
  return h;
}

// Asks for the size, then reads into a buffer of that size. The outputs are written only after a
// successful read, so a failure leaves both unchanged.
BOOL CRegistryKey::QueryValue(LPCSTR pszName, DWORD* pType, std::vector<BYTE>* pData) const {
  if (m_hKey == NULL || pData == NULL) return FALSE;
  // Another process may enlarge the value between the two calls; the size is then asked again, at
  // most four times in all.
  for (int attempt = 0; attempt < 4; ++attempt) {
    DWORD type = 0, size = 0;
    if (RegQueryValueExA(m_hKey, pszName, NULL, &type, NULL, &size) != ERROR_SUCCESS) return FALSE;
    if (size > kMaxValueSize) return FALSE;
    // The extra byte keeps the data pointer non-null for an empty value; with a null pointer the
    // call would only report a size. It is not offered to the registry, as got starts at size.
    std::vector<BYTE> buf(size + 1);
    DWORD got = size;
    LONG rc = RegQueryValueExA(m_hKey, pszName, NULL, &type, buf.data(), &got);
    if (rc == ERROR_MORE_DATA) continue;  // grew between the two calls
    if (rc != ERROR_SUCCESS) return FALSE;
    // The value may also have shrunk since the first call, so the length actually read counts.
    buf.resize(got);
    if (pType) *pType = type;
    pData->swap(buf);
    return TRUE;
  }
  return FALSE;
}

BOOL CRegistryKey::ReadDWord(LPCSTR pszName, DWORD* pOut) const {
  if (IsEmptyName(pszName) || pOut == NULL || m_hKey == NULL) return FALSE;
  DWORD type = 0, value = 0, size = sizeof(value);
  if (RegQueryValueExA(m_hKey, pszName, NULL, &type, reinterpret_cast<BYTE*>(&value), &size) !=
      ERROR_SUCCESS)
    return FALSE;
  // A longer value has already failed above with ERROR_MORE_DATA; this catches shorter ones, such
  // as a 2-byte REG_BINARY.
  if (size != sizeof(value) || (type != REG_DWORD && type != REG_BINARY)) return FALSE;
  *pOut = value;
  return TRUE;
}

BOOL CRegistryKey::ReadInt(LPCSTR pszName, int* pOut) const {
  if (pOut == NULL) return FALSE;
  DWORD value = 0;
  // The 32 bits are kept as they are, so a stored 0xFFFFFFFF reads as -1 and WriteInt(-1)
  // round-trips.
  if (!ReadDWord(pszName, &value)) return FALSE;
  *pOut = static_cast<int>(value);
  return TRUE;
}

BOOL CRegistryKey::WriteDWord(LPCSTR pszName, DWORD dwValue) const {
  if (IsEmptyName(pszName) || m_hKey == NULL) return FALSE;
  return RegSetValueExA(m_hKey, pszName, 0, REG_DWORD, reinterpret_cast<const BYTE*>(&dwValue),
                        sizeof(dwValue)) == ERROR_SUCCESS;
}

BOOL CRegistryKey::WriteInt(LPCSTR pszName, int iValue) const {
  return WriteDWord(pszName, static_cast<DWORD>(iValue));
}

BOOL CRegistryKey::WriteString(LPCSTR pszName, LPCSTR pszText, int nForm) const {
  if (pszName == NULL || pszText == NULL || m_hKey == NULL) return FALSE;
  // Declared outside the if because pszText points into it until the value is written.
  CString scrambled;
  if (nForm == 1) {
    ScrambleString(pszText, &scrambled, 1);
    pszText = scrambled;
  }
  // The whole text is written, whatever its length.
  DWORD size = static_cast<DWORD>(strlen(pszText)) + 1;
  // The size includes the terminating zero: "abc" is stored as 4 bytes and an empty text as 1.
  return RegSetValueExA(m_hKey, pszName, 0, REG_SZ, reinterpret_cast<const BYTE*>(pszText), size) ==
         ERROR_SUCCESS;
}

BOOL CRegistryKey::ReadString(LPCSTR pszName, CString* pOut, BOOL bScrambled) const {
  if (pszName == NULL || pOut == NULL) return FALSE;
  DWORD type = 0;
  std::vector<BYTE> data;
  if (!QueryValue(pszName, &type, &data) || type != REG_SZ) return FALSE;
  // Stop at the first zero; a value stored without one ends at its size.
  size_t n = 0;
  while (n < data.size() && data[n] != 0) ++n;
  // The length is passed explicitly because the data may have no terminator.
  CString text(reinterpret_cast<const char*>(data.data()), static_cast<int>(n));
  if (bScrambled) {
    CString plain;
    if (!UnscrambleString(text, &plain)) return FALSE;
    *pOut = plain;
    return TRUE;
  }
  *pOut = text;
  return TRUE;
}

BOOL CRegistryKey::ReadBinary(LPCSTR pszName, void* pData, int nSize) const {
  if (pData == NULL || nSize <= 0 || m_hKey == NULL) return FALSE;
  DWORD type = 0;
  std::vector<BYTE> data;
  if (!QueryValue(pszName, &type, &data)) return FALSE;
  // The type is not checked, only the length. Zeroing the block keeps a caller from going on with
  // stale contents after a size mismatch.
  if (data.size() != static_cast<size_t>(nSize)) {
    memset(pData, 0, nSize);
    return FALSE;
  }
  memcpy(pData, data.data(), nSize);
  return TRUE;
}

BOOL CRegistryKey::WriteBinary(LPCSTR pszName, const void* pData, int nSize) const {
  if (pszName == NULL || pData == NULL || nSize < 0 || m_hKey == NULL) return FALSE;
  return RegSetValueExA(m_hKey, pszName, 0, REG_BINARY, static_cast<const BYTE*>(pData),
                        static_cast<DWORD>(nSize)) == ERROR_SUCCESS;
}

BOOL CRegistryKey::DeleteValue(LPCSTR pszName) const {
  if (m_hKey == NULL || pszName == NULL) return FALSE;
  return RegDeleteValueA(m_hKey, pszName) == ERROR_SUCCESS;
}

std::vector<CString> GetSubKeyNames(HKEY hKey) {
  std::vector<CString> names;
  if (hKey == NULL) return names;
  for (DWORD i = 0;; ++i) {
    char name[260];
    // Reset for each name, because the call replaces it with the length of the name it returned.
    DWORD len = sizeof(name);
    if (RegEnumKeyExA(hKey, i, name, &len, NULL, NULL, NULL, NULL) != ERROR_SUCCESS) break;
    names.push_back(CString(name, static_cast<int>(len)));
  }
  return names;
}
