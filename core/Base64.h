// Base64 (RFC 4648 alphabet, "=" padding), on one line. Platform-free.
#pragma once

#include "classlib/Types.h"

// A buffer size always enough for the encoding of n bytes and its NUL: b + 2b/76 + 3, b = 4 * ((n + 2) / 3).
int GetBase64EncodedLength(int nBytes);

// Encodes nBytes of pData into pszOut followed by a NUL; *pnWritten (when not null) gets the number of
// characters before the NUL. FALSE, and nothing written beyond an empty text, when the arguments are
// invalid or the buffer cannot hold the encoding and its NUL.
BOOL Base64Encode(const BYTE* pData, int nBytes, char* pszOut, int nOutSize, int* pnWritten);
