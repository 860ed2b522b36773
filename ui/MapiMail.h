// Handing a message to the system's mail client through Simple MAPI, loaded at run time: the client shows
// the message for the user to edit and send. Nothing happens without "MAPI32.DLL" or its "MAPISendMail".
#pragma once

#include <windows.h>

#include "classlib/String.h"

// The address the system information report is sent to: the value "SupportAddress" of the program's
// settings key, or the built-in address when it is not set.
CString GetSupportAddress();

// One message with a subject, a note and one recipient (name and address alike), no attachments, shown
// by the mail client (logon and dialog asked for). FALSE when the mail system is missing; the client's
// own answer is not looked at.
BOOL SendMailThroughMapi(HWND hOwner, const char* pszSubject, const char* pszNote, const char* pszAddress);
