#include <winsock2.h>
#include <windows.h>

#include "core/UrlUtils.h"

#include "classlib/UrlParse.h"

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
    if (pszUrl == nullptr)
        return CString();
    DWORD dwType;
    CString strServer, strObject;
    INTERNET_PORT nPort;
    AfxParseURL(pszUrl, dwType, strServer, strObject, nPort);
    return strServer;
}

CString GetValidUrlServer(const char* pszUrl)
{
    if (pszUrl == nullptr)
        return CString();
    DWORD dwType;
    CString strServer, strObject;
    INTERNET_PORT nPort;
    if (!AfxParseURL(pszUrl, dwType, strServer, strObject, nPort) || dwType == AFX_INET_SERVICE_UNK)
        return CString();
    return strServer;
}

CString GetUrlFolder(const char* pszUrl)
{
    if (pszUrl == nullptr)
        return CString();
    DWORD dwType;
    CString strServer, strObject;
    INTERNET_PORT nPort;
    AfxParseURL(pszUrl, dwType, strServer, strObject, nPort);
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
    if (pszText == nullptr)
        return false;
    DWORD dwType;
    CString strServer, strObject;
    INTERNET_PORT nPort;
    if (!AfxParseURL(pszText, dwType, strServer, strObject, nPort))
        return false;
    if (dwType != AFX_INET_SERVICE_HTTP && dwType != AFX_INET_SERVICE_FTP)
        return false;
    return strObject.Find("mailto:") < 0;
}
