// The check of a file name the user types for a new file in a chosen folder. Platform-free; any thread.
#pragma once

// The nine characters no file name may hold, in the order the message about them lists them.
extern const char kFileNameBadChars[];

enum EFileNameCheck
{
    FileNameOk = 0,
    FileNameEmpty,     // nothing typed
    FileNameBadChar,   // one of kFileNameBadChars, or a control character
    FileNameReserved,  // only dots and blanks ("." and ".." among them), or a device name
};

// The name before its first dot, without trailing blanks, names a device (CON, PRN, AUX, NUL, CLOCK$,
// CONIN$, CONOUT$, COM0-COM9, LPT0-LPT9) whatever its case and extension: "nul.txt" opens the device.
bool IsDeviceFileName(const char* pszName);

// What the file system would make of the name as a file inside a folder. A null name counts as empty.
EFileNameCheck CheckNewFileName(const char* pszName);
