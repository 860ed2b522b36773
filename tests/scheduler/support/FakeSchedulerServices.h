// Fakes of everything the scheduler reaches outside itself: a settable clock, the scheduler switch, the
// program folder, a dial-up engine, a downloader with downloads, sound output and the main window.
// Thread-safe: the engine thread and the test thread use them together.
#pragma once

#include <windows.h>

#include <map>
#include <mutex>
#include <string>
#include <vector>

#include "engine/DownloadStatus.h"
#include "scheduler/SchedulerServices.h"

// A download whose state the test sets and whose calls from the scheduler are recorded. The
// reference count is only a number to check; the object is deleted by the CFakeDownloads that
// created it.
class CFakeDownload : public ISchedulerDownload {
public:
  explicit CFakeDownload(DWORD id) : m_id(id) {}
  ULONG AddRef() override { return static_cast<ULONG>(InterlockedIncrement(&m_refs)); }
  ULONG Release() override { return static_cast<ULONG>(InterlockedDecrement(&m_refs)); }  // owned by the test
  BOOL IsActive() override { std::lock_guard<std::mutex> l(m_lock); return m_active; }
  DWORD GetStatus() override { std::lock_guard<std::mutex> l(m_lock); return m_status; }
  void Resume() override { std::lock_guard<std::mutex> l(m_lock); ++m_resumes; }
  void SetSuperStatus(DWORD code) override { std::lock_guard<std::mutex> l(m_lock); m_superStatus = code; }

  // Active flag and status change under one lock, so no reader can get in between the two
  // assignments.
  void Set(bool active, DWORD status) { std::lock_guard<std::mutex> l(m_lock); m_active = active; m_status = status; }
  int Resumes() { std::lock_guard<std::mutex> l(m_lock); return m_resumes; }
  DWORD SuperStatus() { std::lock_guard<std::mutex> l(m_lock); return m_superStatus; }
  LONG Refs() const { return m_refs; }

  DWORD m_id;

private:
  std::mutex m_lock;
  bool m_active = false;
  DWORD m_status = StatusPaused;
  int m_resumes = 0;
  DWORD m_superStatus = StatusScheduled;
  // Starts at zero because the test's pointer is not counted; Refs() is back at zero once each
  // reference taken by FindByID has been released.
  volatile LONG m_refs = 0;
};

// Finds downloads by ID through m_items, while m_owned keeps each object ever added until the end.
// The two are separate so that a download can vanish from the list while someone still holds a
// pointer to it.
class CFakeDownloads : public ISchedulerDownloads {
public:
  // The counts are fixed, since this object is a plain member of the fake services and lives as
  // long as they do.
  ULONG AddRef() override { return 2; }
  ULONG Release() override { return 1; }
  BOOL FindByID(DWORD id, ISchedulerDownload** out) override {
    std::lock_guard<std::mutex> l(m_lock);
    ++m_finds;
    auto it = m_items.find(id);
    if (it == m_items.end()) return FALSE;
    // The reference is added under the lock and belongs to the caller, who must release it.
    it->second->AddRef();
    *out = it->second;
    return TRUE;
  }
  // Adding an ID a second time replaces the entry that FindByID sees; the earlier object stays in
  // m_owned and remains valid.
  CFakeDownload* Add(DWORD id) {
    std::lock_guard<std::mutex> l(m_lock);
    auto* d = new CFakeDownload(id);
    m_items[id] = d;
    m_owned.emplace_back(d);
    return d;
  }
  // Only takes the download out of the lookup, as if the user had deleted it; the object itself
  // lives on.
  void Remove(DWORD id) { std::lock_guard<std::mutex> l(m_lock); m_items.erase(id); }
  int Finds() { std::lock_guard<std::mutex> l(m_lock); return m_finds; }
  ~CFakeDownloads() {
    for (auto* d : m_owned) delete d;
  }

private:
  std::mutex m_lock;
  std::map<DWORD, CFakeDownload*> m_items;
  std::vector<CFakeDownload*> m_owned;
  int m_finds = 0;
};

// Reports whatever connection state the test has set and records the dial and hang-up calls.
// Neither call changes the connected flag or the dial state; the test moves those on with Set.
class CFakeDialUp : public ISchedulerDialUp {
public:
  ULONG AddRef() override { return 2; }
  ULONG Release() override { return 1; }
  BOOL IsConnected() override { std::lock_guard<std::mutex> l(m_lock); return m_connected; }
  int GetDialState() override { std::lock_guard<std::mutex> l(m_lock); return m_state; }
  BOOL HasDialRequest() override { std::lock_guard<std::mutex> l(m_lock); return m_request; }
  // Keeps attempts and delay as a pair in call order, so a test can check both the values and the
  // number of dials.
  void Dial(int attempts, int delay) override {
    std::lock_guard<std::mutex> l(m_lock);
    m_dials.push_back({attempts, delay});
    if (m_takeRequests) m_request = true;
  }
  void HangUp() override { std::lock_guard<std::mutex> l(m_lock); ++m_hangUps; }

  void Set(bool connected, int state, bool request) {
    std::lock_guard<std::mutex> l(m_lock);
    m_connected = connected;
    m_state = state;
    m_request = request;
  }
  std::vector<std::pair<int, int>> Dials() { std::lock_guard<std::mutex> l(m_lock); return m_dials; }
  int HangUps() { std::lock_guard<std::mutex> l(m_lock); return m_hangUps; }
  bool m_takeRequests = true;  // a Dial makes the request held, as the real engine does

private:
  std::mutex m_lock;
  bool m_connected = false;
  int m_state = 0;
  bool m_request = false;
  std::vector<std::pair<int, int>> m_dials;
  int m_hangUps = 0;
};

struct CPostedMessage {
  UINT message;
  WPARAM wParam;
  LPARAM lParam;
};

// Brings all the fakes together behind the services interface. Local time, UTC and the tick count
// are separate values that stand still until a test moves them, which makes time-dependent tests
// repeatable.
class CFakeSchedulerServices : public ISchedulerServices {
public:
  CFakeSchedulerServices() { SetLocal(2026, 3, 10, 12, 0, 0); }

  void GetLocalNow(CSchedulerTime* now) override { std::lock_guard<std::mutex> l(m_lock); *now = m_now; }
  DWORD GetTicks() override { std::lock_guard<std::mutex> l(m_lock); return m_ticks; }
  BOOL IsSchedulerOn() override {
    std::lock_guard<std::mutex> l(m_lock);
    ++m_onAsked;
    return m_on;
  }
  // How often the switch was asked for: the scheduler engine asks once at each of its ticks.
  int OnAsked() {
    std::lock_guard<std::mutex> l(m_lock);
    return m_onAsked;
  }
  CString GetProgramFolder() override { std::lock_guard<std::mutex> l(m_lock); return m_folder; }
  // The pointer is handed out without an added reference; with the flag off, null lets a test act
  // as a system without dial-up.
  ISchedulerDialUp* GetDialUp() override { return m_haveDialUp ? &m_dialUp : nullptr; }
  ISchedulerDownloads* GetDownloads() override { return m_haveDownloads ? &m_downloads : nullptr; }
  void PlaySoundFile(const char* path) override { std::lock_guard<std::mutex> l(m_lock); m_sounds.push_back(path); }
  void PostToMainWindow(UINT message, WPARAM wParam, LPARAM lParam) override {
    std::lock_guard<std::mutex> l(m_lock);
    m_posted.push_back({message, wParam, lParam});
  }

  // The local clock (taken as UTC as well, which is all the regularity needs).
  void SetLocal(int year, int month, int day, int hour, int minute, int second) {
    std::lock_guard<std::mutex> l(m_lock);
    m_now.nYear = year;
    m_now.nMonth = month;
    m_now.nDay = day;
    m_now.nHour = hour;
    m_now.nMinute = minute;
    m_now.nSecond = second;
    long long days = DaysFromCivil(year, month, day);
    // Sunday is 0. Adding 11 sets day 0 to 4, Thursday, and keeps the sum positive for days before
    // 1970. For 2026-03-10 the day number is 20522, the remainder is 5, and (5 + 11) % 7 gives 2,
    // a Tuesday.
    m_now.nWeekday = static_cast<int>(((days % 7) + 11) % 7);  // 1970-01-01 was a Thursday
    m_now.dwUtcSeconds = static_cast<DWORD>(days * 86400 + hour * 3600 + minute * 60 + second);
  }
  // Moves UTC only; the local fields keep their last values until the next SetLocal.
  void SetUtc(DWORD seconds) { std::lock_guard<std::mutex> l(m_lock); m_now.dwUtcSeconds = seconds; }
  void SetTicks(DWORD ticks) { std::lock_guard<std::mutex> l(m_lock); m_ticks = ticks; }
  // The sum wraps at 32 bits, like the Windows tick count.
  void AddTicks(DWORD ms) { std::lock_guard<std::mutex> l(m_lock); m_ticks += ms; }
  void SetOn(bool on) { std::lock_guard<std::mutex> l(m_lock); m_on = on; }
  void SetFolder(const char* folder) { std::lock_guard<std::mutex> l(m_lock); m_folder = folder; }
  std::vector<std::string> Sounds() { std::lock_guard<std::mutex> l(m_lock); return m_sounds; }
  std::vector<CPostedMessage> Posted() { std::lock_guard<std::mutex> l(m_lock); return m_posted; }

  // Returns the days since 1970-01-01 in the Gregorian calendar. For 2026-03-10: era 5, year of
  // era 26, day of year 9, day of era 9505, so 5 * 146097 + 9505 - 719468 = 20522.
  static long long DaysFromCivil(int y, int m, int d) {
    // January and February count as the end of the previous year, which puts the leap day last and
    // keeps the month formula free of a special case.
    y -= m <= 2;
    // Subtracting 399 makes the division round down for negative years, where C++ would round
    // towards zero.
    long long era = (y >= 0 ? y : y - 399) / 400;
    long long yoe = y - era * 400;
    long long doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
    long long doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    return era * 146097 + doe - 719468;
  }

  CFakeDialUp m_dialUp;
  CFakeDownloads m_downloads;
  bool m_haveDialUp = true;
  bool m_haveDownloads = true;

private:
  std::mutex m_lock;
  CSchedulerTime m_now;
  DWORD m_ticks = 10000000;
  bool m_on = true;
  int m_onAsked = 0;
  CString m_folder;
  std::vector<std::string> m_sounds;
  std::vector<CPostedMessage> m_posted;
};

// Installs the fake services for one test and puts the previous ones back afterwards.
class CScopedFakeServices {
public:
  // The destructor body runs before the member fake is destroyed, so the installed pointer is
  // replaced while the object still exists.
  CScopedFakeServices() { m_previous = SetSchedulerServices(&fake); }
  ~CScopedFakeServices() { SetSchedulerServices(m_previous == GetRealSchedulerServices() ? nullptr : m_previous); }
  CFakeSchedulerServices fake;

private:
  ISchedulerServices* m_previous;
};
