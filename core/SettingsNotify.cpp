// The setters' side effects that reach the downloader: a scheduling pass when the traffic mode changes and
// the settings-changed broadcast. Both go through the service registry and do nothing while no downloader
// is registered.
#include <winsock2.h>
#include <windows.h>

#include "core/IServiceRegistry.h"
#include "core/ServiceIds.h"
#include "core/SettingsStore.h"
#include "engine/IDownloader.h"

namespace {

// The downloader with a reference for the caller, or null.
IDownloader* FindDownloader() {
  IServiceRegistry* registry = NULL;
  if (!GetServiceRegistry(&registry) || registry == NULL) return NULL;
  IEngine* engine = NULL;
  if (!registry->GetService(SID_Downloader, &engine) || engine == NULL) return NULL;
  IDownloader* downloader = NULL;
  if (FAILED(engine->QueryInterface(IID_IDownloader, reinterpret_cast<void**>(&downloader))))
    downloader = NULL;
  engine->Release();
  return downloader;
}

}  // namespace

void RequestDownloaderSchedule() {
  IDownloader* downloader = FindDownloader();
  if (downloader == NULL) return;
  downloader->Schedule();
  downloader->Release();
}

void NotifySettingsChanged(int what) {
  IDownloader* downloader = FindDownloader();
  if (downloader == NULL) return;
  downloader->Notify(EventSettingsChanged, static_cast<DWORD_PTR>(what), 0);
  downloader->Release();
}
