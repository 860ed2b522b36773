// CHttpRequest: the text of one HTTP/1.0 request of a download connection. Built on the downloader thread
// for each request; a plain record.
#pragma once

#include "classlib/String.h"
#include "classlib/Types.h"

enum EHttpMethod
{
    HttpProbe = 1,       // no range: the first connection of a download, to learn the size
    HttpRange = 2,       // GET with a range
    HttpWholeFile = 3,   // GET of the whole file without a Range header
};

class CHttpRequest
{
public:
    CHttpRequest();

    // The request text, lines separated by CR LF, ending with a blank line. With hideCredentials the
    // Authorization line carries no credentials (the form that goes to the log).
    CString Format(BOOL hideCredentials = FALSE) const;
    // The range end is neither 0 nor 0xFFFFFFFF.
    BOOL HasRange() const;
    // "\r\nRange: bytes=%u-%u" (offsets unsigned); "bytes=%u-" for an open end after a non-zero start.
    CString FormatRange() const;

    int m_iMethod;
    CString m_csHost;
    WORD m_wPort;            // kept in the Host line and the proxy URL when not the scheme's default
    CString m_csObject;
    CString m_csReferer;
    BOOL m_bUseProxy;        // the HTTP proxy is valid and in use
    BOOL m_bUseLogin;
    CString m_csUser;
    CString m_csPassword;
    DWORD m_dwRangeStart;
    DWORD m_dwRangeEnd;
    int m_iScheme;           // 3 http, anything else ftp

private:
    CString HostText() const;
    CString ObjectText() const;
};
