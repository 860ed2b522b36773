/*
 * Owns the store's single mutex, built on first use, so static constructors can lock too.
 */
#include "core/SettingsLock.h"

std::recursive_mutex& GetSettingsLock() {
  static std::recursive_mutex lock;
  return lock;
}
