// The File categories page in the real program, as a user meets it: the options dialog opened by the
// Options command, the page chosen in its list by the keyboard, a category added with the Category
// Properties dialog and OK pressed; the category is in the registry, and a download of its extension handed
// to the program afterwards lands in the category's folder.
#include <windows.h>
#include <commctrl.h>

#include <gtest/gtest.h>

#include <string>

#include "ui/ProgramProcess.h"
#include "ui/RemoteControls.h"

using namespace tw_test;

namespace {

// Drives the installed program from outside, through window messages, the registry and files. The
// helpers find the shown page, send keys, write a test file and measure a file. Because the
// program runs in its own process, steps that it finishes later are followed by a wait for a
// visible result before the next step relies on them. The category must be saved by OK before its
// download is handed over, since the test is about the next download.
const DWORD kLimitMs = 60000;
const char kRoot[] = "Software\\Orvane\\Tarnwick";
// Ids of the program's command and controls, written as numbers because this test includes no
// resource header.
const int kOptionsCommand = 32771;
const int kPageListId = 1015;
const int kAddButtonId = 1020;
const int kCategoryListId = 1019;

// The visible child dialog (the page shown) of the options dialog.
HWND ShownPage(HWND hOptions)
{
    // Walks the direct children only. The result is null while no page is visible, so callers can
    // poll it.
    for (HWND h = ::GetWindow(hOptions, GW_CHILD); h; h = ::GetWindow(h, GW_HWNDNEXT))
        if (WindowClass(h) == "#32770" && ::IsWindowVisible(h))
            return h;
    return nullptr;
}

// Posts the key straight to the window, so it needs no keyboard focus and does not wait for the
// program. 0xC0000000 sets the two top bits that mark a key being released.
void PressKey(HWND h, WPARAM key)
{
    ::PostMessageA(h, WM_KEYDOWN, key, 0);
    ::PostMessageA(h, WM_KEYUP, key, 0xC0000000);
}

bool WriteFileBytes(const std::string& path, size_t size)
{
    HANDLE h = ::CreateFileA(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
    if (h == INVALID_HANDLE_VALUE)
        return false;
    std::string data(size, '\0');
    // Repeats the alphabet: byte 25 is 'z' and byte 26 is 'a' again.
    for (size_t i = 0; i < size; ++i)
        data[i] = static_cast<char>('a' + i % 26);
    DWORD done = 0;
    // A short write counts as a failure, even when WriteFile itself succeeds.
    bool ok = ::WriteFile(h, data.data(), static_cast<DWORD>(size), &done, nullptr) && done == size;
    ::CloseHandle(h);
    return ok;
}

// Gives -1 for a file that does not exist, which no real size equals, so a wait can compare sizes
// before the file is there.
LONGLONG FileSize(const std::string& path)
{
    WIN32_FILE_ATTRIBUTE_DATA a = {};
    if (!::GetFileAttributesExA(path.c_str(), GetFileExInfoStandard, &a))
        return -1;
    return (static_cast<LONGLONG>(a.nFileSizeHigh) << 32) | a.nFileSizeLow;
}

TEST(ContentPagesProgramTest, ACategoryAddedInTheOptionsDialogReceivesTheNextDownloadOfItsExtension)
{
    const std::string exe = InstallProgram(TW_PROGRAM_BUILD_DIR);
    const std::string work = Env("TW_TEST_WORK_WIN");
    const std::string downloads = work + "\\Downloads";
    const std::string folder = work + "\\Zeta files";
    ::CreateDirectoryA(downloads.c_str(), nullptr);
    ::CreateDirectoryA(folder.c_str(), nullptr);
    // Under Wine these two values name the virtual desktop and set its size. They are written
    // before the program opens its windows.
    SetString("Software\\Wine\\Explorer", "Desktop", "Default");
    SetString("Software\\Wine\\Explorer\\Desktops", "Default", "1280x1000");
    ASSERT_EQ(0, RunProcess(exe, "/RegServer", 30000));
    SetString(kRoot, "csDefDownloadFolder", downloads);

    ProgramProcess program;
    ASSERT_TRUE(StartProcess(program, exe, ""));
    const DWORD pid = program.pi.dwProcessId;
    HWND hFrame = WaitForMainFrame(pid, kLimitMs);
    ASSERT_NE(nullptr, hFrame);

    // Options command, then four steps down the page list to "File categories".
    ::PostMessageA(hFrame, WM_COMMAND, kOptionsCommand, 0);
    HWND hOptions = nullptr;
    ASSERT_TRUE(WaitUntil([&] { return (hOptions = FindProgramDialog(pid, "Options")) != nullptr; }, kLimitMs));
    HWND hPages = ::GetDlgItem(hOptions, kPageListId);
    ASSERT_NE(nullptr, hPages);
    for (int i = 0; i < 4; ++i)
        PressKey(hPages, VK_DOWN);
    HWND hPage = nullptr;
    // The keys were posted, so the page changes some time later. Looking for the category list
    // inside the shown page tells the wanted page from those passed on the way.
    ASSERT_TRUE(WaitUntil([&] {
        hPage = ShownPage(hOptions);
        return hPage && ::GetDlgItem(hPage, kCategoryListId) != nullptr;
    }, kLimitMs));
    HWND hCategories = ::GetDlgItem(hPage, kCategoryListId);
    // The list may already hold categories, so the new one is recognised by the count growing by
    // one from here.
    const LRESULT before = SendBounded(hCategories, LVM_GETITEMCOUNT, 0, 0);
    SaveScreenshot(TW_UI_SHOT_DIR, "options-dialog-in-program", hOptions);

    ::PostMessageA(::GetDlgItem(hPage, kAddButtonId), BM_CLICK, 0, 0);
    HWND hCategory = nullptr;
    ASSERT_TRUE(WaitUntil([&] { return (hCategory = FindProgramDialog(pid, "Category Properties")) != nullptr; },
                          kLimitMs));
    // The system copies the text of WM_SETTEXT into the other process, so pointers from this one
    // can be passed.
    SendBounded(::GetDlgItem(hCategory, 1027), WM_SETTEXT, 0, reinterpret_cast<LPARAM>("Zeta"));
    SendBounded(::GetDlgItem(hCategory, 1002), WM_SETTEXT, 0, reinterpret_cast<LPARAM>(folder.c_str()));
    SendBounded(::GetDlgItem(hCategory, 1004), WM_SETTEXT, 0, reinterpret_cast<LPARAM>("zzq"));
    SaveScreenshot(TW_UI_SHOT_DIR, "category-dialog-in-program", hCategory);
    ::PostMessageA(::GetDlgItem(hCategory, IDOK), BM_CLICK, 0, 0);
    ASSERT_TRUE(WaitUntil([&] { return SendBounded(hCategories, LVM_GETITEMCOUNT, 0, 0) == before + 1; },
                          kLimitMs));
    // The change enables Apply.
    EXPECT_TRUE(WaitUntil([&] { return ::IsWindowEnabled(::GetDlgItem(hOptions, 1017)) != FALSE; }, kLimitMs));

    ::PostMessageA(::GetDlgItem(hOptions, IDOK), BM_CLICK, 0, 0);
    // The registry is read only once the dialog is gone, when OK has been handled.
    ASSERT_TRUE(WaitUntil([&] { return !::IsWindow(hOptions); }, kLimitMs));
    EXPECT_EQ(folder, RegString(HKEY_CURRENT_USER, std::string(kRoot) + "\\Categories\\Zeta", "csFolder"));
    EXPECT_EQ("zzq", RegString(HKEY_CURRENT_USER, std::string(kRoot) + "\\Categories\\Zeta", "csExtList"));

    const size_t kSize = 300000;
    ASSERT_TRUE(WriteFileBytes(Env("TW_HTTP_ROOT_WIN") + "\\sample.zzq", kSize));
    const std::string url = "http://127.0.0.1:" + Env("TW_HTTP_PORT") + "/sample.zzq";
    ASSERT_EQ(0, RunProcess(WinPath(TW_CLIENT_EXE), "\"" + url + "\"", kLimitMs));
    // Waits for the full 300000 bytes, so a missing or partly written file does not pass.
    EXPECT_TRUE(WaitUntil([&] { return FileSize(folder + "\\sample.zzq") == static_cast<LONGLONG>(kSize); },
                          kLimitMs, 200));
    // The file must not be in the default download folder too, which shows that the category chose
    // the place.
    EXPECT_FALSE(::GetFileAttributesA((downloads + "\\sample.zzq").c_str()) != INVALID_FILE_ATTRIBUTES);
    ASSERT_TRUE(CloseProgram(hFrame, kLimitMs));
}

}  // namespace
