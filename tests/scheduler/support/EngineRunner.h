// Starts a scheduler engine on its real thread for a test and stops it again, bounded in time.
#pragma once

#include <gtest/gtest.h>
#include <windows.h>

#include <string>

#include "scheduler/SchedulerEngine.h"

class CEngineRunner {
public:
  // Starts the engine and returns once it has run OnStart (the scheduler file is read).
  CEngineRunner() {
    CWinThread* thread = StartSchedulerEngine();
    engine = static_cast<CSchedulerEngine*>(thread);
    if (!engine) return;
    engine->Start();
    engine->PostCommand(0x7FFF, nullptr, 0, TRUE);  // an unknown command: returns after OnStart
  }
  ~CEngineRunner() { Stop(); }

  // Stops the engine (OnStop writes the file) and waits for its thread to end.
  void Stop() {
    if (!engine) return;
    engine->Stop();
    EXPECT_EQ(WaitForSingleObject(engine->m_hThread, 20000), WAIT_OBJECT_0) << "engine thread did not end";
    engine->Release();
    engine = nullptr;
  }

  CSchedulerEngine* engine = nullptr;
};

inline std::string TestWorkFolder(const char* sub) {
  const char* w = getenv("TW_TEST_WORK_WIN");
  std::string s = w && *w ? w : ".";
  if (s.back() != '\\') s += '\\';
  s += sub;
  CreateDirectoryA(s.c_str(), nullptr);
  return s + "\\";
}

inline bool ReadWholeFile(const std::string& path, std::string* out) {
  HANDLE f = CreateFileA(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr);
  if (f == INVALID_HANDLE_VALUE) return false;
  out->clear();
  char buf[4096];
  DWORD n = 0;
  while (ReadFile(f, buf, sizeof(buf), &n, nullptr) && n > 0) out->append(buf, n);
  CloseHandle(f);
  return true;
}

inline bool WriteWholeFile(const std::string& path, const std::string& data) {
  HANDLE f = CreateFileA(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
  if (f == INVALID_HANDLE_VALUE) return false;
  DWORD n = 0;
  BOOL ok = WriteFile(f, data.data(), static_cast<DWORD>(data.size()), &n, nullptr);
  CloseHandle(f);
  return ok && n == data.size();
}
