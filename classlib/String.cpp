/*
 * Searches, cuts and edits text held in a single std::string, byte by byte and with ASCII-only
 * case rules. Positions out of range are clamped by the cutting and editing methods and answered
 * with -1 by the searches. The format functions all end in AppendFormatV. GetBuffer and
 * GetBufferSetLength open the storage for direct writing, after which ReleaseBuffer settles the
 * length.
 */
#include "classlib/String.h"

#include <cctype>
#include <cstdio>
#include <cstring>
#include <vector>

namespace {

// Bytes outside A-Z, including those above 127, pass unchanged, so the result does not depend on
// the locale.
int ToLowerAscii(unsigned char c) { return (c >= 'A' && c <= 'Z') ? c + ('a' - 'A') : c; }

// strchr also finds the terminating NUL, so without the '\0' test a NUL inside the text would
// belong to every set. A null set contains nothing.
bool InSet(char c, const char* set) { return set && c != '\0' && std::strchr(set, c) != nullptr; }

bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\v' || c == '\f'; }

}  // namespace

// Null compares as empty text, and the comparison stops at the first NUL. The == operators taking
// a const char* rely on this.
int CString::Compare(const char* s) const { return std::strcmp(m_s.c_str(), s ? s : ""); }

// Bytes are compared unsigned after lowering: "abC" against "ABD" differs at 'c' < 'd' and gives
// -1. Reaching the NUL in both at once means equal.
int CString::CompareNoCase(const char* s) const {
  const unsigned char* a = reinterpret_cast<const unsigned char*>(m_s.c_str());
  const unsigned char* b = reinterpret_cast<const unsigned char*>(s ? s : "");
  for (;; ++a, ++b) {
    int ca = ToLowerAscii(*a), cb = ToLowerAscii(*b);
    if (ca != cb) return ca < cb ? -1 : 1;
    if (ca == 0) return 0;
  }
}

CString CString::Mid(int first) const { return Mid(first, GetLength()); }

// A negative first becomes 0 without shortening count, so Mid(-2, 3) of "abcde" is "abc".
// Comparing count with len - first avoids overflow in first + count: Mid(3, 10) gives "de".
CString CString::Mid(int first, int count) const {
  int len = GetLength();
  if (first < 0) first = 0;
  if (count < 0) count = 0;
  if (first >= len || count == 0) return CString();
  if (count > len - first) count = len - first;
  return CString(m_s.substr(static_cast<size_t>(first), static_cast<size_t>(count)));
}

CString CString::Left(int count) const { return Mid(0, count); }

CString CString::Right(int count) const {
  int len = GetLength();
  if (count <= 0) return CString();
  if (count >= len) return *this;
  return Mid(len - count, count);
}

CString CString::SpanIncluding(const char* set) const {
  size_t n = 0;
  while (n < m_s.size() && InSet(m_s[n], set)) ++n;
  return CString(m_s.substr(0, n));
}

// With a null set nothing stops the scan, and the whole string is returned.
CString CString::SpanExcluding(const char* set) const {
  size_t n = 0;
  while (n < m_s.size() && !InSet(m_s[n], set)) ++n;
  return CString(m_s.substr(0, n));
}

CString& CString::MakeUpper() {
  for (char& c : m_s)
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - ('a' - 'A'));
  return *this;
}

CString& CString::MakeLower() {
  for (char& c : m_s) c = static_cast<char>(ToLowerAscii(static_cast<unsigned char>(c)));
  return *this;
}

CString& CString::MakeReverse() {
  m_s.assign(m_s.rbegin(), m_s.rend());
  return *this;
}

int CString::Find(char ch, int start) const {
  if (start < 0 || start > GetLength()) return -1;
  size_t p = m_s.find(ch, static_cast<size_t>(start));
  return p == std::string::npos ? -1 : static_cast<int>(p);
}

// A start equal to the length is accepted, so an empty sub is found there, while other text gives
// -1.
int CString::Find(const char* sub, int start) const {
  if (!sub || start < 0 || start > GetLength()) return -1;
  size_t p = m_s.find(sub, static_cast<size_t>(start));
  return p == std::string::npos ? -1 : static_cast<int>(p);
}

int CString::ReverseFind(char ch) const {
  size_t p = m_s.rfind(ch);
  return p == std::string::npos ? -1 : static_cast<int>(p);
}

int CString::FindOneOf(const char* set) const {
  if (!set || !*set) return -1;
  size_t p = m_s.find_first_of(set);
  return p == std::string::npos ? -1 : static_cast<int>(p);
}

int CString::Replace(char oldCh, char newCh) {
  int n = 0;
  for (char& c : m_s)
    if (c == oldCh) { c = newCh; ++n; }
  return n;
}

// The search resumes after each match in the old text, so inserted text is never searched again:
// replacing "a" with "aa" in "banana" gives "baanaanaa" and returns 3.
int CString::Replace(const char* oldText, const char* newText) {
  if (!oldText || !*oldText) return 0;
  // Copies are taken so that either argument may point into this string.
  const std::string from(oldText), to(newText ? newText : "");
  std::string out;
  int n = 0;
  size_t pos = 0;
  for (;;) {
    size_t hit = m_s.find(from, pos);
    if (hit == std::string::npos) break;
    out.append(m_s, pos, hit - pos);
    out += to;
    pos = hit + from.size();
    ++n;
  }
  if (n) {
    out.append(m_s, pos, std::string::npos);
    m_s.swap(out);
  }
  return n;
}

int CString::Remove(char ch) {
  size_t before = m_s.size();
  std::string out;
  out.reserve(before);
  for (char c : m_s)
    if (c != ch) out += c;
  m_s.swap(out);
  return static_cast<int>(before - m_s.size());
}

int CString::Insert(int index, char ch) {
  if (index < 0) index = 0;
  if (index > GetLength()) index = GetLength();
  m_s.insert(static_cast<size_t>(index), 1, ch);
  return GetLength();
}

int CString::Insert(int index, const char* s) {
  if (index < 0) index = 0;
  if (index > GetLength()) index = GetLength();
  if (s) m_s.insert(static_cast<size_t>(index), s);
  return GetLength();
}

// Returns the new length, changed or not. erase stops at the end of the text, so Delete(3, 10) on
// "abcde" leaves "abc" and returns 3.
int CString::Delete(int index, int count) {
  if (index < 0) index = 0;
  if (count > 0 && index < GetLength()) m_s.erase(static_cast<size_t>(index), static_cast<size_t>(count));
  return GetLength();
}

CString& CString::TrimLeft() {
  size_t n = 0;
  while (n < m_s.size() && IsBlank(m_s[n])) ++n;
  m_s.erase(0, n);
  return *this;
}

CString& CString::TrimLeft(char ch) {
  size_t n = 0;
  while (n < m_s.size() && m_s[n] == ch) ++n;
  m_s.erase(0, n);
  return *this;
}

CString& CString::TrimLeft(const char* set) {
  size_t n = 0;
  while (n < m_s.size() && InSet(m_s[n], set)) ++n;
  m_s.erase(0, n);
  return *this;
}

CString& CString::TrimRight() {
  size_t n = m_s.size();
  while (n > 0 && IsBlank(m_s[n - 1])) --n;
  m_s.resize(n);
  return *this;
}

CString& CString::TrimRight(char ch) {
  size_t n = m_s.size();
  while (n > 0 && m_s[n - 1] == ch) --n;
  m_s.resize(n);
  return *this;
}

CString& CString::TrimRight(const char* set) {
  size_t n = m_s.size();
  while (n > 0 && InSet(m_s[n - 1], set)) --n;
  m_s.resize(n);
  return *this;
}

// Trimming the right end first leaves less text to shift when the left end is erased.
CString& CString::Trim() { return TrimRight().TrimLeft(); }
CString& CString::Trim(char ch) { return TrimRight(ch).TrimLeft(ch); }
CString& CString::Trim(const char* set) { return TrimRight(set).TrimLeft(set); }

// Start with pos 0 and pass it back unchanged. "a,,b" split at "," gives "a" (pos 2), then "b"
// (pos 4), then an empty result with pos -1. The last token does not set -1 itself, so test pos
// after the call, before using the result.
CString CString::Tokenize(const char* delims, int& pos) const {
  if (pos < 0) return CString();
  size_t p = static_cast<size_t>(pos);
  while (p < m_s.size() && InSet(m_s[p], delims)) ++p;
  if (p >= m_s.size()) {
    pos = -1;
    return CString();
  }
  size_t end = p;
  while (end < m_s.size() && !InSet(m_s[end], delims)) ++end;
  pos = static_cast<int>(end < m_s.size() ? end + 1 : end);
  return CString(m_s.substr(p, end - p));
}

// The old text is cleared before the arguments are read, so none of them may point into this
// string. A null fmt leaves it empty.
void CString::FormatV(const char* fmt, va_list args) {
  m_s.clear();
  AppendFormatV(fmt, args);
}

void CString::AppendFormatV(const char* fmt, va_list args) {
  if (!fmt) return;
  char small[256];
  va_list copy;
  // vsnprintf uses up the list it is given, so each pass works on its own copy.
  va_copy(copy, args);
  int n = std::vsnprintf(small, sizeof small, fmt, copy);
  va_end(copy);
  if (n < 0) return;
  // A result of 255 characters still fits beside the NUL; 256 goes to a heap buffer of 257. Either
  // way the text is complete before m_s changes.
  if (static_cast<size_t>(n) < sizeof small) {
    m_s.append(small, static_cast<size_t>(n));
    return;
  }
  std::vector<char> big(static_cast<size_t>(n) + 1);
  va_copy(copy, args);
  std::vsnprintf(big.data(), big.size(), fmt, copy);
  va_end(copy);
  m_s.append(big.data(), static_cast<size_t>(n));
}

void CString::Format(const char* fmt, ...) {
  va_list args;
  va_start(args, fmt);
  FormatV(fmt, args);
  va_end(args);
}

void CString::AppendFormat(const char* fmt, ...) {
  va_list args;
  va_start(args, fmt);
  AppendFormatV(fmt, args);
  va_end(args);
}

// Growing pads with NULs, which count in GetLength until ReleaseBuffer: "abc" after GetBuffer(10)
// has length 10. A smaller minLength never cuts the text.
char* CString::GetBuffer(int minLength) {
  if (minLength > GetLength()) m_s.resize(static_cast<size_t>(minLength));
  return &m_s[0];
}

char* CString::GetBufferSetLength(int length) {
  m_s.resize(length > 0 ? static_cast<size_t>(length) : 0);
  return &m_s[0];
}

// A newLength beyond the current size is ignored, leaving the length as it was.
void CString::ReleaseBuffer(int newLength) {
  if (newLength < 0) {
    m_s.resize(std::strlen(m_s.c_str()));
  } else if (static_cast<size_t>(newLength) <= m_s.size()) {
    m_s.resize(static_cast<size_t>(newLength));
  }
}

CString operator+(const CString& a, const CString& b) { CString r(a); r += b; return r; }
CString operator+(const CString& a, const char* b) { CString r(a); r += b; return r; }
CString operator+(const char* a, const CString& b) { CString r(a); r += b; return r; }
CString operator+(const CString& a, char b) { CString r(a); r += b; return r; }
CString operator+(char a, const CString& b) { CString r(a, 1); r += b; return r; }
