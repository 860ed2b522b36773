// Text tests and transforms on URLs and host names that need no URL parser. Platform-free; any thread.
#pragma once

#include "classlib/String.h"

// 0-9 for '0'-'9', 10-15 for 'a'-'f' in either case, -1 otherwise.
int HexDigitValue(char c);
// Replaces, left to right, every "%" followed by two hexadecimal digits by the byte they give; everything
// else (a "%" without two digits after it included) stays. Decoded characters are not examined again.
void UrlDecode(CString& str);
// The text holds CR, LF or NUL: a decoded part of a URL with one would end a protocol line early and
// start another.
bool HasLineEndOrNul(const CString& text);
// Every byte outside letters, digits and the kept characters as %XX (so UrlDecode gives the text back).
CString UrlEncode(const char* pszText, const char* pszKept);
// The login part of "scheme://user[:password]@host/...": *piStart gets the index just after "://", and the
// answer is the index of the last "@" before the first "/" after it (a password may hold "@"); -1, with
// *piStart unchanged, when the text is null, has no "://" or no "@" before that "/".
int FindUrlLogin(const char* pszUrl, int* piStart);
// The text without the ":password" of its login part ("http://joe:pw@host/x" gives "http://joe@host/x"); what
// every URL that is stored, logged, exported or shown goes through. Unchanged when it has no password.
CString StripUrlPassword(const char* pszUrl);
// The text up to and including the n-th "/" counted from its end (the first character is not looked at);
// unchanged when fewer are found, n is 0 or the text is shorter than 2 characters.
CString StripUrlComponents(const char* pszText, int n);
// The text begins with the prefix, ignoring case. FALSE for a null prefix or text, or a shorter text.
bool StartsWithNoCase(const char* pszText, const char* pszPrefix);
// TRUE when the link most likely leads to a web page rather than a file (scheme and host only; no
// short alphanumeric extension after the last dot; a page word at the end; or an embedded http/ftp
// address that is itself a page).
bool IsWebPageUrl(const char* pszUrl);
// The n-th dot-separated label of the host counted from the right (1 the top-level label). Empty when
// n is outside 1..number of labels or the host is null.
CString GetHostLabel(const char* pszHost, int n);
