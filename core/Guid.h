// GUID comparison for the program's own interfaces and service identifiers: 16 raw bytes.
#pragma once

#include <windows.h>
#include <unknwn.h>

#include <cstring>

inline bool IsSameGuid(const GUID& a, const GUID& b)
{
    return std::memcmp(&a, &b, sizeof(GUID)) == 0;
}
