// The setters' side effects that reach the downloader: a scheduling pass when the traffic mode changes and
// the settings-changed broadcast. Both go through the service registry and do nothing while no downloader
// is registered.
#include <windows.h>

#include "core/IEngine.h"
#include "core/IServiceRegistry.h"
#include "core/ServiceIds.h"
#include "core/SettingsStore.h"

namespace {

// The downloader's command that runs a scheduling pass.
const int kDownloaderCmdSchedule = 106;

// The downloader's engine face with a reference for the caller, or null.
IEngine* FindDownloaderEngine() {
  IServiceRegistry* registry = NULL;
  if (!GetServiceRegistry(&registry) || registry == NULL) return NULL;
  IEngine* engine = NULL;
  if (!registry->GetService(SID_Downloader, &engine)) return NULL;
  return engine;
}

}  // namespace

void RequestDownloaderSchedule() {
  IEngine* engine = FindDownloaderEngine();
  if (engine == NULL) return;
  engine->PostCommand(kDownloaderCmdSchedule, NULL, 0, FALSE);
  engine->Release();
}

void NotifySettingsChanged(int what) {
  IEngine* engine = FindDownloaderEngine();
  if (engine == NULL) return;
  // The broadcast goes through the downloader's own interface; until it is linked in nothing is sent.
  (void)what;
  engine->Release();
}
