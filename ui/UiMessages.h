// Private window messages that the main frame handles (besides MsgServicesStopped of the service registry).
#pragma once

#include <windows.h>

// Posted by the downloader when no download is left running.
const UINT MsgAllDownloadsFinished = 0x80DE;
// Runs the Auto Turn Off countdown; wParam holds the turn-off flags. Also posted by scheduler steps.
const UINT MsgAutoTurnOff = 0x80DF;
// Sets the main window's title to the program's name.
const UINT MsgUpdateTitle = 0x80E0;
