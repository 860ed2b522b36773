// Texts of sizes and durations shown throughout the user interface, and small text helpers.
// Platform-free; any thread.
#pragma once

#include "classlib/String.h"
#include "classlib/Types.h"

// Style 0: "%d byte" up to 1023 (and for negative sizes), then "%.2f KB", "%.2f MB", "%.2f GB".
// Style 1: "%db", "%dK", "%dM", "%dG" with integer division. Any other style: empty text.
CString FormatFileSize(LONGLONG nSize, int nStyle = 0);
// "%d sec" below 60, "%.1f min" below 3600, "%.1f hours" below 86400, then "%.1f days".
CString FormatDuration(UINT nSeconds);
// part * 100 / total in 64-bit integers; 0 for a total of 0.
int CalcPercent(LONGLONG nTotal, LONGLONG nPart);

// Appends c unless the text already ends with it (an empty text gets c).
void EnsureTrailingChar(CString& str, char c);
void EnsureTrailingBackslash(CString& str);

// The value with its four bytes in reverse order.
DWORD ByteSwap32(DWORD dw);
