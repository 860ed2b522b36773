// Auto-dial: dialing on demand when a download needs the network.
#pragma once

#include <windows.h>

struct IDialUpEngine;
struct IDownloader;

// One tick of the main view's auto-dial timer (every second while auto-dial is on): when there is no
// connection of the entry, no request is held, the dialler is idle and some download needs the network
// (IDownloader::NeedsConnection), hands the dialler a new request with the auto-dial record's attempts and
// delay. TRUE when it asked for a dial. Null arguments do nothing. User-interface thread (any thread works).
BOOL AutoDialTick(IDialUpEngine* pDialer, IDownloader* pDownloader);
