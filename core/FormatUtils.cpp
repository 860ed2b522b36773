/*
 * Turns sizes and durations into short texts, picking the unit by comparing against fixed limits,
 * and holds small helpers for percentages, trailing characters and byte order.
 */
#include "core/FormatUtils.h"

namespace {
const LONGLONG KB = 1024;
const LONGLONG MB = 1024 * 1024;
const LONGLONG GB = 1024 * 1024 * 1024;
}

CString FormatFileSize(LONGLONG nSize, int nStyle)
{
    CString s;
    if (nStyle == 0)
    {
        // Keeps two decimals: 1536 gives "1.50 KB".
        if (nSize <= 1023)
            s.Format("%d byte", (int)nSize);
        else if (nSize < MB)
            s.Format("%.2f KB", (double)nSize / (double)KB);
        else if (nSize < GB)
            s.Format("%.2f MB", (double)nSize / (double)MB);
        else
            s.Format("%.2f GB", (double)nSize / (double)GB);
    }
    else if (nStyle == 1)
    {
        // Integer division drops the fraction, so 1536 gives "1K".
        if (nSize <= 1023)
            s.Format("%db", (int)nSize);
        else if (nSize < MB)
            s.Format("%dK", (int)(nSize / KB));
        else if (nSize < GB)
            s.Format("%dM", (int)(nSize / MB));
        else
            s.Format("%dG", (int)(nSize / GB));
    }
    return s;
}

CString FormatDuration(UINT nSeconds)
{
    CString s;
    // The days test has to come before the plain else; 5400 gives "1.5 hours".
    if (nSeconds < 60)
        s.Format("%d sec", (int)nSeconds);
    else if (nSeconds < 3600)
        s.Format("%.1f min", nSeconds / 60.0);
    else if (nSeconds >= 86400)
        s.Format("%.1f days", nSeconds / 86400.0);
    else
        s.Format("%.1f hours", nSeconds / 3600.0);
    return s;
}

int CalcPercent(LONGLONG nTotal, LONGLONG nPart)
{
    if (nTotal == 0)
        return 0;
    // Multiplies first, as 2 / 3 alone would be 0; the result is cut, not rounded: 2 of 3 gives
    // 66.
    return (int)(nPart * 100 / nTotal);
}

void EnsureTrailingChar(CString& str, char c)
{
    if (str.IsEmpty() || str[str.GetLength() - 1] != c)
        str += c;
}

void EnsureTrailingBackslash(CString& str)
{
    EnsureTrailingChar(str, '\\');
}

DWORD ByteSwap32(DWORD dw)
{
    // 0x11223344 becomes 0x44332211.
    return ((dw & 0xFFu) << 24) | ((dw & 0xFF00u) << 8) | ((dw >> 8) & 0xFF00u) | (dw >> 24);
}
