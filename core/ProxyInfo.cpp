/*
 * Holds the HTTP and FTP proxy records, moves them to and from the registry and fills them from
 * the browser's proxy text. Both record types share the address and port handling of CProxyInfo,
 * and each adds its own condition to IsValid. For the browser setting, ReadBrowserProxy fetches
 * the text, ParseProxyServerEntry extracts one protocol's entry, and ApplyBrowserProxyText
 * combines the two results into the records.
 */
#include "core/ProxyInfo.h"

#include <stdlib.h>
#include <string.h>

#include "core/ProtectedStore.h"
#include "core/RegistryKey.h"

namespace {

bool IsValidPort(int iPort) { return iPort >= 1 && iPort <= 65535; }

}  // namespace

BOOL CProxyInfo::IsValid() const { return !m_csAddr.IsEmpty() && m_iPort != -1; }

bool CProxyInfo::SetAddress(const char* pszAddr, int iPort) {
  if (pszAddr == NULL || !IsValidPort(iPort)) return false;
  m_csAddr = pszAddr;
  m_iPort = iPort;
  return true;
}

// Copies address and port only, so a derived record keeps its use flag, mode, user name and
// password.
void CProxyInfo::Assign(const CProxyInfo& other) {
  m_csAddr = other.m_csAddr;
  m_iPort = other.m_iPort;
}

bool CProxyInfo::IsEqual(const CProxyInfo& other) const {
  return m_csAddr == other.m_csAddr && m_iPort == other.m_iPort;
}

void CProxyInfo::SerializeBase(HKEY hKey, BOOL bLoad) {
  CRegistryKey key;
  // The handle is borrowed from the caller, hence the Detach at the end: key must not keep it when
  // it goes out of scope.
  key.Attach(hKey);
  if (bLoad) {
    int port = 0;
    if (key.ReadInt("iPort", &port)) m_iPort = IsValidPort(port) ? port : -1;
    key.ReadString("csAddr", &m_csAddr, FALSE);
  } else {
    key.WriteInt("iPort", m_iPort);
    key.WriteString("csAddr", m_csAddr, 0);
  }
  key.Detach();
}

void CProxyInfo::Serialize(const char* pszSubKey, HKEY hParent, BOOL bLoad) {
  CRegistryKey key;
  if (!key.OpenOrCreate(hParent, pszSubKey, bLoad)) return;
  SerializeBase(key, bLoad);
}

BOOL CHTTPProxyInfo::IsValid() const { return CProxyInfo::IsValid() && m_bUse; }

bool CHTTPProxyInfo::Set(BOOL bUse, const char* pszAddr, int iPort) {
  if (pszAddr == NULL || *pszAddr == 0) return false;
  if (!SetAddress(pszAddr, iPort)) return false;
  m_bUse = bUse;
  return true;
}

void CHTTPProxyInfo::Serialize(HKEY hParent, BOOL bLoad, const char* pszSubKey) {
  CRegistryKey key;
  if (!key.OpenOrCreate(hParent, pszSubKey, bLoad)) return;
  SerializeBase(key, bLoad);
  if (bLoad)
    key.ReadInt("bUse", &m_bUse);
  else
    key.WriteInt("bUse", m_bUse);
}

BOOL CFTPProxyInfo::IsValid() const { return CProxyInfo::IsValid() && m_eMode == FTPProxyServer; }

bool CFTPProxyInfo::Set(const char* pszAddr, int iPort, int eMode, BOOL bPasv, const char* pszUser,
                        const char* pszPassword) {
  CProxyInfo address;
  bool addressOk = address.SetAddress(pszAddr, iPort);
  // Refused before any field is stored, so the record stays whole. In the other modes a bad
  // address is tolerated: port 0 with FTPProxyNone keeps the old address and port but still stores
  // the rest.
  if (!addressOk && eMode == FTPProxyServer) return false;
  if (addressOk) Assign(address);
  m_eMode = eMode;
  m_bPasv = bPasv;
  m_csUserName = pszUser;
  m_csPassword = pszPassword;
  return true;
}

void CFTPProxyInfo::Serialize(HKEY hParent, BOOL bLoad, const char* pszSubKey) {
  CRegistryKey key;
  if (!key.OpenOrCreate(hParent, pszSubKey, bLoad)) return;
  SerializeBase(key, bLoad);
  if (bLoad) {
    int mode = m_eMode;
    // Read into a local first, so that a stored mode outside 0..2 leaves the current one in place.
    if (key.ReadInt("eMode", &mode) && mode >= FTPProxyNone && mode <= FTPProxyServer) m_eMode = mode;
    key.ReadInt("bPasv", &m_bPasv);
    key.ReadString("csUserName", &m_csUserName, FALSE);
    ReadProtectedString(key, "csPassword", &m_csPassword);
  } else {
    key.WriteInt("eMode", m_eMode);
    key.WriteInt("bPasv", m_bPasv);
    key.WriteString("csUserName", m_csUserName, 0);
    WriteProtectedString(key, "csPassword", m_csPassword);
  }
}

CProxyInfo ParseProxyServerEntry(const char* pszText, const char* pszPrefix) {
  CProxyInfo info;
  if (pszText == NULL) return info;
  CString text(pszText), entry;
  // For "http=a:80;ftp=b:21" and "ftp=", the prefix is found at 10, the entry starts at 14 and the
  // result is address "b", port 21.
  int at = (pszPrefix != NULL && *pszPrefix != 0) ? text.Find(pszPrefix) : -1;
  if (at >= 0) {
    entry = text.Mid(at + static_cast<int>(strlen(pszPrefix)));
    int end = entry.Find(';');
    if (end >= 0) entry = entry.Left(end);
  } else {
    int colons = 0;
    for (int i = 0; i < text.GetLength(); ++i)
      if (text[i] == ':') ++colons;
    if (colons == 1 && text.Find('=') < 0 && text.Find(';') < 0) entry = text;
  }
  int colon = entry.Find(':');
  if (entry.IsEmpty() || colon < 0) return info;
  CString portText = entry.Mid(colon + 1);
  int digits = 0;
  // At most nine digits are taken, which keeps atoi within the range of int; text after the digits
  // is ignored.
  while (digits < portText.GetLength() && portText[digits] >= '0' && portText[digits] <= '9' && digits < 9)
    ++digits;
  info.m_csAddr = entry.Left(colon);
  int port = digits > 0 ? atoi(portText.Left(digits)) : -1;
  // A port out of range, such as 70000, becomes -1 while the address stays, so IsValid rejects the
  // entry.
  info.m_iPort = IsValidPort(port) ? port : -1;
  return info;
}

void ApplyBrowserProxyText(const char* pszText, CHTTPProxyInfo& http, CFTPProxyInfo& ftp) {
  if (pszText == NULL) return;
  CProxyInfo h = ParseProxyServerEntry(pszText, "http=");
  CProxyInfo f = ParseProxyServerEntry(pszText, "ftp=");
  // Done even for entries that were not found: the old address is then cleared and the port set to
  // -1.
  http.Assign(h);
  ftp.Assign(f);
  bool httpValid = h.CProxyInfo::IsValid() != FALSE;
  bool ftpValid = f.CProxyInfo::IsValid() != FALSE;
  if (httpValid) http.m_bUse = TRUE;
  if (ftpValid)
    ftp.m_eMode = h.IsEqual(f) ? FTPProxyViaHTTP : FTPProxyServer;
  else if (httpValid)
    ftp.m_eMode = FTPProxyNone;
}

void ReadBrowserProxy(CHTTPProxyInfo& http, CFTPProxyInfo& ftp) {
  CRegistryKey key;
  if (!key.Open(HKEY_CURRENT_USER, "Software\\Microsoft\\Windows\\CurrentVersion\\Internet Settings")) return;
  CString text;
  if (!key.ReadString("ProxyServer", &text, FALSE)) return;
  ApplyBrowserProxyText(text, http, ftp);
}
