// Log entry types: every producer of log entries (the download engine, the FTP browser) tags an entry with
// one of these numbers; the log list names the type in its "Note" column and colours the row by it.
// Platform-free.
#pragma once

enum ELogEntryType
{
    LogTypeNote = 0,                // " "
    LogTypeSent = 1,                // "Sent"
    LogTypeReceived = 2,            // "Received"
    LogTypeLookingForSite = 3,      // "Looking for site"
    LogTypeSiteFound = 4,           // "Site is found"
    LogTypeSiteNotFound = 5,        // "Site is not found"
    LogTypeConnecting = 6,          // "Connecting"
    LogTypeConnected = 7,           // "Connected"
    LogTypeConnectionClosed = 8,    // "Connection closed"
    LogTypeNewDownload = 9,         // "New download"
    LogTypeDownloadDeleted = 10,    // "Download deleted"
    LogTypeDownloadPaused = 11,     // "Download paused"
    LogTypeDownloadResumed = 12,    // "Download resumed"
    LogTypeDownloadCompleted = 13,  // "Download completed"
    LogTypeDialing = 14,            // "Dialing"
    LogTypeDialUpConnected = 15,    // "Dial-Up connection established"
    LogTypeDialUpDisconnected = 16, // "Dial-Up connection disconnected"
    LogTypeDialUpFailed = 17,       // "Dial-Up connection failed"
    LogTypeListLoaded = 18,         // "Download list loaded"
    LogTypeListSaved = 19,          // "Download list saved"
    LogTypeTimeout = 20,            // "Timeout"
    LogTypeCantConnect = 21,        // "Can't connect"
    LogTypeListening = 22,          // "Listening"
    LogTypeCount = 23
};
