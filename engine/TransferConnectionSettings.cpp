/*
 * Puts test overrides ahead of the stored settings and wraps proxy, Base64, address and URL
 * helpers in the forms the transfer code calls.
 */
#include "engine/TransferConnectionSettings.h"

#include "core/Base64.h"
#include "core/ProxyInfo.h"
#include "core/Settings.h"
#include "core/TrafficMode.h"
#include "core/UrlText.h"
#include "core/UrlUtils.h"

namespace
{
// Zero means no override, so a test cannot force a value of 0 through these.
volatile DWORD g_testQuota = 0;
volatile DWORD g_testConnect = 0;
volatile DWORD g_testTransfer = 0;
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
    return GetTransferQuota();
}

void GetNetTimeouts(DWORD& connectSeconds, DWORD& transferSeconds)
{
    CTimeoutParams params = GetTimeoutParams();
    connectSeconds = g_testConnect ? g_testConnect : params.dwConnect;
    // Each override stands alone: 5 for connect and 0 for transfer gives a connect limit of 5 with
    // the stored transfer limit.
    transferSeconds = g_testTransfer ? g_testTransfer : params.dwTransfer;
}

BOOL GetNetHttpProxy(CString& host, int& port)
{
    CHTTPProxyInfo proxy = GetHTTP_ProxyInfo();
    // On FALSE, host and port keep the values the caller put in.
    if (!proxy.IsValid())
        return FALSE;
    host = proxy.m_csAddr;
    port = proxy.m_iPort;
    return TRUE;
}

CString EncodeBasicCredentials(const CString& user, const CString& password)
{
    CString plain = user + ":" + password;
    int size = GetBase64EncodedLength(plain.GetLength());
    CString out;
    char* buffer = out.GetBuffer(size);
    int written = 0;
    // A failed encode sets the length to 0, so the result is empty and not a partly filled buffer.
    if (!Base64Encode((const BYTE*)plain.GetString(), plain.GetLength(), buffer, size + 1, &written))
        written = 0;
    out.ReleaseBuffer(written);
    return out;
}

CString FormatNetAddress(const sockaddr_in& address, BOOL withPort)
{
    return FormatSockAddr(&address, withPort);
}

BOOL IsNetWebPageUrl(const char* url)
{
    return IsWebPageUrl(url) ? TRUE : FALSE;
}
