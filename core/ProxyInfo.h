// Proxy records: whether HTTP and FTP connections go through a proxy, and which. The settings store keeps
// one CHTTPProxyInfo and one CFTPProxyInfo; engines read copies (GetHTTP_ProxyInfo, GetFTP_ProxyInfo), which
// are taken under the store's lock so a copy is never half-written.
#pragma once

#include <windows.h>

#include "classlib/String.h"

class CProxyInfo {
public:
  CProxyInfo() : m_iPort(-1) {}
  virtual ~CProxyInfo() {}

  // Address non-empty and port set.
  virtual BOOL IsValid() const;
  // FALSE, nothing stored, for a null address or a port outside 1..65535.
  bool SetAddress(const char* pszAddr, int iPort);
  void Assign(const CProxyInfo& other);
  // Same address (exact comparison) and same port.
  bool IsEqual(const CProxyInfo& other) const;
  // "iPort" and "csAddr" in the named subkey of hParent, opened (load) or created (save). A failed open or a
  // missing value leaves the field as it was; a stored port outside 1..65535 loads as -1.
  void Serialize(const char* pszSubKey, HKEY hParent, BOOL bLoad);

  CString m_csAddr;
  int m_iPort;  // -1: not set

protected:
  void SerializeBase(HKEY hKey, BOOL bLoad);
};

class CHTTPProxyInfo : public CProxyInfo {
public:
  CHTTPProxyInfo() : m_bUse(FALSE) {}

  BOOL IsValid() const override;  // the base test and the use flag
  // FALSE for a null or empty address or when SetAddress fails; otherwise stores all three.
  bool Set(BOOL bUse, const char* pszAddr, int iPort);
  // The base values and "bUse" in the subkey "HTTP_ProxyInfo" (or the one given).
  void Serialize(HKEY hParent, BOOL bLoad, const char* pszSubKey = "HTTP_ProxyInfo");

  BOOL m_bUse;
};

enum EFTPProxyMode { FTPProxyNone = 0, FTPProxyViaHTTP = 1, FTPProxyServer = 2 };

class CFTPProxyInfo : public CProxyInfo {
public:
  CFTPProxyInfo() : m_eMode(FTPProxyNone), m_bPasv(FALSE) {}

  BOOL IsValid() const override;  // the base test and mode FTPProxyServer
  // FALSE only when SetAddress fails and the mode is FTPProxyServer; otherwise stores mode, passive flag,
  // user and password (and address and port when SetAddress accepted them).
  bool Set(const char* pszAddr, int iPort, int eMode, BOOL bPasv, const char* pszUser,
           const char* pszPassword);
  // The base values, "eMode", "bPasv", "csUserName" and the protected "csPassword" in the subkey
  // "FTP_ProxyInfo" (or the one given). A password stored in clear by an earlier version is still read.
  void Serialize(HKEY hParent, BOOL bLoad, const char* pszSubKey = "FTP_ProxyInfo");

  int m_eMode;  // EFTPProxyMode
  BOOL m_bPasv;
  CString m_csUserName;
  CString m_csPassword;
};

// Takes the entry for one protocol from the browser's proxy-server text: the part after the prefix ("http="
// or "ftp=") up to ";", or the whole text when it names one host:port for every protocol. Address before
// the first ':', port the number after it. Empty address and port -1 when there is none.
CProxyInfo ParseProxyServerEntry(const char* pszText, const char* pszPrefix);

// Fills both records from the web browser's proxy setting ("ProxyServer" of HKCU
// "Software\Microsoft\Windows\CurrentVersion\Internet Settings"); nothing when it is missing.
void ReadBrowserProxy(CHTTPProxyInfo& http, CFTPProxyInfo& ftp);
// The same from a given proxy-server text (null: nothing changes).
void ApplyBrowserProxyText(const char* pszText, CHTTPProxyInfo& http, CFTPProxyInfo& ftp);

// Store accessors: copies taken and stored under the store's lock; any thread.
CHTTPProxyInfo GetHTTP_ProxyInfo();
CFTPProxyInfo GetFTP_ProxyInfo();
void SetHTTP_ProxyInfo(const CHTTPProxyInfo& info);
void SetFTP_ProxyInfo(const CFTPProxyInfo& info);
