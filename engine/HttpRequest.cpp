/*
 * Composes the text of one HTTP/1.0 request from fields the caller fills in first. Format works
 * from the request line down, using helpers for the address, the escaped path and the range. Each
 * header line brings its own leading CR LF, so an optional one can be left out without a gap.
 */
#include "engine/HttpRequest.h"

#include "engine/DownloadParams.h"
#include "engine/TransferConnectionSettings.h"

namespace
{
bool StartsWithNoCase(const CString& text, const char* prefix)
{
    int n = (int)strlen(prefix);
    return text.GetLength() >= n && text.Left(n).CompareNoCase(prefix) == 0;
}
} // namespace

CHttpRequest::CHttpRequest()
    : m_iMethod(HttpProbe), m_wPort(0xFFFF), m_bUseProxy(FALSE), m_bUseLogin(FALSE), m_dwRangeStart(0),
      m_dwRangeEnd(0), m_iScheme(SchemeHttp)
{
}

BOOL CHttpRequest::HasRange() const
{
    return m_dwRangeEnd != 0 && m_dwRangeEnd != 0xFFFFFFFF ? TRUE : FALSE;
}

// Start 500 with end 999 gives "bytes=500-999", and with end 0xFFFFFFFF "bytes=500-". Start 0 with
// an open end gives empty text, which asks for everything.
CString CHttpRequest::FormatRange() const
{
    CString text;
    if (HasRange())
        text.Format("\r\nRange: bytes=%u-%u", (unsigned)m_dwRangeStart, (unsigned)m_dwRangeEnd);
    else if (m_dwRangeStart != 0)
        text.Format("\r\nRange: bytes=%u-", (unsigned)m_dwRangeStart);
    return text;
}

CString CHttpRequest::HostText() const
{
    // Ports 0 and 0xFFFF count as unset. An http host on 8080 gets ":8080", on 80 nothing.
    WORD defaultPort = m_iScheme == SchemeHttp ? 80 : 21;
    CString host = m_csHost;
    if (m_wPort != 0xFFFF && m_wPort != 0 && m_wPort != defaultPort)
        host.AppendFormat(":%u", (unsigned)m_wPort);
    return host;
}

CString CHttpRequest::ObjectText() const
{
    // Bytes that would end or split the request line are sent escaped; so is the decoded path of an ftp URL,
    // whose "%" signs are literal.
    bool ftp = m_iScheme != SchemeHttp;
    CString out;
    for (int i = 0; i < m_csObject.GetLength(); i++)
    {
        // Unsigned, so that byte 0xE9 compares as above 0x7F and prints as "%E9" rather than
        // sign-extended.
        unsigned char ch = (unsigned char)m_csObject[i];
        if (ch <= 0x20 || ch >= 0x7F || (ftp && ch == '%'))
            out.AppendFormat("%%%02X", ch);
        else
            out += (char)ch;
    }
    if (out.IsEmpty())
        out = "/";
    return out;
}

CString CHttpRequest::Format(BOOL hideCredentials) const
{
    CString text;
    if (m_bUseProxy)
    {
        const char* scheme = m_iScheme == SchemeHttp ? "http" : "ftp";
        // Only a proxied probe uses HEAD; a direct one sends GET, so its reply can carry a body.
        const char* verb = m_iMethod == HttpProbe ? "HEAD" : "GET";
        text.Format("%s %s://%s%s HTTP/1.0", verb, scheme, HostText().GetString(), ObjectText().GetString());
    }
    else
    {
        text.Format("GET %s HTTP/1.0", ObjectText().GetString());
    }
    text += "\r\nUser-Agent: Mozilla/4.0 (compatible; MSIE 5.0; Windows98)";
    text += "\r\nAccept: */*";
    if (m_bUseLogin)
    {
        if (hideCredentials)
            text += "\r\nAuthorization: Basic";
        else
            text.AppendFormat("\r\nAuthorization: Basic %s", EncodeBasicCredentials(m_csUser, m_csPassword).GetString());
    }
    if (!m_csReferer.IsEmpty())
    {
        if (StartsWithNoCase(m_csReferer, "http://"))
            text.AppendFormat("\r\nReferer: %s", m_csReferer.GetString());
        else
            text.AppendFormat("\r\nReferer: http://%s", m_csReferer.GetString());
    }
    text.AppendFormat("\r\nHost: %s", HostText().GetString());
    // A whole-file request may have its range fields set, yet sends no Range line.
    if (m_iMethod == HttpRange)
        text += FormatRange();
    text += "\r\n\r\n";
    return text;
}
