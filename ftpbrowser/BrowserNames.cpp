#include "ftpbrowser/BrowserNames.h"

#include <cstring>

CString EncodeUrlName(const char* pszName)
{
    static const char kHex[] = "0123456789ABCDEF";
    static const char kKept[] = "-._~!$&'()*+,=:@";
    CString out;
    if (pszName == nullptr)
        return out;
    for (const unsigned char* p = reinterpret_cast<const unsigned char*>(pszName); *p != 0; ++p)
    {
        unsigned char c = *p;
        bool bKeep = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
                     std::strchr(kKept, c) != nullptr;
        if (bKeep)
            out += (char)c;
        else
        {
            out += '%';
            out += kHex[c >> 4];
            out += kHex[c & 15];
        }
    }
    return out;
}

CString GetLastPathPart(const char* pszPath)
{
    if (pszPath == nullptr)
        return CString();
    const char* pSlash = std::strrchr(pszPath, '/');
    const char* pBack = std::strrchr(pszPath, '\\');
    const char* pLast = pSlash > pBack ? pSlash : pBack;
    return CString(pLast != nullptr ? pLast + 1 : pszPath);
}

CString WithTrailingSeparator(const CString& csText, char chSeparator)
{
    if (!csText.IsEmpty() && csText[csText.GetLength() - 1] == chSeparator)
        return csText;
    CString out = csText;
    out += chSeparator;
    return out;
}
