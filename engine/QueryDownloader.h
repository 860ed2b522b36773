// The common way of getting the downloader's interface from the service registry.
//
//   BOOL QueryDownloader(IDownloader** ppDownloader, BOOL bWait, DWORD dwTimeoutMs = 10000);
//
// Looks up SID_Downloader and queries IDownloader into *ppDownloader (with a reference for the caller);
// TRUE when found. When it is not registered and bWait is set, tries again every 1 ms, for at most
// dwTimeoutMs and only while the registry is running; otherwise (and when the time is up) *ppDownloader
// is left unchanged and the result is FALSE. A null ppDownloader does nothing. Any thread; with bWait it
// blocks the caller up to the time-out.
//
// It is declared beside IDownloader (engine/IDownloader.h) and defined in QueryDownloader.cpp.
#pragma once

#include "engine/IDownloader.h"
