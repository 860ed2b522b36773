/*
 * Builds a fresh snapshot of the passive, proxy and timeout settings on each call; nothing is kept
 * here between calls.
 */
#include "ftpbrowser/FTPSessionOptions.h"

#include "core/Settings.h"

CFTPSessionOptions GetFTPSessionOptions()
{
    CFTPSessionOptions o;
    CFTPProxyInfo proxy = GetFTP_ProxyInfo();
    CTimeoutParams timeouts = GetTimeoutParams();
    o.bPassive = proxy.m_bPasv;
    o.bProxyServer = proxy.m_eMode == FTPProxyServer;
    o.dwConnectTimeout = timeouts.dwConnect;
    o.dwTransferTimeout = timeouts.dwTransfer;
    return o;
}
