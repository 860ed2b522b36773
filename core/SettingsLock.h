// The settings store's lock. The store is changed on the user-interface thread and read by engine threads;
// every value wider than 32 bits (strings, records, lists, the category, filter and site lists) is read and
// written under this lock. It is re-entrant. Never wait for another thread while holding it.
#pragma once

#include <mutex>

std::recursive_mutex& GetSettingsLock();

class CSettingsLock {
public:
  CSettingsLock() : m_lock(GetSettingsLock()) {}

private:
  std::lock_guard<std::recursive_mutex> m_lock;
};
