// The real services of the scheduler: the platform clock and sound, the settings, the service registry
// and the application's main window.
#include "scheduler/SchedulerServices.h"

#include <windows.h>
#include <mmsystem.h>
#include <time.h>

#include "core/FileUtils.h"
#include "core/Settings.h"

namespace {

class CRealSchedulerServices : public ISchedulerServices {
public:
  void GetLocalNow(CSchedulerTime* now) override {
    time_t t = time(nullptr);
    struct tm local = {};
    if (struct tm* p = localtime(&t)) local = *p;
    now->dwUtcSeconds = static_cast<DWORD>(t);
    now->nYear = local.tm_year + 1900;
    now->nMonth = local.tm_mon + 1;
    now->nDay = local.tm_mday;
    now->nWeekday = local.tm_wday;
    now->nHour = local.tm_hour;
    now->nMinute = local.tm_min;
    now->nSecond = local.tm_sec;
  }

  DWORD GetTicks() override { return GetTickCount(); }

  BOOL IsSchedulerOn() override { return GetSchedulerOn() ? TRUE : FALSE; }

  CString GetProgramFolder() override { return ::GetProgramFolder(); }

  ISchedulerDialUp* GetDialUp() override { return nullptr; }
  ISchedulerDownloads* GetDownloads() override { return nullptr; }

  void PlaySoundFile(const char* path) override {
    if (path && *path) PlaySoundA(path, nullptr, SND_FILENAME | SND_NOWAIT | SND_ASYNC);
  }

  void PostToMainWindow(UINT message, WPARAM wParam, LPARAM lParam) override {}
};

}  // namespace

ISchedulerServices* GetRealSchedulerServices() {
  static CRealSchedulerServices services;
  return &services;
}
