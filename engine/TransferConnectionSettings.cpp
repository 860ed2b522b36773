#include "engine/TransferConnectionSettings.h"

#include <cctype>

namespace
{
volatile DWORD g_testQuota = 0;
volatile DWORD g_testConnect = 0;
volatile DWORD g_testTransfer = 0;

const DWORD kDefaultQuota = 10485760;
const DWORD kDefaultConnect = 20;
const DWORD kDefaultTransfer = 10;

bool EndsWithNoCase(const CString& text, const char* suffix)
{
    int n = (int)strlen(suffix);
    if (text.GetLength() <= n)
        return false;
    return text.Right(n).CompareNoCase(suffix) == 0;
}
} // namespace

void SetNetSettingsForTest(DWORD quota, DWORD connectSeconds, DWORD transferSeconds)
{
    g_testQuota = quota;
    g_testConnect = connectSeconds;
    g_testTransfer = transferSeconds;
}

DWORD GetNetTransferQuota()
{
    if (g_testQuota)
        return g_testQuota;
    return kDefaultQuota;
}

void GetNetTimeouts(DWORD& connectSeconds, DWORD& transferSeconds)
{
    connectSeconds = g_testConnect ? g_testConnect : kDefaultConnect;
    transferSeconds = g_testTransfer ? g_testTransfer : kDefaultTransfer;
}

BOOL GetNetHttpProxy(CString& host, int& port)
{
    return FALSE;
}

CString EncodeBasicCredentials(const CString& user, const CString& password)
{
    static const char kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    CString plain = user + ":" + password;
    CString out;
    const unsigned char* p = (const unsigned char*)plain.GetString();
    int n = plain.GetLength();
    for (int i = 0; i < n; i += 3)
    {
        unsigned v = (unsigned)p[i] << 16;
        if (i + 1 < n)
            v |= (unsigned)p[i + 1] << 8;
        if (i + 2 < n)
            v |= p[i + 2];
        out += kAlphabet[(v >> 18) & 63];
        out += kAlphabet[(v >> 12) & 63];
        out += i + 1 < n ? kAlphabet[(v >> 6) & 63] : '=';
        out += i + 2 < n ? kAlphabet[v & 63] : '=';
    }
    return out;
}

CString FormatNetAddress(const sockaddr_in& address, BOOL withPort)
{
    const BYTE* b = (const BYTE*)&address.sin_addr.s_addr;
    CString text;
    text.Format("%d.%d.%d.%d", b[0], b[1], b[2], b[3]);
    if (withPort)
        text.AppendFormat(":%d", (int)ntohs(address.sin_port));
    return text;
}

BOOL IsNetWebPageUrl(const char* url)
{
    if (!url)
        return FALSE;
    CString text = url;
    // An address embedded in a redirecting link is judged instead; a loop, so that nesting costs nothing.
    for (int depth = 0; depth < 64; depth++)
    {
        int slashes = 0;
        for (int i = 0; i < text.GetLength(); i++)
            if (text[i] == '/' || text[i] == '\\')
                slashes++;
        if (slashes == 2)
            return TRUE;
        int dot = text.ReverseFind('.');
        if (dot < 0 || text.GetLength() - dot > 7)
            return TRUE;
        for (int i = dot + 1; i < text.GetLength(); i++)
            if (!isalnum((unsigned char)text[i]))
                return TRUE;
        static const char* kPageWords[] = {"htm", "html", "shtml", "dhtml", "cgi", "php", "asp", "aspx", "jsp",
                                           "pl", "do"};
        for (const char* word : kPageWords)
            if (EndsWithNoCase(text, word))
                return TRUE;
        CString lower = text;
        lower.MakeLower();
        int at = lower.Find("http://", 1);
        if (at < 0)
            at = lower.Find("ftp://", 1);
        if (at < 0)
            return FALSE;
        text = text.Mid(at);
    }
    return FALSE;
}
