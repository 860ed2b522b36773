#include "core/UrlText.h"

#include <cctype>
#include <cstring>

int HexDigitValue(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

void UrlDecode(CString& str)
{
    const char* p = str;
    int n = str.GetLength();
    CString out;
    for (int i = 0; i < n; ++i)
    {
        if (p[i] == '%' && i + 2 < n)
        {
            int hi = HexDigitValue(p[i + 1]);
            int lo = HexDigitValue(p[i + 2]);
            if (hi >= 0 && lo >= 0)
            {
                out += (char)(hi * 16 + lo);
                i += 2;
                continue;
            }
        }
        out += p[i];
    }
    str = out;
}

bool HasLineEndOrNul(const CString& text)
{
    for (int i = 0; i < text.GetLength(); ++i)
        if (text[i] == '\r' || text[i] == '\n' || text[i] == '\0')
            return true;
    return false;
}

CString UrlEncode(const char* pszText, const char* pszKept)
{
    static const char kHex[] = "0123456789ABCDEF";
    CString out;
    if (pszText == nullptr)
        return out;
    for (const unsigned char* p = reinterpret_cast<const unsigned char*>(pszText); *p != 0; ++p)
    {
        unsigned char c = *p;
        bool bAlnum = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
        if (bAlnum || (pszKept != nullptr && std::strchr(pszKept, c) != nullptr))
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

int FindUrlLogin(const char* pszUrl, int* piStart)
{
    if (pszUrl == nullptr)
        return -1;
    const char* scheme = std::strstr(pszUrl, "://");
    if (scheme == nullptr)
        return -1;
    int start = (int)(scheme - pszUrl) + 3;
    int at = -1;
    for (int i = start; pszUrl[i] != '\0' && pszUrl[i] != '/'; ++i)
        if (pszUrl[i] == '@')
            at = i;
    if (at >= 0 && piStart != nullptr)
        *piStart = start;
    return at;
}

CString StripUrlPassword(const char* pszUrl)
{
    CString text = pszUrl ? pszUrl : "";
    int start = 0;
    int at = FindUrlLogin(pszUrl, &start);
    if (at < 0)
        return text;
    int colon = text.Find(':', start);
    if (colon >= 0 && colon < at)
        text.Delete(colon, at - colon);
    return text;
}

CString StripUrlComponents(const char* pszText, int n)
{
    if (pszText == nullptr)
        return CString();
    int len = (int)std::strlen(pszText);
    if (n <= 0 || len < 2)
        return CString(pszText);
    int found = 0;
    for (int i = len - 1; i >= 1; --i)
    {
        if (pszText[i] == '/' && ++found == n)
            return CString(pszText, i + 1);
    }
    return CString(pszText);
}

bool StartsWithNoCase(const char* pszText, const char* pszPrefix)
{
    if (pszText == nullptr || pszPrefix == nullptr)
        return false;
    size_t n = std::strlen(pszPrefix);
    if (std::strlen(pszText) < n)
        return false;
    for (size_t i = 0; i < n; ++i)
        if (std::tolower((unsigned char)pszText[i]) != std::tolower((unsigned char)pszPrefix[i]))
            return false;
    return true;
}

namespace {

const char* const kPageWords[] = { "htm", "html", "shtml", "dhtml", "cgi", "php", "asp", "aspx", "jsp", "pl", "do" };

bool EndsWithNoCase(const char* text, size_t len, const char* word)
{
    size_t n = std::strlen(word);
    if (n >= len)
        return false;
    return StartsWithNoCase(text + len - n, word);
}

}  // namespace

bool IsWebPageUrl(const char* pszUrl)
{
    if (pszUrl == nullptr)
        return false;
    // An address embedded in a redirecting link is judged instead of the link: a loop over the embedded
    // addresses, each one strictly shorter than the last.
    const char* text = pszUrl;
    for (;;)
    {
        size_t len = std::strlen(text);
        int slashes = 0;
        for (size_t i = 0; i < len; ++i)
            if (text[i] == '/' || text[i] == '\\')
                ++slashes;
        if (slashes == 2)
            return true;

        const char* dot = std::strrchr(text, '.');
        if (dot == nullptr)
            return true;
        size_t ext = std::strlen(dot + 1);
        if (ext > 6)
            return true;
        for (const char* q = dot + 1; *q != '\0'; ++q)
            if (!std::isalnum((unsigned char)*q))
                return true;

        for (const char* word : kPageWords)
            if (EndsWithNoCase(text, len, word))
                return true;

        CString lower(text);
        lower.MakeLower();
        int at = lower.Find("http://", 1);
        if (at < 0)
            at = lower.Find("ftp://", 1);
        if (at < 0)
            return false;
        text += at;
    }
}

CString GetHostLabel(const char* pszHost, int n)
{
    if (pszHost == nullptr || n < 1)
        return CString();
    int len = (int)std::strlen(pszHost);
    int end = len;
    for (int label = 1;; ++label)
    {
        int start = end - 1;
        while (start >= 0 && pszHost[start] != '.')
            --start;
        // the label is pszHost[start + 1, end)
        if (label == n)
            return CString(pszHost + start + 1, end - start - 1);
        if (start < 0)
            return CString();
        end = start;
    }
}
