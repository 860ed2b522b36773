/*
 * Turns text into a marker, one hex pair per byte and a check pair, and back again. Both
 * directions start from a key derived from the length and advance it with each plain byte, so
 * decoding must run from front to back. For example "A" has first key AA, 41 xor AA gives EB, the
 * check is 65, and the result is "~EB65".
 */
#include "core/Scramble.h"

#include <string.h>

namespace {

const char kMarker = '~';
const char kHex[] = "0123456789ABCDEF";

// Each byte is mixed with a key that depends on everything before it, so equal characters do not give
// equal pairs and a change of one character changes the rest of the text.
unsigned char NextKey(unsigned char key, unsigned char plain) {
  return static_cast<unsigned char>(key * 33u + plain + 0x3Du);
}

// The length alone decides the first key: for 3 characters 0xA7 ^ 39 is 0x80.
unsigned char FirstKey(size_t length) { return static_cast<unsigned char>(0xA7u ^ (length * 13u)); }

// Computed over the plain bytes, so it can be compared only after decoding. An empty text gives
// 5C.
unsigned char Check(const unsigned char* p, size_t n) {
  unsigned int sum = 0x5Cu;
  for (size_t i = 0; i < n; ++i) sum = (sum * 31u + p[i]) & 0xFFu;
  return static_cast<unsigned char>(sum);
}

// Lower-case digits are refused, as AppendHex never writes them.
int HexValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

void AppendHex(CString& out, unsigned char b) {
  out += kHex[b >> 4];
  out += kHex[b & 15];
}

}  // namespace

void ScrambleString(const char* pszText, CString* pOut, int /*nForm*/) {
  if (pOut == NULL) return;
  if (pszText == NULL) pszText = "";
  const unsigned char* p = reinterpret_cast<const unsigned char*>(pszText);
  size_t n = strlen(pszText);
  CString out;
  out += kMarker;
  unsigned char key = FirstKey(n);
  for (size_t i = 0; i < n; ++i) {
    AppendHex(out, static_cast<unsigned char>(p[i] ^ key));
    key = NextKey(key, p[i]);
  }
  AppendHex(out, Check(p, n));
  *pOut = out;
}

BOOL UnscrambleString(const char* pszText, CString* pOut) {
  if (pszText == NULL || pOut == NULL || pszText[0] != kMarker) return FALSE;
  const char* hex = pszText + 1;
  size_t len = strlen(hex);
  if (len < 2 || (len & 1) != 0) return FALSE;
  // The last pair is the check, so "EB65" holds one character and "5C" none.
  size_t n = len / 2 - 1;
  CString plain;
  unsigned char key = FirstKey(n);
  unsigned char* bytes = reinterpret_cast<unsigned char*>(plain.GetBufferSetLength(static_cast<int>(n)));
  // Runs one step past the text: step n compares the check pair and leaves the loop.
  for (size_t i = 0; i <= n; ++i) {
    int hi = HexValue(hex[2 * i]), lo = HexValue(hex[2 * i + 1]);
    if (hi < 0 || lo < 0) {
      plain.ReleaseBuffer(0);
      return FALSE;
    }
    unsigned char b = static_cast<unsigned char>(hi * 16 + lo);
    if (i == n) {
      if (b != Check(bytes, n)) {
        plain.ReleaseBuffer(0);
        return FALSE;
      }
      break;
    }
    unsigned char c = static_cast<unsigned char>(b ^ key);
    if (c == 0) {  // a scrambled text never holds a zero byte
      plain.ReleaseBuffer(0);
      return FALSE;
    }
    bytes[i] = c;
    key = NextKey(key, c);
  }
  plain.ReleaseBuffer(static_cast<int>(n));
  *pOut = plain;
  return TRUE;
}
