/*
 * Answers questions about a URL's server, folder and scheme, and prints IPv4 socket addresses. The
 * URL functions go through SplitUrl, which hands back the parser's pieces; they differ in what
 * they accept. GetUrlServer and GetUrlFolder ignore its result and use whatever text it left,
 * while the other two insist on a successful parse.
 */
#include <winsock2.h>
#include <windows.h>

#include "core/UrlUtils.h"

#include "classlib/UrlParse.h"

namespace {

// Splits pszUrl into its service type, server and object; FALSE when it is null or no URL.
BOOL SplitUrl(const char* pszUrl, DWORD& dwType, CString& strServer, CString& strObject)
{
    if (pszUrl == nullptr)
        return FALSE;
    // The parser demands a port variable; no caller here wants the port.
    INTERNET_PORT nPort;
    return AfxParseURL(pszUrl, dwType, strServer, strObject, nPort);
}

} // namespace

CString FormatSockAddr(const sockaddr_in* pAddr, BOOL bWithPort)
{
    CString s;
    if (pAddr == nullptr)
        return s;
    const BYTE* b = reinterpret_cast<const BYTE*>(&pAddr->sin_addr);
    s.Format("%d.%d.%d.%d", b[0], b[1], b[2], b[3]);
    if (bWithPort)
        s.AppendFormat(":%d", (int)ntohs(pAddr->sin_port));
    return s;
}

CString GetUrlServer(const char* pszUrl)
{
    DWORD dwType;
    CString strServer, strObject;
    SplitUrl(pszUrl, dwType, strServer, strObject);
    return strServer;
}

CString GetValidUrlServer(const char* pszUrl)
{
    DWORD dwType;
    CString strServer, strObject;
    // The order matters: dwType is unset after a null URL, so it is read last.
    if (!SplitUrl(pszUrl, dwType, strServer, strObject) || dwType == AFX_INET_SERVICE_UNK)
        return CString();
    return strServer;
}

CString GetUrlFolder(const char* pszUrl)
{
    DWORD dwType;
    CString strServer, strObject;
    SplitUrl(pszUrl, dwType, strServer, strObject);
    // "/a/b.zip" gives "/a" (slash at 2, dot at 4); "/a.b/c" stays whole because its last slash
    // follows the dot.
    int nSlash = strObject.ReverseFind('/');
    int nDot = strObject.ReverseFind('.');
    if (nSlash < 0 && nDot >= 0)
        return CString();
    if (nSlash >= 0 && nSlash < nDot)
        return strObject.Left(nSlash);
    return strObject;
}

bool IsHttpOrFtpUrl(const char* pszText)
{
    DWORD dwType;
    CString strServer, strObject;
    if (!SplitUrl(pszText, dwType, strServer, strObject))
        return false;
    if (dwType != AFX_INET_SERVICE_HTTP && dwType != AFX_INET_SERVICE_FTP)
        return false;
    return strObject.Find("mailto:") < 0;
}
