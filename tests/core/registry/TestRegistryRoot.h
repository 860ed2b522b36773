// Gives one test a registry key of its own under HKEY_CURRENT_USER, empty at the start and deleted at the
// end, and makes it the program's settings root for the test's duration.
#pragma once

#include <gtest/gtest.h>
#include <windows.h>

#include "core/RegTable.h"
#include "core/RegistryKey.h"
#include "core/RegistryRoot.h"

class CTestRegistryRoot {
public:
  CTestRegistryRoot() {
    const ::testing::TestInfo* info = ::testing::UnitTest::GetInstance()->current_test_info();
    m_path.Format("Software\\Orvane\\TarnwickTests\\%s.%s.%lu", info ? info->test_suite_name() : "x",
                  info ? info->name() : "x", static_cast<unsigned long>(GetCurrentProcessId()));
    m_path.Replace('/', '_');
    DeleteRegKeyTree(HKEY_CURRENT_USER, m_path);
    SetRegistryRoot(m_path);
  }
  ~CTestRegistryRoot() {
    SetRegistryRoot(NULL);
    DeleteRegKeyTree(HKEY_CURRENT_USER, m_path);
  }
  const CString& Path() const { return m_path; }
  CString Sub(const char* name) const { return m_path + "\\" + name; }
  // Opens (creating it) the root or a subkey of it for direct inspection by the test.
  bool OpenKey(CRegistryKey& key, const char* sub = NULL) const {
    return key.Create(HKEY_CURRENT_USER, sub ? Sub(sub) : m_path) != FALSE;
  }
  bool KeyExists(const char* sub) const {
    CRegistryKey key;
    return key.Open(HKEY_CURRENT_USER, (sub && *sub) ? Sub(sub) : m_path) != FALSE;
  }

private:
  CString m_path;
};

// Raw value helpers for tests that plant malformed values.
inline void SetRawValue(HKEY key, const char* name, DWORD type, const void* data, DWORD size) {
  ASSERT_EQ(ERROR_SUCCESS, RegSetValueExA(key, name, 0, type, static_cast<const BYTE*>(data), size));
}
inline bool GetRawValue(HKEY key, const char* name, DWORD* type, std::string* data) {
  DWORD size = 0;
  if (RegQueryValueExA(key, name, NULL, type, NULL, &size) != ERROR_SUCCESS) return false;
  data->assign(size, '\0');
  return RegQueryValueExA(key, name, NULL, type, reinterpret_cast<BYTE*>(&(*data)[0]), &size) ==
         ERROR_SUCCESS;
}
