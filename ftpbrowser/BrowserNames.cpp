/*
 * Text helpers for building URLs from listed names, cutting names out of paths and checking new
 * names.
 */
#include "ftpbrowser/BrowserNames.h"

#include <cstring>

#include "core/FileNameCheck.h"
#include "core/UrlText.h"

CString EncodeUrlName(const char* pszName)
{
    return UrlEncode(pszName, "-._~!$&'()*+,=:@");
}

CString GetLastPathPart(const char* pszPath)
{
    if (pszPath == nullptr)
        return CString();
    const char* pSlash = std::strrchr(pszPath, '/');
    const char* pBack = std::strrchr(pszPath, '\\');
    // The later separator wins: "a/b\c" gives "c", and "dir/" gives an empty text.
    const char* pLast = pSlash > pBack ? pSlash : pBack;
    return CString(pLast != nullptr ? pLast + 1 : pszPath);
}

CString WithTrailingSeparator(const CString& csText, char chSeparator)
{
    // Empty text does not count as ending in a separator, so it becomes "/", while "a/" comes back
    // unchanged.
    if (!csText.IsEmpty() && csText[csText.GetLength() - 1] == chSeparator)
        return csText;
    CString out = csText;
    out += chSeparator;
    return out;
}

bool IsValidBrowserName(const char* pszName)
{
    // The file system's own reservations (device names, names of dots) do not hold on a server.
    EFileNameCheck check = CheckNewFileName(pszName);
    return check != FileNameEmpty && check != FileNameBadChar;
}
