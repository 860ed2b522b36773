// The New Download dialog as a user meets it in the real program: File > New Download (command 1070 posted
// to the main window) opens it, a second time only brings it forward; a URL with a user name and password
// is typed into it one key at a time and Download pressed. The file arrives from nginx's protected folder
// byte-identical, and the password is found in no registry value of the program, not in its list file and
// not in the text of any of its windows.
#include <windows.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ui/ProgramProcess.h"
#include "ui/RemoteControls.h"

using namespace tw_test;

namespace {

const DWORD kLimitMs = 60000;
const char kRoot[] = "Software\\Orvane\\Tarnwick";
const char kPassword[] = "secret";   // the test server's password of "tester"
const UINT kNewDownloadCommand = 1070;
const int kUrlBox = 1030, kDownloadButton = 1088, kAdvancedButton = 1005, kLoginCheck = 1047, kUserEdit = 1046,
          kPasswordEdit = 9008;

// Every value name and value below the key, as raw bytes, one per line.
void CollectValues(HKEY hParent, const std::string& path, std::string& out)
{
    HKEY hKey = nullptr;
    if (::RegOpenKeyExA(hParent, path.c_str(), 0, KEY_READ, &hKey) != ERROR_SUCCESS)
        return;
    for (DWORD i = 0;; ++i) {
        char name[1024];
        DWORD nameSize = sizeof name, type = 0, size = 0;
        if (::RegEnumValueA(hKey, i, name, &nameSize, nullptr, &type, nullptr, &size) != ERROR_SUCCESS)
            break;
        std::vector<BYTE> data(size + 1);
        nameSize = sizeof name;
        ::RegEnumValueA(hKey, i, name, &nameSize, nullptr, &type, data.data(), &size);
        out += path + "\\" + name + "=" + std::string(reinterpret_cast<char*>(data.data()), size) + "\n";
    }
    for (DWORD i = 0;; ++i) {
        char sub[1024];
        DWORD subSize = sizeof sub;
        if (::RegEnumKeyExA(hKey, i, sub, &subSize, nullptr, nullptr, nullptr, nullptr) != ERROR_SUCCESS)
            break;
        CollectValues(hParent, path + "\\" + sub, out);
    }
    ::RegCloseKey(hKey);
}

std::string PatternFile(size_t size)
{
    std::string data(size, '\0');
    for (size_t i = 0; i < size; ++i)
        data[i] = static_cast<char>((i * 131 + (i >> 12)) & 0xFF);
    return data;
}

bool WriteFileBytes(const std::string& path, const std::string& data)
{
    HANDLE h = ::CreateFileA(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
    if (h == INVALID_HANDLE_VALUE)
        return false;
    DWORD written = 0;
    bool ok = ::WriteFile(h, data.data(), static_cast<DWORD>(data.size()), &written, nullptr) && written == data.size();
    ::CloseHandle(h);
    return ok;
}

struct TextSearch
{
    std::string needle;
    HWND skip;
    std::vector<std::string> hits;
};

BOOL CALLBACK SearchWindowText(HWND h, LPARAM lp)
{
    TextSearch* s = reinterpret_cast<TextSearch*>(lp);
    if (h == s->skip)
        return TRUE;
    std::string text = ControlText(h);
    if (text.find(s->needle) != std::string::npos)
        s->hits.push_back(WindowClass(h) + " " + std::to_string(::GetDlgCtrlID(h)) + ": " + text);
    return TRUE;
}

// The windows of the process (top-level ones and all their children) whose text holds the needle, but the
// one to skip.
std::vector<std::string> WindowsWithText(DWORD pid, const std::string& needle, HWND skip = nullptr)
{
    TextSearch search{needle, skip, {}};
    for (HWND top : TopLevelWindows(pid, "")) {
        SearchWindowText(top, reinterpret_cast<LPARAM>(&search));
        ::EnumChildWindows(top, SearchWindowText, reinterpret_cast<LPARAM>(&search));
    }
    return search.hits;
}

std::vector<HWND> NewDownloadDialogs(DWORD pid)
{
    std::vector<HWND> found;
    for (HWND h : TopLevelWindows(pid, "#32770"))
        if (::IsWindowVisible(h) && WindowText(h) == "New Download")
            found.push_back(h);
    return found;
}

}  // namespace

TEST(NewDownloadProgram, ALoginTypedInTheUrlFetchesTheFileAndThePasswordIsStoredAndShownNowhere)
{
    const std::string exe = InstallProgram(TW_PROGRAM_BUILD_DIR);
    const std::string app = exe.substr(0, exe.find_last_of('\\'));
    const std::string downloads = Env("TW_TEST_WORK_WIN") + "\\Downloads";
    ::CreateDirectoryA(downloads.c_str(), nullptr);
    // A Wine virtual desktop, so the dialog's screenshot shows it as on Windows.
    SetString("Software\\Wine\\Explorer", "Desktop", "Default");
    SetString("Software\\Wine\\Explorer\\Desktops", "Default", "1280x1000");
    SetString(kRoot, "csDefDownloadFolder", downloads);
    SetDWord(kRoot, "eTrafficMode", 0);
    SetDWord(kRoot, "bShowBasket", 0);
    SetDWord(std::string(kRoot) + "\\Integration", "bMonitorClipboard", 0);
    const std::string data = PatternFile(700000);
    ASSERT_TRUE(WriteFileBytes(Env("TW_HTTP_ROOT_WIN") + "\\auth\\typed-login.bin", data));

    ProgramProcess program;
    ASSERT_TRUE(StartProcess(program, exe, ""));
    HWND hFrame = WaitForMainFrame(program.pi.dwProcessId, kLimitMs);
    ASSERT_NE(nullptr, hFrame);

    ::PostMessageA(hFrame, WM_COMMAND, kNewDownloadCommand, 0);
    std::vector<HWND> dialogs;
    ASSERT_TRUE(WaitUntil([&] { return (dialogs = NewDownloadDialogs(program.pi.dwProcessId)).size() == 1; },
                          kLimitMs));
    HWND hDlg = dialogs[0];
    // The command again only brings the open dialog forward.
    ::PostMessageA(hFrame, WM_COMMAND, kNewDownloadCommand, 0);
    ::SendMessageTimeoutA(hFrame, WM_NULL, 0, 0, SMTO_ABORTIFHUNG, 5000, nullptr);
    EXPECT_EQ(1u, NewDownloadDialogs(program.pi.dwProcessId).size());

    const std::string host = "127.0.0.1:" + Env("TW_HTTP_PORT");
    const std::string typed = "http://tester:" + std::string(kPassword) + "@" + host + "/auth/typed-login.bin";
    const std::string shown = "http://tester@" + host + "/auth/typed-login.bin";
    HWND hUrl = ::GetDlgItem(hDlg, kUrlBox);
    HWND hEdit = ::GetWindow(hUrl, GW_CHILD);
    ASSERT_NE(nullptr, hEdit);
    for (char c : typed)
        ::PostMessageA(hEdit, WM_CHAR, static_cast<unsigned char>(c), 1);
    EXPECT_TRUE(WaitUntil([&] { return ControlText(hUrl) == shown; }, kLimitMs)) << ControlText(hUrl);
    // While the dialog is open only its password field holds the password.
    EXPECT_EQ(std::vector<std::string>(),
              WindowsWithText(program.pi.dwProcessId, kPassword, ::GetDlgItem(hDlg, kPasswordEdit)));
    SaveScreenshot(TW_UI_SHOT_DIR, "new-download-typed-login", hDlg);
    // The advanced part shows the login the URL gave.
    ::PostMessageA(::GetDlgItem(hDlg, kAdvancedButton), BM_CLICK, 0, 0);
    EXPECT_TRUE(WaitUntil([&] { return ::IsWindowVisible(::GetDlgItem(hDlg, kPasswordEdit)) != FALSE; }, kLimitMs));
    EXPECT_EQ("tester", ControlText(::GetDlgItem(hDlg, kUserEdit)));
    EXPECT_EQ(BST_CHECKED, ::SendMessageA(::GetDlgItem(hDlg, kLoginCheck), BM_GETCHECK, 0, 0));
    SaveScreenshot(TW_UI_SHOT_DIR, "new-download-typed-login-advanced", hDlg);

    ::PostMessageA(::GetDlgItem(hDlg, kDownloadButton), BM_CLICK, 0, 0);
    EXPECT_TRUE(WaitUntil([&] { return !::IsWindow(hDlg); }, kLimitMs));
    const std::string target = downloads + "\\typed-login.bin";
    EXPECT_TRUE(WaitUntil([&] { return ReadFileText(target) == data; }, 2 * kLimitMs, 200))
        << ReadFileText(target).size() << " bytes";

    // Nowhere to be read: the windows now, the registry, the list file once the program has saved it.
    EXPECT_EQ(std::vector<std::string>(), WindowsWithText(program.pi.dwProcessId, kPassword));
    ASSERT_TRUE(CloseProgram(hFrame, kLimitMs));
    std::string values;
    CollectValues(HKEY_CURRENT_USER, kRoot, values);
    EXPECT_NE(std::string::npos, values.find(shown)) << "the recent addresses hold the URL";
    EXPECT_EQ(std::string::npos, values.find(kPassword)) << values;
    const std::string list = ReadFileText(app + "\\Default.twl");
    EXPECT_NE(std::string::npos, list.find("typed-login.bin"));
    EXPECT_EQ(std::string::npos, list.find(kPassword));
}
