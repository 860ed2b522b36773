// Files for the relocator's tests: patterned content, read-back, scratch folders on two drives.
#pragma once

#include <windows.h>

#include <cstdlib>
#include <string>
#include <vector>

namespace relocator_test {

// Bytes that differ from block to block, so a block copied twice or skipped shows.
inline std::vector<char> Pattern(DWORD size, unsigned seed)
{
    std::vector<char> data(size);
    unsigned x = seed * 2654435761u + 1;
    for (DWORD i = 0; i < size; ++i) {
        x = x * 1103515245u + 12345u;
        data[i] = (char)(x >> 16);
    }
    return data;
}

inline bool WriteWholeFile(const std::string& path, const std::vector<char>& data)
{
    HANDLE h = ::CreateFileA(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (h == INVALID_HANDLE_VALUE)
        return false;
    DWORD written = 0;
    bool ok = data.empty() || (::WriteFile(h, data.data(), (DWORD)data.size(), &written, nullptr) &&
                               written == data.size());
    return ::CloseHandle(h) && ok;
}

inline bool ReadWholeFile(const std::string& path, std::vector<char>& data)
{
    HANDLE h = ::CreateFileA(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr);
    if (h == INVALID_HANDLE_VALUE)
        return false;
    DWORD size = ::GetFileSize(h, nullptr);
    data.resize(size);
    DWORD got = 0;
    bool ok = size == 0 || (::ReadFile(h, data.data(), size, &got, nullptr) && got == size);
    ::CloseHandle(h);
    return ok;
}

inline bool PathExists(const std::string& path)
{
    return ::GetFileAttributesA(path.c_str()) != INVALID_FILE_ATTRIBUTES;
}

// A fresh folder under the test's scratch folder (on drive Z: under Wine).
inline std::string ScratchFolder(const std::string& name)
{
    const char* work = std::getenv("TW_TEST_WORK_WIN");
    std::string base = work && *work ? work : ".";
    std::string path = base + "\\" + name;
    ::CreateDirectoryA(path.c_str(), nullptr);
    return path;
}

// A fresh folder under the system's temporary folder (inside the prefix's C: drive under Wine).
inline std::string TempFolder(const std::string& name)
{
    char buf[MAX_PATH + 1] = {};
    ::GetTempPathA(MAX_PATH, buf);
    std::string path = std::string(buf) + "twreloc-" + std::to_string(::GetCurrentProcessId()) + "-" + name;
    ::CreateDirectoryA(path.c_str(), nullptr);
    return path;
}

inline void RemoveFile(const std::string& path)
{
    ::SetFileAttributesA(path.c_str(), FILE_ATTRIBUTE_NORMAL);
    ::DeleteFileA(path.c_str());
}

}  // namespace relocator_test
