/*
 * Splits a URL by having WinINet put it into canonical form and then crack that text into parts,
 * which are copied to the caller's strings. When cracking fails, a plain text search of the
 * original input still tries to find the server, while the service type stays unknown and the port
 * 0. AfxParseURL takes the same path and drops the user name and password.
 */
#include "classlib/UrlParse.h"

#include <cstring>
#include <vector>

namespace {

DWORD ServiceOfScheme(INTERNET_SCHEME nScheme)
{
    switch (nScheme)
    {
    case INTERNET_SCHEME_FTP: return AFX_INET_SERVICE_FTP;
    case INTERNET_SCHEME_GOPHER: return AFX_INET_SERVICE_GOPHER;
    case INTERNET_SCHEME_HTTP: return AFX_INET_SERVICE_HTTP;
    case INTERNET_SCHEME_HTTPS: return AFX_INET_SERVICE_HTTPS;
    case INTERNET_SCHEME_FILE: return AFX_INET_SERVICE_FILE;
    case INTERNET_SCHEME_NEWS: return AFX_INET_SERVICE_NEWS;
    case INTERNET_SCHEME_MAILTO: return AFX_INET_SERVICE_MAILTO;
    default: return AFX_INET_SERVICE_UNK;
    }
}

// The host of a "scheme://[user[:password]@]host[:port]/..." text, for URLs the system refuses.
CString GuessServer(const char* pstrURL)
{
    const char* p = std::strstr(pstrURL, "://");
    if (p == nullptr)
        return CString();
    p += 3;
    // The search stays within the part before the first slash, backslash, query or fragment. With
    // "me:pw@srv:81/a" after the separator, end stops at the slash, the last '@' moves p to
    // "srv:81", and the colon then cuts it to "srv". Skipping the user part first matters, as its
    // own colon would otherwise end the host.
    const char* end = p + std::strcspn(p, "/\\?#");
    const char* at = nullptr;
    for (const char* q = p; q < end; ++q)
        if (*q == '@')
            at = q;
    if (at != nullptr)
        p = at + 1;
    const char* colon = static_cast<const char*>(std::memchr(p, ':', end - p));
    if (colon != nullptr)
        end = colon;
    return CString(p, (int)(end - p));
}

}  // namespace

BOOL AfxParseURLEx(const char* pstrURL, DWORD& dwServiceType, CString& strServer, CString& strObject,
                   INTERNET_PORT& nPort, CString& strUsername, CString& strPassword)
{
    // The outputs are reset before the input is looked at, so every failure leaves defined values;
    // pstrURL must therefore not point into one of the output strings.
    dwServiceType = AFX_INET_SERVICE_UNK;
    strServer.Empty();
    strObject.Empty();
    strUsername.Empty();
    strPassword.Empty();
    nPort = 0;
    if (pstrURL == nullptr || *pstrURL == '\0')
        return FALSE;

    // Canonical form first (blanks and unsafe characters escaped, "." and ".." folded); the text itself
    // when the system cannot canonicalise it.
    DWORD dwLength = (DWORD)std::strlen(pstrURL) * 3 + 64;
    // Allows for each character growing to a three-character escape, plus some slack: 20
    // characters give 124 bytes. The call reads this size from dwLength and overwrites it.
    std::vector<char> canonical(dwLength);
    const char* pszCrack = pstrURL;
    if (::InternetCanonicalizeUrlA(pstrURL, canonical.data(), &dwLength, ICU_BROWSER_MODE))
        pszCrack = canonical.data();

    // Each part is a piece of the cracked text, so a buffer for the whole text and its NUL can
    // hold any of them.
    size_t nSize = std::strlen(pszCrack) + 1;
    std::vector<char> scheme(nSize), host(nSize), user(nSize), password(nSize), path(nSize), extra(nSize);
    URL_COMPONENTSA uc;
    std::memset(&uc, 0, sizeof(uc));
    uc.dwStructSize = sizeof(uc);
    uc.lpszScheme = scheme.data();
    uc.dwSchemeLength = (DWORD)nSize;
    uc.lpszHostName = host.data();
    uc.dwHostNameLength = (DWORD)nSize;
    uc.lpszUserName = user.data();
    uc.dwUserNameLength = (DWORD)nSize;
    uc.lpszPassword = password.data();
    uc.dwPasswordLength = (DWORD)nSize;
    uc.lpszUrlPath = path.data();
    uc.dwUrlPathLength = (DWORD)nSize;
    uc.lpszExtraInfo = extra.data();
    uc.dwExtraInfoLength = (DWORD)nSize;

    if (!::InternetCrackUrlA(pszCrack, 0, 0, &uc))
    {
        strServer = GuessServer(pstrURL);
        return FALSE;
    }
    dwServiceType = ServiceOfScheme(uc.nScheme);
    // After the call the length fields hold the characters written, without the NUL.
    strServer = CString(host.data(), (int)uc.dwHostNameLength);
    strUsername = CString(user.data(), (int)uc.dwUserNameLength);
    strPassword = CString(password.data(), (int)uc.dwPasswordLength);
    strObject = CString(path.data(), (int)uc.dwUrlPathLength);
    // Path "/a" and extra "?x=1" give the object "/a?x=1".
    strObject += CString(extra.data(), (int)uc.dwExtraInfoLength);
    if (strObject.IsEmpty())
        strObject = "/";
    nPort = uc.nPort;
    return TRUE;
}

BOOL AfxParseURL(const char* pstrURL, DWORD& dwServiceType, CString& strServer, CString& strObject,
                 INTERNET_PORT& nPort)
{
    CString strUsername, strPassword;
    return AfxParseURLEx(pstrURL, dwServiceType, strServer, strObject, nPort, strUsername, strPassword);
}
