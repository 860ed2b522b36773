// The real services of the scheduler: the platform clock and sound, the settings, the dial-up engine and
// the downloader from the service registry, and the application's main window.
#include "scheduler/SchedulerServices.h"

#include <windows.h>
#include <time.h>

#include "classlib/WinApp.h"
#include "classlib/Wnd.h"
#include "core/IServiceRegistry.h"
#include "core/ServiceIds.h"
#include "core/FileUtils.h"
#include "core/Settings.h"
#include "engine/IDialUpEngine.h"
#include "engine/IDownloadItem.h"
#include "engine/IDownloader.h"

namespace {

// Queries the service's interface from the registry; null when the service is not registered.
template <typename T>
T* QueryService(REFGUID sid, REFIID iid) {
  // References move in a chain: the registry hands over the engine, QueryInterface adds a
  // reference for the wanted interface, and the engine's own one is dropped. The caller ends up
  // with the single reference on the result and must release it.
  IServiceRegistry* registry = nullptr;
  if (!GetServiceRegistry(&registry) || !registry) return nullptr;
  IEngine* engine = nullptr;
  if (!registry->GetService(sid, &engine) || !engine) return nullptr;
  T* face = nullptr;
  if (FAILED(engine->QueryInterface(iid, reinterpret_cast<void**>(&face)))) face = nullptr;
  engine->Release();
  return face;
}

class CDownloadLink : public ISchedulerDownload {
public:
  // The link adopts the item's reference without an AddRef and gives it back in its destructor.
  // Its own count starts at 1, so the code that creates it already owns it, unlike tasks and
  // steps, which start at 0.
  explicit CDownloadLink(IDownloadItem* item) : m_pItem(item) {}  // takes the reference
  ULONG AddRef() override { return static_cast<ULONG>(InterlockedIncrement(&m_nRefs)); }
  ULONG Release() override {
    // The new count is kept in a local because the object, and m_nRefs with it, is gone after the
    // delete.
    LONG n = InterlockedDecrement(&m_nRefs);
    if (n == 0) delete this;
    return static_cast<ULONG>(n);
  }
  BOOL IsActive() override { return m_pItem->IsActive(); }
  DWORD GetStatus() override { return m_pItem->GetStatus(); }
  void Resume() override { m_pItem->Resume(); }
  void SetSuperStatus(DWORD code) override { m_pItem->SetSuperStatus(code); }

private:
  ~CDownloadLink() override { m_pItem->Release(); }
  IDownloadItem* m_pItem;
  volatile LONG m_nRefs = 1;
};

class CDownloadsLink : public ISchedulerDownloads {
public:
  explicit CDownloadsLink(IDownloader* downloader) : m_pDownloader(downloader) {}  // takes the reference
  ULONG AddRef() override { return static_cast<ULONG>(InterlockedIncrement(&m_nRefs)); }
  ULONG Release() override {
    LONG n = InterlockedDecrement(&m_nRefs);
    if (n == 0) delete this;
    return static_cast<ULONG>(n);
  }
  BOOL FindByID(DWORD id, ISchedulerDownload** out) override {
    if (!out) return FALSE;
    IDownloadItem* item = nullptr;
    // The cast keeps the bits, so an ID above 2147483647 is passed on as a negative int. On
    // failure *out is left untouched; on success the item's reference goes into the new link.
    if (!m_pDownloader->FindByID(static_cast<int>(id), &item) || !item) return FALSE;
    *out = new CDownloadLink(item);
    return TRUE;
  }

private:
  ~CDownloadsLink() override { m_pDownloader->Release(); }
  IDownloader* m_pDownloader;
  volatile LONG m_nRefs = 1;
};

class CDialUpLink : public ISchedulerDialUp {
public:
  explicit CDialUpLink(IDialUpEngine* engine) : m_pEngine(engine) {}  // takes the reference
  ULONG AddRef() override { return static_cast<ULONG>(InterlockedIncrement(&m_nRefs)); }
  ULONG Release() override {
    LONG n = InterlockedDecrement(&m_nRefs);
    if (n == 0) delete this;
    return static_cast<ULONG>(n);
  }
  BOOL IsConnected() override { return m_pEngine->IsConnected(); }
  int GetDialState() override { return m_pEngine->GetDialState(); }
  BOOL HasDialRequest() override { return m_pEngine->HasDialRequest(); }
  // Each call builds a new request object from the two numbers, so successive dials share no
  // request state.
  void Dial(int attempts, int delaySeconds) override { m_pEngine->Dial(new CDialRequest(attempts, delaySeconds)); }
  void HangUp() override { m_pEngine->HangUp(FALSE); }

private:
  ~CDialUpLink() override { m_pEngine->Release(); }
  IDialUpEngine* m_pEngine;
  volatile LONG m_nRefs = 1;
};

class CRealSchedulerServices : public ISchedulerServices {
public:
  void GetLocalNow(CSchedulerTime* now) override {
    time_t t = time(nullptr);
    struct tm local = {};
    // localtime returns a pointer to storage owned by the C runtime, so the fields are copied out
    // at once. If it fails, local stays all zero and the result reads as year 1900, month 1, day
    // 0, midnight.
    if (struct tm* p = localtime(&t)) local = *p;
    now->dwUtcSeconds = static_cast<DWORD>(t);
    // The C library counts years from 1900 and months from 0, so tm_year 124 and tm_mon 0 become
    // 2024 and 1. The weekday already starts with 0 for Sunday and needs no shift.
    now->nYear = local.tm_year + 1900;
    now->nMonth = local.tm_mon + 1;
    now->nDay = local.tm_mday;
    now->nWeekday = local.tm_wday;
    now->nHour = local.tm_hour;
    now->nMinute = local.tm_min;
    now->nSecond = local.tm_sec;
  }

  // The count returns to 0 after about 49.7 days, so callers should compare two readings by
  // unsigned subtraction, as CSchedulerTask::Tick does, and not by which is larger.
  DWORD GetTicks() override { return GetTickCount(); }

  BOOL IsSchedulerOn() override { return GetSchedulerOn() ? TRUE : FALSE; }

  // The leading :: is needed: without it the name would find this method and call it again without
  // end.
  CString GetProgramFolder() override { return ::GetProgramFolder(); }

  ISchedulerDialUp* GetDialUp() override {
    IDialUpEngine* engine = QueryService<IDialUpEngine>(SID_DialUpEngine, IID_IDialUpEngine);
    // The link takes over the reference that QueryService returned, so nothing is released here.
    // An engine that is not registered gives null, and callers have to check for it.
    return engine ? new CDialUpLink(engine) : nullptr;
  }

  ISchedulerDownloads* GetDownloads() override {
    IDownloader* downloader = QueryService<IDownloader>(SID_Downloader, IID_IDownloader);
    return downloader ? new CDownloadsLink(downloader) : nullptr;
  }

  void PlaySoundFile(const char* path) override { PlayWaveFile(path); }

  void PostToMainWindow(UINT message, WPARAM wParam, LPARAM lParam) override {
    CWnd* main = AfxGetMainWnd();
    HWND hwnd = main ? main->GetSafeHwnd() : nullptr;
    // Posting returns without waiting for the window to handle the message, so a step can call
    // this from an engine thread without being held up by the UI.
    if (hwnd) ::PostMessageA(hwnd, message, wParam, lParam);
  }
};

}  // namespace

ISchedulerServices* GetRealSchedulerServices() {
  // Built on the first call and kept until the process exits. Callers share the one object and
  // must not delete it; it has no fields, so sharing needs no lock of its own.
  static CRealSchedulerServices services;
  return &services;
}
