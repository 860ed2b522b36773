// URL parser: splits a URL into service type, server, object (path with everything after the server)
// and port, through the system's URL functions (WinINet).
#pragma once

#include <windows.h>
#include <wininet.h>

#include "classlib/String.h"

const DWORD AFX_INET_SERVICE_FTP = INTERNET_SERVICE_FTP;        // 1
const DWORD AFX_INET_SERVICE_GOPHER = INTERNET_SERVICE_GOPHER;  // 2
const DWORD AFX_INET_SERVICE_HTTP = INTERNET_SERVICE_HTTP;      // 3
const DWORD AFX_INET_SERVICE_UNK = 0x1000;
const DWORD AFX_INET_SERVICE_FILE = AFX_INET_SERVICE_UNK + 1;
const DWORD AFX_INET_SERVICE_AFS = AFX_INET_SERVICE_UNK + 2;
const DWORD AFX_INET_SERVICE_MAILTO = AFX_INET_SERVICE_UNK + 3;
const DWORD AFX_INET_SERVICE_MID = AFX_INET_SERVICE_UNK + 4;
const DWORD AFX_INET_SERVICE_CID = AFX_INET_SERVICE_UNK + 5;
const DWORD AFX_INET_SERVICE_NEWS = AFX_INET_SERVICE_UNK + 6;
const DWORD AFX_INET_SERVICE_NNTP = AFX_INET_SERVICE_UNK + 7;
const DWORD AFX_INET_SERVICE_PROSPERO = AFX_INET_SERVICE_UNK + 8;
const DWORD AFX_INET_SERVICE_TELNET = AFX_INET_SERVICE_UNK + 9;
const DWORD AFX_INET_SERVICE_WAIS = AFX_INET_SERVICE_UNK + 10;
const DWORD AFX_INET_SERVICE_HTTPS = AFX_INET_SERVICE_UNK + 11;

// TRUE when the text is a URL the system can split. Then dwServiceType is one of the AFX_INET_SERVICE_*
// values (AFX_INET_SERVICE_UNK for a scheme it does not know), strServer the host name, strObject the path
// with any query and fragment ("/" when the URL has no path) and nPort the URL's port or the scheme's
// default. On failure dwServiceType is AFX_INET_SERVICE_UNK and the outputs hold what could be found (the
// server when a "scheme://host" start was recognised, empty otherwise). Any thread.
BOOL AfxParseURL(const char* pstrURL, DWORD& dwServiceType, CString& strServer, CString& strObject,
                 INTERNET_PORT& nPort);

// The same, also giving the user name and password of a "user:password@host" URL.
BOOL AfxParseURLEx(const char* pstrURL, DWORD& dwServiceType, CString& strServer, CString& strObject,
                   INTERNET_PORT& nPort, CString& strUsername, CString& strPassword);
