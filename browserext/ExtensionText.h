// Text rules of the browser extension: which navigations are offered for download and how the extension list
// (blank-separated words, compared without regard to case; "*" is an ordinary character) is read and edited.
// Platform-free; any thread.
#pragma once

#include "classlib/Collections.h"
#include "classlib/String.h"

// Empties out and appends every non-empty piece of text between separators, in order. Nothing at all (out
// untouched) for a null text or a zero separator.
void SplitString(const char* lpszText, char chSeparator, CStringArray& out);
// out becomes the non-empty elements joined by the separator; nothing (out untouched) for a zero separator.
void JoinStrings(const CStringArray& in, char chSeparator, CString& out);

// TRUE for a URL the extension looks at: at least 7 characters, holding a ".", and starting with "http://"
// or "ftp://" in any letter case (https and every other scheme are left to the browser).
BOOL IsInterceptableURL(const char* lpszURL);
// The text after the URL's last "." (wherever it stands), lower-cased; empty when there is none.
CString GetURLExtension(const char* lpszURL);
// TRUE when the extension equals one of the list's blank-separated words, ignoring case.
BOOL IsExtensionListed(const char* lpszList, const char* lpszExtension);
// The list without any word equal to the extension (ignoring case), the rest joined by single blanks.
CString RemoveListedExtension(const char* lpszList, const char* lpszExtension);
