// URL helpers built on the class library's URL parser (classlib/UrlParse.h), plus the parser-free ones
// of core/UrlText.h. Any thread.
#pragma once

#include "classlib/String.h"
#include "core/UrlText.h"

struct sockaddr_in;

// "%d.%d.%d.%d" of the IPv4 address (first octet first), with ":%d" and the port in host order when
// bWithPort. Empty for a null address.
CString FormatSockAddr(const sockaddr_in* pAddr, BOOL bWithPort);
// The server part the parser finds, whether or not the parse succeeds; empty for a null URL.
CString GetUrlServer(const char* pszUrl);
// The server part, empty when the parse fails or the service type is unknown.
CString GetValidUrlServer(const char* pszUrl);
// The URL's object part cut to its folder: empty when it has no "/" but a "."; the part before its last
// "/" when that comes before its last "."; otherwise unchanged.
CString GetUrlFolder(const char* pszUrl);
// The parser accepts the text, its service type is HTTP or FTP and its object part holds no "mailto:".
bool IsHttpOrFtpUrl(const char* pszText);
