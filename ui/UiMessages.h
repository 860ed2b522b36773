// Private window messages that the main frame handles besides those named by their senders
// (MsgServicesStopped of the service registry, MsgDownloadsDone of the downloader, MsgAutoTurnOff of the
// scheduler's steps).
#pragma once

#include <windows.h>

// Sets the main window's title to the program's name.
const UINT MsgUpdateTitle = 0x80E0;
