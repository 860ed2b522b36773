// Download events and the sink that receives them (IDownloader::Advise).
//
// Events are delivered synchronously on the thread that sends them (the downloader's thread for download
// events, the socket engine's thread for traffic, the user interface thread for settings), while the
// downloader's listener lock is held. A sink that touches windows queues the event and handles it on its own
// thread; it must not call Advise or Unadvise from inside OnEvent on a thread that waits for the sender.
#pragma once

#include "core/LogTypes.h"

#include <winsock2.h>
#include <windows.h>
#include <unknwn.h>

enum EDownloadEvent
{
    EventTraffic = 5,                    // arg1 bytes received
    EventLog = 6,                        // arg1 LPCSTR text, arg2 log entry type 0-22
    EventProxyChanged = 7,
    EventListReordered = 8,              // arg1 the reorder request (CReorderRequest*)
    EventConnected = 9,                  // the dial-up engine made a connection
    EventSettingsChanged = 11,           // arg1 0 dial-up, 1 view filters, 2 categories, 4 search engines
    EventItemAdded = 0x80000,            // arg1 IDownloadItem*
    EventItemRemoved = 0x80001,          // arg1 IDownloadItem*
    EventStatusChanged = 0x80002,        // arg1 IDownloadItem*, arg2 new status
    EventSuperStatusChanged = 0x80003,   // arg1 IDownloadItem*, arg2 new super status
    EventRelocationProgress = 0x80004,   // arg1 IDownloadItem*, arg2 0
    EventPriorityChanged = 0x8000A,      // arg1 IDownloadItem*, arg2 0
};

// {14E72664-A302-4EB2-96F3-420F25FBEA54}
inline const IID IID_IDownloadEvents =
    {0x14E72664, 0xA302, 0x4EB2, {0x96, 0xF3, 0x42, 0x0F, 0x25, 0xFB, 0xEA, 0x54}};

struct IDownloadEvents : public IUnknown
{
    // Each argument is a number or a pointer by event; pointers are valid only during the call.
    virtual void OnEvent(int event, DWORD_PTR arg1, DWORD_PTR arg2) = 0;
};
