// Traffic modes: the limits that decide how hard the program downloads. Fast, Medium and Slow each have a
// record in the settings; Stopped has none and runs nothing.
#pragma once

#include <windows.h>

#include "classlib/String.h"
#include "core/RegTable.h"

enum ETrafficMode { TrafficFast = 0, TrafficMedium = 1, TrafficSlow = 2, TrafficStopped = 3 };

const int kTrafficModeRecordCount = 3;  // Fast, Medium, Slow

class CTrafficMode : public CRegRecord {
public:
  CTrafficMode() : m_dwMaxDownloads(1), m_dwMinSectSize(0), m_dwMaxSectPerDownload(0), m_dwTransferQuota(0) {}

  void Set(DWORD dwMaxDownloads, DWORD dwMinSectSize, DWORD dwMaxSectPerDownload, DWORD dwTransferQuota);
  // The four values under the subkey "TrafficMode%d" (index + 1) of hKey.
  void Serialize(HKEY hKey, BOOL bLoad, int iIndex) override;

  bool operator==(const CTrafficMode& o) const {
    return m_dwMaxDownloads == o.m_dwMaxDownloads && m_dwMinSectSize == o.m_dwMinSectSize &&
           m_dwMaxSectPerDownload == o.m_dwMaxSectPerDownload && m_dwTransferQuota == o.m_dwTransferQuota;
  }
  bool operator!=(const CTrafficMode& o) const { return !(*this == o); }

  DWORD m_dwMaxDownloads;        // downloads running at the same time
  DWORD m_dwMinSectSize;         // smallest section size in bytes (stored only)
  DWORD m_dwMaxSectPerDownload;  // most connections of one download
  DWORD m_dwTransferQuota;       // bytes per second that all limited sockets together may read
};

// The connection-speed names of the General options page (13 names; the "iConnType" setting indexes them).
int GetConnTypeCount();
CString GetConnTypeName(int iIndex);  // empty outside 0..12

// Store accessors (any thread). The current mode and the three limits are single 32-bit reads.
int GetTrafficMode();
// Stores the mode (values outside 0..3 are refused) and asks the downloader for a scheduling pass so the new
// limits apply at once (nothing further while no downloader is registered). User-interface thread.
void SetTrafficMode(int iMode);
CTrafficMode GetTrafficModeInfo(int iMode);  // mode 0..2; a default record for other values
void SetTrafficModeInfo(int iMode, const CTrafficMode& mode);  // mode 0..2; others ignored
// The current mode's values; all 0 in TrafficStopped.
DWORD GetMaxDownloads();
DWORD GetMaxSectPerDownload();
DWORD GetTransferQuota();
// Sets the three records to their start-up presets (Fast 3/10240/5/10485760, Medium 2/10240/3/10240,
// Slow 1/10240/1/1024).
void SetTrafficModePresets();
