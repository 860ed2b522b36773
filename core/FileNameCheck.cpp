/*
 * Sorts a typed name into one result, tested in the order empty, bad character, reserved. The
 * character scan covers the whole name before the device test, so "con?" is reported as a bad
 * character and not as a device.
 */
#include "core/FileNameCheck.h"

#include <cstring>

const char kFileNameBadChars[] = "\\/:*?\"<>|";

namespace {

char Upper(char c)
{
    return (c >= 'a' && c <= 'z') ? char(c - 'a' + 'A') : c;
}

// Only p is folded to capitals, so word must already be in capitals.
bool EqualsNoCase(const char* p, size_t n, const char* word)
{
    if (strlen(word) != n)
        return false;
    for (size_t i = 0; i < n; ++i)
        if (Upper(p[i]) != word[i])
            return false;
    return true;
}

}  // namespace

bool IsDeviceFileName(const char* pszName)
{
    if (pszName == nullptr)
        return false;
    const char* dot = strchr(pszName, '.');
    // For "nul .txt" the dot is at 4, so n starts at 4 and drops to 3 with the blank, leaving
    // "nul".
    size_t n = dot ? size_t(dot - pszName) : strlen(pszName);
    while (n > 0 && pszName[n - 1] == ' ')
        --n;
    static const char* const kDevices[] = {"CON", "PRN", "AUX", "NUL", "CLOCK$", "CONIN$", "CONOUT$"};
    for (const char* d : kDevices)
        if (EqualsNoCase(pszName, n, d))
            return true;
    return n == 4 && (EqualsNoCase(pszName, 3, "COM") || EqualsNoCase(pszName, 3, "LPT")) &&
           pszName[3] >= '0' && pszName[3] <= '9';
}

EFileNameCheck CheckNewFileName(const char* pszName)
{
    if (pszName == nullptr || *pszName == '\0')
        return FileNameEmpty;
    bool onlyDotsAndBlanks = true;
    for (const char* p = pszName; *p; ++p) {
        // Unsigned, so that bytes from 0x80 up do not fall below 0x20 where char is signed.
        unsigned char c = (unsigned char)*p;
        if (c < 0x20 || c == 0x7F || strchr(kFileNameBadChars, c))
            return FileNameBadChar;
        if (c != '.' && c != ' ')
            onlyDotsAndBlanks = false;
    }
    if (onlyDotsAndBlanks || IsDeviceFileName(pszName))
        return FileNameReserved;
    return FileNameOk;
}
