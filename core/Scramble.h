// The program's reversible text transform for stored login passwords (registry and list file). It is an
// obfuscation, not encryption: it keeps a password from being readable at a glance in a file or a registry
// dump. Passwords that need real protection go through ProtectedStore.h instead.
//
// The scrambled form is printable ASCII: a '~', upper-case hexadecimal pairs and a two-digit check. It holds
// none of the characters that the property-tree format or the registry treat specially. Platform-free; any
// thread.
#pragma once

#include "classlib/String.h"
#include "classlib/Types.h"

// Turns pszText into its scrambled form. Form 1 is the only form; other values are treated as 1. A null
// text gives the scrambled form of an empty text.
void ScrambleString(const char* pszText, CString* pOut, int nForm = 1);

// Turns a scrambled text back. FALSE, *pOut unchanged, when the text is null or not in scrambled form.
BOOL UnscrambleString(const char* pszText, CString* pOut);
