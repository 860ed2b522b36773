// What the scheduler needs from the rest of the program and from the platform, behind one small
// interface: the clock, the scheduler switch, the program folder, the dial-up engine, the downloader,
// sound output and the application's main window.
//
// The process-wide instance is the real one (SchedulerServicesReal.cpp), which reaches the service
// registry, the settings and the platform. Tests install their own with SetSchedulerServices.
// Every operation may be called from any thread; none is called with the scheduler lock held unless
// its comment says it is safe to.
#pragma once

#include <windows.h>

#include "classlib/String.h"

// A moment of the local clock, with the same moment as seconds since 1970-01-01 00:00 UTC.
struct CSchedulerTime {
  DWORD dwUtcSeconds = 0;
  int nYear = 1970;
  int nMonth = 1;    // 1-12
  int nDay = 1;      // 1-31
  int nWeekday = 4;  // 0 Sunday ... 6 Saturday
  int nHour = 0;
  int nMinute = 0;
  int nSecond = 0;
};

// A download as a Perform download step sees it. Reference counted; the first reference is the
// finder's.
class ISchedulerDownload {
public:
  virtual ULONG AddRef() = 0;
  virtual ULONG Release() = 0;
  virtual BOOL IsActive() = 0;  // has a connection or its server name is being resolved
  virtual DWORD GetStatus() = 0;
  virtual void Resume() = 0;  // posts the resume request; does not wait
  virtual void SetSuperStatus(DWORD code) = 0;

protected:
  virtual ~ISchedulerDownload() {}
};

// The downloader, as far as the scheduler uses it. Reference counted.
class ISchedulerDownloads {
public:
  virtual ULONG AddRef() = 0;
  virtual ULONG Release() = 0;
  // Finds the download with the ID; waits for the downloader thread (never call it on that thread, nor
  // with the scheduler lock held). On success *out receives a reference.
  virtual BOOL FindByID(DWORD id, ISchedulerDownload** out) = 0;

protected:
  virtual ~ISchedulerDownloads() {}
};

// The dial-up engine, as far as the scheduler uses it. Reference counted.
class ISchedulerDialUp {
public:
  virtual ULONG AddRef() = 0;
  virtual ULONG Release() = 0;
  virtual BOOL IsConnected() = 0;
  virtual int GetDialState() = 0;  // 0 idle, 1 dialing, 2 hanging up
  virtual BOOL HasDialRequest() = 0;
  virtual void Dial(int attempts, int delaySeconds) = 0;  // does not wait
  virtual void HangUp() = 0;                              // does not wait

protected:
  virtual ~ISchedulerDialUp() {}
};

class ISchedulerServices {
public:
  virtual ~ISchedulerServices() {}

  // Clock. Safe under the scheduler lock.
  virtual void GetLocalNow(CSchedulerTime* now) = 0;
  virtual DWORD GetTicks() = 0;  // milliseconds since system start, wrapping

  // The "bSchedulerOn" setting.
  virtual BOOL IsSchedulerOn() = 0;

  // The program's folder with a trailing backslash; the scheduler file lives there.
  virtual CString GetProgramFolder() = 0;

  // The registered engines, with a reference for the caller; null when not registered.
  virtual ISchedulerDialUp* GetDialUp() = 0;
  virtual ISchedulerDownloads* GetDownloads() = 0;

  // Plays a sound file asynchronously; nothing is reported on failure.
  virtual void PlaySoundFile(const char* path) = 0;

  // Posts a message to the application's main window; nothing when there is none.
  virtual void PostToMainWindow(UINT message, WPARAM wParam, LPARAM lParam) = 0;
};

// The services every scheduler object uses. Never null.
ISchedulerServices* GetSchedulerServices();

// Replaces the services (tests); null puts the real ones back. Not thread-safe: call it while no
// scheduler object is working. Returns the previous services.
ISchedulerServices* SetSchedulerServices(ISchedulerServices* services);

// The real services (the default).
ISchedulerServices* GetRealSchedulerServices();
