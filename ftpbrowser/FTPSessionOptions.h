// The settings the FTP browser session reads at the moment it needs them (settings store, any thread).
#pragma once

#include <windows.h>

struct CFTPSessionOptions
{
    BOOL bPassive;             // the FTP proxy settings ask for passive data connections
    BOOL bProxyServer;         // FTP proxy mode "FTP proxy server": USER user@host
    DWORD dwConnectTimeout;    // seconds
    DWORD dwTransferTimeout;   // seconds
};

CFTPSessionOptions GetFTPSessionOptions();
