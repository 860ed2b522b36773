// The URL text carried by data dropped on the Basket, read from the bytes of the two formats it takes.
// Platform-free; any thread. Every function reads no further than the size it is given and never returns
// a CR, LF or NUL: a dropped text is outside input and a line end in a URL would split a protocol line.
#pragma once

#include <cstddef>

#include "classlib/String.h"

// An Internet shortcut file is read only when it is shorter than this many bytes.
const size_t kBasketShortcutMaxSize = 1000;

// "UniformResourceLocator": the text up to the first NUL, CR or LF or the end of the data.
CString GetDroppedUrlText(const char* pData, size_t nSize);

// "FileContents": when the data (shorter than kBasketShortcutMaxSize) begins with "[InternetShortcut]" and
// the line after the first LF begins with "URL=" (both in any case), the rest of that line up to CR, LF,
// NUL or the end of the data. Empty otherwise.
CString GetInternetShortcutUrl(const char* pData, size_t nSize);
