/*
 * Extracts codes, addresses and sizes from reply text by scanning it as plain characters. The
 * parsers share small digit helpers and write to the caller's outputs only once a value has been
 * accepted, so a FALSE result leaves those outputs untouched. Text must end with a null character,
 * which is what stops the scans.
 */
#include "engine/FtpReplyValues.h"

#include <cstring>

#include "engine/FtpReply.h"

namespace {

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

char Lower(char c) { return (c >= 'A' && c <= 'Z') ? (char)(c - 'A' + 'a') : c; }

// Reads the decimal number at p; FALSE when there is no digit or it does not fit 64 bits.
bool ReadNumber(const char*& p, ULONGLONG* value) {
  if (!IsDigit(*p))
    return false;
  ULONGLONG v = 0;
  while (IsDigit(*p)) {
    ULONGLONG digit = (ULONGLONG)(*p - '0');
    // Tested before multiplying, so v never wraps. With v at 1844674407370955161, a next digit of
    // 5 gives the largest 64-bit value and passes, while 6 is refused.
    if (v > (~0ull - digit) / 10)
      return false;
    v = v * 10 + digit;
    ++p;
  }
  *value = v;
  return true;
}

// One run of digits and commas: exactly six numbers of 0..255, separated by single commas.
bool ParseSixNumbers(const char* p, const char* end, int out[6]) {
  int count = 0;
  while (p < end) {
    if (!IsDigit(*p) || count == 6)
      return false;
    int value = 0, digits = 0;
    while (p < end && IsDigit(*p)) {
      value = value * 10 + (*p - '0');
      // Three digits at most keep the value below 1000, so it cannot overflow; "0001" is refused
      // as well.
      if (++digits > 3)
        return false;
      ++p;
    }
    if (value > 255)
      return false;
    out[count++] = value;
    if (p < end) {
      if (*p != ',')
        return false;
      ++p;
      // A comma must be followed by another number, so "1,2,3,4,5,6," is refused.
      if (p == end)
        return false;
    }
  }
  return count == 6;
}

}  // namespace

int GetFtpReplyCode(const CFtpReply& reply) {
  for (int i = 0; i < reply.GetCount(); ++i) {
    int code = reply.GetCode(i);
    if (code >= 0)
      return code;
  }
  return -1;
}

BOOL ParseFtpPassiveReply(const char* text, BYTE address[4], WORD* port) {
  if (!text || !address || !port)
    return FALSE;
  // The code's own digits start a run too; skip past them so that "227 1,2,..." is not read as "2271".
  const char* p = text;
  if (IsDigit(p[0]) && IsDigit(p[1]) && IsDigit(p[2]))
    p += 3;
  bool found = false;
  int numbers[6] = {0, 0, 0, 0, 0, 0};
  while (*p) {
    if (!IsDigit(*p)) {
      ++p;
      continue;
    }
    const char* start = p;
    while (*p && (IsDigit(*p) || *p == ','))
      ++p;
    int run[6];
    // Parsed into a separate array because a refused run may have filled part of it; an earlier
    // good run then survives in numbers.
    if (ParseSixNumbers(start, p, run)) {
      memcpy(numbers, run, sizeof numbers);
      found = true;
    }
  }
  if (!found)
    return FALSE;
  // The last two numbers form the port, high byte first: 4 and 1 give 4 * 256 + 1 = 1025.
  for (int i = 0; i < 4; ++i)
    address[i] = (BYTE)numbers[i];
  *port = (WORD)(numbers[4] * 256 + numbers[5]);
  return TRUE;
}

BOOL ParseFtpTransferSize(const char* text, ULONGLONG* size) {
  if (!text || !size)
    return FALSE;
  BOOL found = FALSE;
  for (const char* open = strchr(text, '('); open; open = strchr(open + 1, '(')) {
    const char* p = open + 1;
    ULONGLONG value = 0;
    // A group such as "(file)" or one with too large a number is passed over, and the search goes
    // on at the next bracket.
    if (!ReadNumber(p, &value))
      continue;
    while (*p == ' ' || *p == '\t')
      ++p;
    static const char kWord[] = "bytes";
    bool word = true;
    // The loop stops at the first mismatch, so text that ends inside the word is not read past its
    // null character.
    for (int i = 0; kWord[i] && word; ++i)
      word = Lower(p[i]) == kWord[i];
    if (!word)
      continue;
    *size = value;
    found = TRUE;
  }
  return found;
}

BOOL ParseFtpSizeReply(const char* text, ULONGLONG* size) {
  if (!text || !size || strncmp(text, "213", 3) != 0)
    return FALSE;
  const char* p = text + 3;
  if (*p != ' ')
    return FALSE;
  while (*p == ' ')
    ++p;
  ULONGLONG value = 0;
  if (!ReadNumber(p, &value))
    return FALSE;
  while (*p == ' ' || *p == '\t')
    ++p;
  // Only a line end or the end of the text may follow: "213 1024" gives 1024, but "213 10 24" is
  // refused.
  if (*p && *p != '\r' && *p != '\n')
    return FALSE;
  *size = value;
  return TRUE;
}
