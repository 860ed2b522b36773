// A scratch folder tree for the set-up tests, removed again when the object ends.
#pragma once

#include <windows.h>

#include <string>

#include "core/FolderUtils.h"
#include "support/EngineTestSupport.h"
#include "ui/ProgramProcess.h"

// Gives a test its own folder below the temp folder, with helpers that take names relative to it.
// The constructor makes the folder and the destructor deletes the whole tree, so open handles in
// it have to be closed first. Folder makes one level only, so parents come before children and
// before the files in them.
struct SetupTestTree
{
    std::string root;
    SetupTestTree()
    {
        char temp[MAX_PATH];
        ::GetTempPathA(sizeof temp, temp);
        // Process id and counter together keep trees of parallel runs and of one run apart.
        static int n = 0;
        root = std::string(temp) + "twsetup" + std::to_string(::GetCurrentProcessId()) + "_" + std::to_string(++n);
        ::CreateDirectoryA(root.c_str(), nullptr);
    }
    ~SetupTestTree() { DeleteFolderTree(root.c_str()); }
    std::string Path(const std::string& rel) const { return root + "\\" + rel; }
    void Folder(const std::string& rel) const { ::CreateDirectoryA(Path(rel).c_str(), nullptr); }
    // A file of the size whose bytes follow a pattern that differs per file.
    void File(const std::string& rel, size_t size) const
    {
        std::string data(size, '\0');
        // The name's length shifts the pattern: the 16 characters of src\Tarnwick.exe give 16, 23,
        // 30.
        for (size_t i = 0; i < size; ++i)
            data[i] = static_cast<char>((i * 7 + rel.size()) & 0xFF);
        Write(rel, data);
    }
    void Write(const std::string& rel, const std::string& data) const
    {
        HANDLE h = ::CreateFileA(Path(rel).c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
        DWORD put = 0;
        if (h != INVALID_HANDLE_VALUE) {
            ::WriteFile(h, data.data(), static_cast<DWORD>(data.size()), &put, nullptr);
            ::CloseHandle(h);
        }
    }
    std::string Read(const std::string& rel) const
    {
        // Keeps a missing file distinct from an empty one.
        return Exists(rel) ? tw_test::ReadFileText(Path(rel)) : "<missing>";
    }
    bool Exists(const std::string& rel) const { return ::GetFileAttributesA(Path(rel).c_str()) != INVALID_FILE_ATTRIBUTES; }
};
