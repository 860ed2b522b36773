// What the fuzz harnesses check, shared by them: a broken rule prints what broke and aborts, so that
// libFuzzer keeps the input that showed it.
#pragma once

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "classlib/String.h"

[[noreturn]] inline void FuzzFail(const char* rule, const std::string& detail = std::string()) {
  std::fprintf(stderr, "broken: %s [%s]\n", rule, detail.c_str());
  std::abort();
}

inline void FuzzCheck(bool holds, const char* rule, const std::string& detail = std::string()) {
  if (!holds) FuzzFail(rule, detail);
}

// The size of each piece a reader is fed, taken from the input's first byte (1..16 bytes).
inline size_t FuzzStep(const unsigned char* data, size_t size) { return size > 0 ? 1 + data[0] % 16 : 1; }

// A name a download may store as its file name: empty, or one that names a file inside its folder on
// every Windows file system (no separator or drive colon, no wildcard, quote, pipe or control character,
// no trailing dot or blank, not "." or "..", no device name).
inline bool IsSafeFileName(const CString& name) {
  int n = name.GetLength();
  if (n == 0) return true;
  for (int i = 0; i < n; ++i) {
    unsigned char c = static_cast<unsigned char>(name[i]);
    if (c < 0x20 || c == 0x7F || std::strchr("/\\:*?\"<>|", c) != nullptr) return false;
  }
  if (name[n - 1] == '.' || name[n - 1] == ' ') return false;
  std::string base = name.Str().substr(0, name.Str().find('.'));
  while (!base.empty() && base.back() == ' ') base.pop_back();
  for (char& c : base) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  static const char* const kDevices[] = {"CON", "PRN", "AUX", "NUL", "CLOCK$", "CONIN$", "CONOUT$"};
  for (const char* d : kDevices)
    if (base == d) return false;
  if (base.size() == 4 && (base.compare(0, 3, "COM") == 0 || base.compare(0, 3, "LPT") == 0) &&
      std::isdigit(static_cast<unsigned char>(base[3])))
    return false;
  return true;
}
