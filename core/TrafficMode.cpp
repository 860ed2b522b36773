#include "core/TrafficMode.h"

namespace {

const char* const kConnTypeNames[] = {
    "14.4 kBit/sec Modem",    "19.6 kBit/sec Modem",    "28.8 kBit/sec Modem",    "33.6 kBit/sec Modem",
    "56 kBit/sec Modem",      "112 kBit/sec Dual ISDN", "256 kBit/sec DSL/Cable", "300 kBit/sec DSL/Cable",
    "512 kBit/sec DSL/Cable", "700 kBit/sec DSL/Cable", "750 kBit/sec DSL/Cable", "850 kBit/sec DSL/Cable",
    "1500+ kBit/sec T1/LAN"};

}  // namespace

void CTrafficMode::Set(DWORD dwMaxDownloads, DWORD dwMinSectSize, DWORD dwMaxSectPerDownload,
                       DWORD dwTransferQuota) {
  m_dwMaxDownloads = dwMaxDownloads;
  m_dwMinSectSize = dwMinSectSize;
  m_dwMaxSectPerDownload = dwMaxSectPerDownload;
  m_dwTransferQuota = dwTransferQuota;
}

void CTrafficMode::Serialize(HKEY hKey, BOOL bLoad, int iIndex) {
  CString sub;
  sub.Format("TrafficMode%d", iIndex + 1);
  const CRegTableEntry table[] = {
      REG_ROW_DWORD("dwMaxDownloads", m_dwMaxDownloads),
      REG_ROW_DWORD("dwMinSectSize", m_dwMinSectSize),
      REG_ROW_DWORD("dwMaxSectPerDownload", m_dwMaxSectPerDownload),
      REG_ROW_DWORD("dwTransferQuota", m_dwTransferQuota),
      REG_ROW_END,
  };
  SerializeRegTable(table, hKey, sub, bLoad);
}

int GetConnTypeCount() { return static_cast<int>(sizeof(kConnTypeNames) / sizeof(kConnTypeNames[0])); }

CString GetConnTypeName(int iIndex) {
  if (iIndex < 0 || iIndex >= GetConnTypeCount()) return CString();
  return kConnTypeNames[iIndex];
}
