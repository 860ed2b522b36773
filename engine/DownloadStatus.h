// The status codes every download carries: the row of the status table in bits 0-15, the class in bits
// 16-19, flags above. Platform-free, so that records outside the download engine (the view filters) use
// the same codes.
#pragma once

#include "classlib/Types.h"

enum EDownloadStatus : DWORD
{
    StatusNone = 0x30000,
    StatusWaiting = 0x330001,
    StatusRedirecting = 0x20002,
    StatusLookingForSite = 0x120003,
    StatusSiteNotFound = 0x1110004,
    StatusFinished = 0x1030005,
    StatusPaused = 0x1030006,
    StatusDownloading = 0x320007,
    StatusConnecting = 0x320008,
    StatusFileNotFound = 0x1110009,
    StatusUnauthorized = 0x101000A,
    StatusTimeout = 0x151000B,
    StatusCouldNotCreateFile = 0x101000C,
    StatusWaitForUser = 0xA1000D,
    StatusForbidden = 0x101000E,
    StatusServerError = 0x141000F,
    StatusCantConnect = 0x1510010,
    StatusAborted = 0x1410011,
    StatusNotAvailable = 0x1010012,
    StatusFileTooBig = 0x1010013,
    StatusDeleted = 0x30014,
    StatusMoving = 0x830015,
    StatusTargetExists = 0x1830016,
    StatusRelocationFailed = 0x1410017,
    StatusTemporarilyUnavailable = 0x910018,
    StatusDuplicate = 0x1010019,
    StatusFailed = 0x101001A,
    StatusScheduled = 0x103001B,
};

const int StatusRowCount = 28;

// Class (bits 16-19) and flag bits of a status code.
const DWORD StatusClassMask = 0xF0000;
const DWORD StatusClassError = 0x10000;
const DWORD StatusClassWorking = 0x20000;
const DWORD StatusClassIdle = 0x30000;
const DWORD StatusFlagNeedsNetwork = 0x100000;
const DWORD StatusFlagCanPause = 0x200000;
const DWORD StatusFlagTransient = 0x400000;
const DWORD StatusFlagBlocked = 0x800000;
const DWORD StatusFlagPersistent = 0x1000000;

inline int GetStatusRow(DWORD code) { return (int)(code & 0xFFFF); }
inline bool IsErrorStatus(DWORD code) { return (code & StatusClassMask) == StatusClassError; }
