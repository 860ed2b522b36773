/*
 * Encodes bytes as Base64 text in a buffer the caller owns, refusing up front any output that
 * would not fit, so the loops need no bounds checks of their own.
 */
#include "core/Base64.h"

namespace {
const char kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
}

int GetBase64EncodedLength(int nBytes)
{
    int b = 4 * ((nBytes + 2) / 3);
    return b + (2 * b) / 76 + 3;
}

BOOL Base64Encode(const BYTE* pData, int nBytes, char* pszOut, int nOutSize, int* pnWritten)
{
    if (pnWritten != nullptr)
        *pnWritten = 0;
    if (pszOut == nullptr || nOutSize <= 0)
        return FALSE;
    pszOut[0] = '\0';
    if (nBytes < 0 || (pData == nullptr && nBytes > 0))
        return FALSE;
    // The 64-bit arithmetic keeps a byte count near INT_MAX from overflowing; 4 bytes give 4 * 2 +
    // 1 = 9 characters, NUL included.
    long long nNeeded = 4LL * ((nBytes + 2LL) / 3) + 1;
    if (nNeeded > nOutSize)
        return FALSE;

    int o = 0;
    int i = 0;
    for (; i + 2 < nBytes; i += 3)
    {
        DWORD v = ((DWORD)pData[i] << 16) | ((DWORD)pData[i + 1] << 8) | pData[i + 2];
        pszOut[o++] = kAlphabet[(v >> 18) & 63];
        pszOut[o++] = kAlphabet[(v >> 12) & 63];
        pszOut[o++] = kAlphabet[(v >> 6) & 63];
        pszOut[o++] = kAlphabet[v & 63];
    }
    if (i < nBytes)
    {
        // One or two bytes are left; missing ones count as zero bits, so the single byte 0x4D
        // gives "TQ==".
        DWORD v = (DWORD)pData[i] << 16;
        if (i + 1 < nBytes)
            v |= (DWORD)pData[i + 1] << 8;
        pszOut[o++] = kAlphabet[(v >> 18) & 63];
        pszOut[o++] = kAlphabet[(v >> 12) & 63];
        pszOut[o++] = i + 1 < nBytes ? kAlphabet[(v >> 6) & 63] : '=';
        pszOut[o++] = '=';
    }
    pszOut[o] = '\0';
    if (pnWritten != nullptr)
        *pnWritten = o;
    return TRUE;
}
