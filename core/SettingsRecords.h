// Small records of the settings store, each kept in a registry subkey of its own below the settings root.
#pragma once

#include <windows.h>

#include "classlib/String.h"
#include "core/RegTable.h"

// Dial on demand: switched on, number of attempts, seconds between them. Subkey "AutoDial".
class CAutoDialSettings : public CRegRecord {
public:
  CAutoDialSettings() : On(0), Times(25), Sec(20) {}
  void Serialize(HKEY hKey, BOOL bLoad, int iIndex) override;
  bool operator==(const CAutoDialSettings& o) const { return On == o.On && Times == o.Times && Sec == o.Sec; }
  bool operator!=(const CAutoDialSettings& o) const { return !(*this == o); }

  DWORD On;
  DWORD Times;
  DWORD Sec;
};

// Time-outs of the transfer connections in seconds. Subkey "TimeoutParams".
class CTimeoutParams : public CRegRecord {
public:
  CTimeoutParams() : dwConnect(20), dwTransfer(10), dwRetry(20) {}
  void Serialize(HKEY hKey, BOOL bLoad, int iIndex) override;
  bool operator==(const CTimeoutParams& o) const {
    return dwConnect == o.dwConnect && dwTransfer == o.dwTransfer && dwRetry == o.dwRetry;
  }

  DWORD dwConnect;
  DWORD dwTransfer;
  DWORD dwRetry;
};

// One event sound: 0 "Download started", 1 "Download finished", 2 "Download failed", 3 "All downloads
// finished". Subkey "Sound #%d" with index + 1.
class CSoundSettings : public CRegRecord {
public:
  CSoundSettings() : bEnable(FALSE) {}
  void Serialize(HKEY hKey, BOOL bLoad, int iIndex) override;

  BOOL bEnable;
  CString csWavFile;
};

const int kSoundCount = 4;

// The stored dial-up login: flags that say whether to dial with the stored user name and password. The
// password is kept in the user's protected storage in the registry.
struct CDialUpUserPass {
  CDialUpUserPass() : m_bUsername(0), m_bPassword(0) {}
  bool operator==(const CDialUpUserPass& o) const {
    return m_bUsername == o.m_bUsername && m_bPassword == o.m_bPassword && m_csUsername == o.m_csUsername &&
           m_csPassword == o.m_csPassword;
  }

  DWORD m_bUsername;
  DWORD m_bPassword;
  CString m_csUsername;
  CString m_csPassword;
};
