// Passwords kept in the current user's protected storage (the platform's data protection for the logged-on
// user): the stored value is an opaque REG_BINARY block that only this user on this machine can turn back.
// Any thread.
#pragma once

#include <windows.h>

#include <vector>

#include "classlib/String.h"

class CRegistryKey;

// Protects a text; FALSE when the platform refuses (nothing is produced then).
BOOL ProtectText(const char* pszText, std::vector<BYTE>* pBlob);
// Turns a protected block back into its text; FALSE for a block that this user cannot open.
BOOL UnprotectText(const BYTE* pData, size_t nSize, CString* pOut);

// Writes the text protected under the value name. An empty text is stored as an empty REG_SZ. When the
// stored block already holds the same text it is left as it is, so saving twice changes nothing. When the
// text cannot be protected nothing is written (never the text in clear) and the result is FALSE.
BOOL WriteProtectedString(const CRegistryKey& key, const char* pszName, const char* pszText);

// Reads a protected value; a REG_SZ value (as earlier versions wrote it, in clear) is read as it is and is
// replaced by the protected form on the next write. FALSE, *pOut unchanged, when the value is missing, of
// another type, or cannot be turned back.
BOOL ReadProtectedString(const CRegistryKey& key, const char* pszName, CString* pOut);
