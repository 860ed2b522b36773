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
