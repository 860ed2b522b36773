// The common way of getting the downloader's interface from the service registry.
#pragma once

#include <windows.h>

struct IDownloader;

// Looks up SID_Downloader and queries IDownloader into *ppDownloader (with a reference for the caller);
// TRUE when found. When it is not registered and bWait is set, tries again every 1 ms, for at most
// dwTimeoutMs and only while the registry is running; otherwise (and when the time is up) *ppDownloader
// is left unchanged and the result is FALSE. A null ppDownloader does nothing. Any thread; with bWait it
// blocks the caller up to the time-out.
BOOL QueryDownloader(IDownloader** ppDownloader, BOOL bWait, DWORD dwTimeoutMs = 10000);
