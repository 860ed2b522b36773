// CString: an 8-bit, value-semantics string in the system code page.
// Not thread-safe: a string shared between threads is guarded by its owner's lock.
// Platform-free; LoadString (string resources) lives with the window layer.
#pragma once

#include <cstdarg>
#include <string>

#include "classlib/Types.h"

class CString {
public:
  CString() = default;
  CString(const char* s) : m_s(s ? s : "") {}
  CString(const char* s, int len) : m_s(s ? std::string(s, len > 0 ? static_cast<size_t>(len) : 0) : std::string()) {}
  CString(char ch, int count = 1) : m_s(count > 0 ? static_cast<size_t>(count) : 0, ch) {}
  CString(const std::string& s) : m_s(s) {}
  CString(const CString&) = default;
  CString(CString&&) noexcept = default;
  CString& operator=(const CString&) = default;
  CString& operator=(CString&&) noexcept = default;
  CString& operator=(const char* s) { m_s = s ? s : ""; return *this; }
  CString& operator=(char ch) { m_s.assign(1, ch); return *this; }

  int GetLength() const { return static_cast<int>(m_s.size()); }
  bool IsEmpty() const { return m_s.empty(); }
  void Empty() { m_s.clear(); }
  operator const char*() const { return m_s.c_str(); }
  const char* GetString() const { return m_s.c_str(); }
  const std::string& Str() const { return m_s; }

  char GetAt(int i) const { return m_s[static_cast<size_t>(i)]; }
  void SetAt(int i, char ch) { m_s[static_cast<size_t>(i)] = ch; }
  char operator[](int i) const { return m_s[static_cast<size_t>(i)]; }

  CString& operator+=(const CString& s) { m_s += s.m_s; return *this; }
  CString& operator+=(const char* s) { if (s) m_s += s; return *this; }
  CString& operator+=(char ch) { m_s += ch; return *this; }

  // Case-sensitive and ASCII case-insensitive comparison: <0, 0, >0.
  int Compare(const char* s) const;
  int CompareNoCase(const char* s) const;

  CString Mid(int first) const;
  CString Mid(int first, int count) const;
  CString Left(int count) const;
  CString Right(int count) const;
  CString SpanIncluding(const char* set) const;
  CString SpanExcluding(const char* set) const;

  CString& MakeUpper();
  CString& MakeLower();
  CString& MakeReverse();

  // Positions are 0-based; -1 when not found (or start out of range).
  int Find(char ch, int start = 0) const;
  int Find(const char* sub, int start = 0) const;
  int ReverseFind(char ch) const;
  int FindOneOf(const char* set) const;

  int Replace(char oldCh, char newCh);
  int Replace(const char* oldText, const char* newText);
  int Remove(char ch);
  int Insert(int index, char ch);
  int Insert(int index, const char* s);
  int Delete(int index, int count = 1);

  CString& Trim();
  CString& Trim(char ch);
  CString& Trim(const char* set);
  CString& TrimLeft();
  CString& TrimLeft(char ch);
  CString& TrimLeft(const char* set);
  CString& TrimRight();
  CString& TrimRight(char ch);
  CString& TrimRight(const char* set);

  // Next token after pos, skipping leading delimiters; pos becomes -1 (and the result empty) at the end.
  CString Tokenize(const char* delims, int& pos) const;

  void Format(const char* fmt, ...)
#if defined(__GNUC__)
      __attribute__((format(printf, 2, 3)))
#endif
      ;
  void AppendFormat(const char* fmt, ...)
#if defined(__GNUC__)
      __attribute__((format(printf, 2, 3)))
#endif
      ;
  void FormatV(const char* fmt, va_list args);
  void AppendFormatV(const char* fmt, va_list args);

  // Direct buffer access: GetBuffer(n) gives room for at least n characters plus a NUL; ReleaseBuffer(-1)
  // takes the length up to the first NUL, ReleaseBuffer(n) sets it to n.
  char* GetBuffer(int minLength = 0);
  char* GetBufferSetLength(int length);
  void ReleaseBuffer(int newLength = -1);

  // Loads the string resource id of the program (Windows build only); FALSE and empty when absent.
  BOOL LoadString(UINT id);

private:
  std::string m_s;
};

CString operator+(const CString& a, const CString& b);
CString operator+(const CString& a, const char* b);
CString operator+(const char* a, const CString& b);
CString operator+(const CString& a, char b);
CString operator+(char a, const CString& b);

inline bool operator==(const CString& a, const CString& b) { return a.Str() == b.Str(); }
inline bool operator==(const CString& a, const char* b) { return a.Compare(b) == 0; }
inline bool operator==(const char* a, const CString& b) { return b.Compare(a) == 0; }
inline bool operator!=(const CString& a, const CString& b) { return !(a == b); }
inline bool operator!=(const CString& a, const char* b) { return !(a == b); }
inline bool operator!=(const char* a, const CString& b) { return !(a == b); }
inline bool operator<(const CString& a, const CString& b) { return a.Str() < b.Str(); }
inline bool operator>(const CString& a, const CString& b) { return a.Str() > b.Str(); }
inline bool operator<=(const CString& a, const CString& b) { return a.Str() <= b.Str(); }
inline bool operator>=(const CString& a, const CString& b) { return a.Str() >= b.Str(); }
