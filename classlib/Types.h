// Basic Windows-style scalar types for code that must also build without windows.h
// (strings, collections and the pure parsers are compiled by the host compiler too).
#pragma once

#include <cstddef>
#include <cstdint>

#ifdef _WIN32
#include <windef.h>
#else
typedef int BOOL;
typedef uint32_t DWORD;
typedef unsigned int UINT;
typedef unsigned char BYTE;
typedef uint16_t WORD;
typedef int32_t LONG;
typedef uint32_t ULONG;
typedef intptr_t INT_PTR;
typedef uintptr_t UINT_PTR;
typedef intptr_t LONG_PTR;
typedef uintptr_t DWORD_PTR;
typedef const char* LPCSTR;
// An open registry key, only passed through by code that also builds on the host.
typedef struct HKEY__* HKEY;
#ifndef TRUE
#define TRUE 1
#endif
#ifndef FALSE
#define FALSE 0
#endif
#endif

typedef int64_t LONGLONG;
typedef uint64_t ULONGLONG;
