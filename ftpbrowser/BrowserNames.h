// Name and URL helpers of the item model. Platform-free; any thread.
#pragma once

#include "classlib/String.h"

// A listed name made safe as one element of a URL's path: every byte outside letters, digits and
// "-._~!$&'()*+,=:@" becomes %XX (so "%", "/", "#", "?", ";", blanks and control bytes cannot change what
// the URL means, and %XX-decoding gives the name back).
CString EncodeUrlName(const char* pszName);
// The part after the last "/" or "\" (the whole text when it has neither).
CString GetLastPathPart(const char* pszPath);
// The text with a "/" (or the separator given) added when it does not end with one.
CString WithTrailingSeparator(const CString& csText, char chSeparator = '/');
// A new name for a file or folder of the browser: not empty and none of \ / : * ? " < > |. Line breaks and
// other control bytes are refused as well (they would end the FTP command that carries the name).
bool IsValidBrowserName(const char* pszName);
