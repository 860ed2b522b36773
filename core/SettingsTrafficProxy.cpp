// Store accessors of the traffic modes and the proxy records.
#include "core/ProxyInfo.h"
#include "core/SettingsData.h"
#include "core/SettingsLock.h"
#include "core/SettingsStore.h"
#include "core/TrafficMode.h"

namespace {

// TrafficStopped has no record, so it fails this test although SetTrafficMode accepts it.
bool IsRecordMode(int iMode) { return iMode >= 0 && iMode < kTrafficModeRecordCount; }

// The current mode's record, or null in TrafficStopped (or for a value that is no mode).
const CTrafficMode* CurrentMode() {
  // The mode is read once into a local, so the index that was tested is also the one used, even if
  // another thread changes the mode in between.
  int mode = static_cast<int>(g_settings.eTrafficMode);
  return IsRecordMode(mode) ? &g_settings.trafficModes[mode] : NULL;
}

}  // namespace

int GetTrafficMode() { return static_cast<int>(g_settings.eTrafficMode); }

// Stores the mode before asking for the pass, so that the scheduler already sees the new limits. A
// value outside the modes is ignored and requests nothing.
void SetTrafficMode(int iMode) {
  if (iMode < TrafficFast || iMode > TrafficStopped) return;
  g_settings.eTrafficMode = static_cast<DWORD>(iMode);
  RequestDownloaderSchedule();
}

// A mode without a record yields a default-constructed one, so the caller cannot tell the two
// cases apart from the result.
CTrafficMode GetTrafficModeInfo(int iMode) {
  if (!IsRecordMode(iMode)) return CTrafficMode();
  CSettingsLock lock;
  return g_settings.trafficModes[iMode];
}

// Replaces the four limits together under the lock. Unlike SetTrafficMode it does not ask for a
// scheduling pass.
void SetTrafficModeInfo(int iMode, const CTrafficMode& mode) {
  if (!IsRecordMode(iMode)) return;
  CSettingsLock lock;
  g_settings.trafficModes[iMode].Set(mode.m_dwMaxDownloads, mode.m_dwMinSectSize, mode.m_dwMaxSectPerDownload,
                                     mode.m_dwTransferQuota);
}

// This getter and the two below return 0 when the current mode has no record, as in
// TrafficStopped.
DWORD GetMaxDownloads() {
  const CTrafficMode* mode = CurrentMode();
  return mode ? mode->m_dwMaxDownloads : 0;
}

DWORD GetMaxSectPerDownload() {
  const CTrafficMode* mode = CurrentMode();
  return mode ? mode->m_dwMaxSectPerDownload : 0;
}

DWORD GetTransferQuota() {
  const CTrafficMode* mode = CurrentMode();
  return mode ? mode->m_dwTransferQuota : 0;
}

// The arguments are downloads, minimum section size, sections per download and quota, so the fast
// mode allows 3 downloads of up to 5 sections, 15 in all.
void SetTrafficModePresets() {
  CSettingsLock lock;
  g_settings.trafficModes[TrafficFast].Set(3, 10240, 5, 10485760);
  g_settings.trafficModes[TrafficMedium].Set(2, 10240, 3, 10240);
  g_settings.trafficModes[TrafficSlow].Set(1, 10240, 1, 1024);
}

CHTTPProxyInfo GetHTTP_ProxyInfo() {
  CSettingsLock lock;
  return g_settings.httpProxy;
}

CFTPProxyInfo GetFTP_ProxyInfo() {
  CSettingsLock lock;
  return g_settings.ftpProxy;
}

// Only stores the record; no notification goes out, so a reader gets the change at its next call
// of the getter.
void SetHTTP_ProxyInfo(const CHTTPProxyInfo& info) {
  CSettingsLock lock;
  g_settings.httpProxy = info;
}

void SetFTP_ProxyInfo(const CFTPProxyInfo& info) {
  CSettingsLock lock;
  g_settings.ftpProxy = info;
}
