// The bytes of the fault server's data files (server-fault.py): byte i of every file is FaultPatternByte(i).
#pragma once

#include <cstddef>
#include <string>

inline char FaultPatternByte(size_t i) { return static_cast<char>((i * 7 + i / 251) % 251); }

// The bytes the fault server serves from offset start on.
inline std::string FaultPatternBytes(size_t start, size_t length)
{
    std::string out(length, '\0');
    for (size_t i = 0; i < length; i++)
        out[i] = FaultPatternByte(start + i);
    return out;
}
