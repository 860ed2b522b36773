#include "core/BasketDropText.h"

#include <cstring>

#include "core/UrlText.h"

namespace {

// The length of the text at p, at most n bytes, up to the first NUL, CR or LF.
size_t LineLength(const char* p, size_t n)
{
    size_t i = 0;
    while (i < n && p[i] != '\0' && p[i] != '\r' && p[i] != '\n')
        i++;
    return i;
}

// The n bytes at p begin with the prefix, ignoring case (the bytes need not end with a NUL).
bool BeginsWithNoCase(const char* p, size_t n, const char* pszPrefix)
{
    size_t len = std::strlen(pszPrefix);
    if (n < len)
        return false;
    return StartsWithNoCase(CString(p, static_cast<int>(len)), pszPrefix);
}

}  // namespace

CString GetDroppedUrlText(const char* pData, size_t nSize)
{
    if (pData == nullptr)
        return CString();
    return CString(pData, static_cast<int>(LineLength(pData, nSize)));
}

CString GetInternetShortcutUrl(const char* pData, size_t nSize)
{
    static const char kSection[] = "[InternetShortcut]";
    static const char kKey[] = "URL=";
    if (pData == nullptr || nSize >= kBasketShortcutMaxSize || !BeginsWithNoCase(pData, nSize, kSection))
        return CString();
    const void* pLf = std::memchr(pData, '\n', nSize);
    if (pLf == nullptr)
        return CString();
    size_t at = static_cast<size_t>(static_cast<const char*>(pLf) - pData) + 1;
    if (!BeginsWithNoCase(pData + at, nSize - at, kKey))
        return CString();
    at += sizeof(kKey) - 1;
    return CString(pData + at, static_cast<int>(LineLength(pData + at, nSize - at)));
}
