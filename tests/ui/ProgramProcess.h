// Helpers for tests that run the real program: a copy of Tarnwick.exe (with TW.tlb) in the test's scratch
// folder, its processes, its windows as another process sees them, registry reads and screenshots of the
// test display. Every process started here is ended (TerminateProcess as a last resort) by the owner.
#pragma once

#include <windows.h>
#include <commctrl.h>

#include <gtest/gtest.h>

#include "support/FaultPattern.h"
#include "support/WaitUntil.h"

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace tw_test {

using ::WaitUntil;   // tests/support/WaitUntil.h

inline std::string Env(const char* name)
{
    char buf[2048];
    DWORD n = ::GetEnvironmentVariableA(name, buf, sizeof buf);
    return n > 0 && n < sizeof buf ? std::string(buf, n) : std::string();
}

// A Unix path as this Wine process sees it.
inline std::string WinPath(const std::string& unixPath)
{
    std::string p = "Z:" + unixPath;
    for (char& c : p)
        if (c == '/')
            c = '\\';
    return p;
}

inline bool FileExists(const std::string& path) { return ::GetFileAttributesA(path.c_str()) != INVALID_FILE_ATTRIBUTES; }

inline std::string ReadFileText(const std::string& path)
{
    HANDLE h = ::CreateFileA(path.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                             nullptr, OPEN_EXISTING, 0, nullptr);
    if (h == INVALID_HANDLE_VALUE)
        return std::string();
    std::string out;
    char buf[65536];
    DWORD got = 0;
    while (::ReadFile(h, buf, sizeof buf, &got, nullptr) && got > 0)
        out.append(buf, got);
    ::CloseHandle(h);
    return out;
}

// Starts a Unix shell command line (Wine starts Unix programs directly). The process handle of a Unix
// program does not tell when it ends: callers wait for its results instead.
inline bool StartUnixShell(const std::string& command)
{
    std::string line = "/bin/sh -c \"" + command + "\"";
    STARTUPINFOA si = {};
    si.cb = sizeof si;
    PROCESS_INFORMATION pi = {};
    std::vector<char> buf(line.begin(), line.end());
    buf.push_back('\0');
    if (!::CreateProcessA(nullptr, buf.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &si, &pi))
        return false;
    ::CloseHandle(pi.hThread);
    ::CloseHandle(pi.hProcess);
    return true;
}

// TRUE when the window and its children have nothing left to paint (also for windows of other processes).
inline bool NothingLeftToPaint(HWND hWnd)
{
    if (::GetUpdateRect(hWnd, nullptr, FALSE))
        return false;
    for (HWND h = ::GetWindow(hWnd, GW_CHILD); h; h = ::GetWindow(h, GW_HWNDNEXT))
        if (::IsWindowVisible(h) && !NothingLeftToPaint(h))
            return false;
    return true;
}

// The ImageMagick geometry of a rectangle: WxH+X+Y.
inline std::string Geometry(const RECT& rc)
{
    return std::to_string(rc.right - rc.left) + "x" + std::to_string(rc.bottom - rc.top) + "+" +
           std::to_string(rc.left) + "+" + std::to_string(rc.top);
}

// One capture of the test display into <dir>/<name>.png (of the part pCrop names, in screen pixels, or of
// all of it); TRUE when the file is there. With a region (screen pixels, not empty), *black tells whether
// that part of the display was all black.
inline bool CaptureDisplay(const std::string& display, const std::string& unixDir, const std::string& name,
                           const RECT* pCrop, const RECT* region, bool* black, unsigned long xWindow = 0)
{
    std::string file = unixDir + "/" + name + ".png";
    std::string full = file + ".full.png";
    std::string done = unixDir + "/" + name + ".done";
    ::DeleteFileA(WinPath(file).c_str());
    ::DeleteFileA(WinPath(done).c_str());
    // The shell gets Wine's idea of PATH: name the usual Unix folders first. The picture is made under
    // other names and renamed when complete; the marker tells that the capture has ended either way and
    // holds the brightest value of the region (0: all black).
    char idText[32];
    std::snprintf(idText, sizeof idText, "-id 0x%lx", xWindow);
    std::string source = xWindow ? std::string(idText) : std::string("-root");
    std::string measure = region ? "convert '" + full + "' -crop " + Geometry(*region) +
                                       " +repage -format '%[fx:maxima]' info: > '" + done + ".tmp'; "
                                 : std::string();
    std::string keep = pCrop ? "convert '" + full + "' -crop " + Geometry(*pCrop) + " +repage '" + file +
                                   ".tmp.png' && mv '" + file + ".tmp.png' '" + file + "'"
                             : "mv '" + full + "' '" + file + "'";
    if (!StartUnixShell("PATH=/usr/local/bin:/usr/bin:/bin; mkdir -p '" + unixDir + "'; xwd " + source + " -silent -display " +
                        display + " | convert xwd:- '" + full + "' && { " + measure + keep + "; }; rm -f '" + full +
                        "' '" + file + ".tmp.png'; mv '" + done + ".tmp' '" + done + "' 2>/dev/null || : > '" +
                        done + "'"))
        return false;
    WaitUntil([&] { return FileExists(WinPath(done)); }, 30000, 100);
    if (black) {
        std::string level = ReadFileText(WinPath(done));
        *black = !level.empty() && std::atof(level.c_str()) == 0.0;
    }
    ::DeleteFileA(WinPath(done).c_str());
    return FileExists(WinPath(file));
}

// The part of the display a window's screenshot takes: the window with a margin of 4 pixels, kept on the
// screen.
inline RECT ShotRect(HWND hWnd)
{
    RECT rc = {};
    ::GetWindowRect(hWnd, &rc);
    ::InflateRect(&rc, 4, 4);
    if (rc.left < 0)
        rc.left = 0;
    if (rc.top < 0)
        rc.top = 0;
    return rc;
}

// Saves a screenshot of the test display (or of the part pCrop names, in screen pixels) as <dir>/<name>.png
// for people to look at. With a window, the capture waits (a bounded while) until the window has painted
// itself and its picture has reached the X server (its client area is no longer all black on the
// display). A capture can fail (the X server refuses to read a window that is changing, for one): a
// failure is reported in the test's output, never as a failure of the test.
inline void SaveScreenshot(const std::string& unixDir, const std::string& name, HWND hShown = nullptr,
                           const RECT* pCrop = nullptr)
{
    std::string display = Env("DISPLAY");
    if (display.empty() || unixDir.empty()) {
        std::printf("screenshot %s: no display to capture\n", name.c_str());
        return;
    }
    RECT client = {};
    bool region = false;
    unsigned long xWindow = 0;
    if (hShown) {
        WaitUntil([&] { return NothingLeftToPaint(hShown); }, 5000);
        POINT origin = {0, 0};
        region = ::GetClientRect(hShown, &client) && ::ClientToScreen(hShown, &origin) && client.right > 0 &&
                 client.bottom > 0;
        ::OffsetRect(&client, origin.x, origin.y);
        // Wine's X window of the top-level window: read on its own, a dialog shows what it painted even where
        // the root window's picture of it stays black (modal dialogs of a program's main thread, under Xvfb).
        HWND hTop = ::GetAncestor(hShown, GA_ROOT);
        RECT rcTop;
        if (hTop && ::GetWindowRect(hTop, &rcTop)) {
            xWindow = static_cast<unsigned long>(reinterpret_cast<UINT_PTR>(::GetPropA(hTop, "__wine_x11_whole_window")));
            if (xWindow) {
                ::OffsetRect(&client, -rcTop.left, -rcTop.top);
                pCrop = nullptr;
            }
        }
    }
    bool saved = false, black = false;
    WaitUntil([&] {
        saved = CaptureDisplay(display, unixDir, name, pCrop, region ? &client : nullptr, &black, xWindow);
        return saved && !black;
    }, 5000, 200);
    if (!saved)
        std::printf("screenshot %s: the capture failed, no picture was saved\n", name.c_str());
    else if (black)
        std::printf("screenshot %s: the window was still black on the display\n", name.c_str());
}

struct ProgramProcess
{
    PROCESS_INFORMATION pi = {};
    bool Running() const { return pi.hProcess && ::WaitForSingleObject(pi.hProcess, 0) == WAIT_TIMEOUT; }
    // Exit code after the process ended within timeoutMs; -1 while it still runs.
    int Wait(DWORD timeoutMs)
    {
        if (!pi.hProcess || ::WaitForSingleObject(pi.hProcess, timeoutMs) != WAIT_OBJECT_0)
            return -1;
        DWORD rc = 0;
        ::GetExitCodeProcess(pi.hProcess, &rc);
        return static_cast<int>(rc);
    }
    void Kill()
    {
        if (Running()) {
            ::TerminateProcess(pi.hProcess, 99);
            ::WaitForSingleObject(pi.hProcess, 5000);
        }
    }
    void Close()
    {
        if (pi.hThread)
            ::CloseHandle(pi.hThread);
        if (pi.hProcess)
            ::CloseHandle(pi.hProcess);
        pi = PROCESS_INFORMATION();
    }
    ~ProgramProcess()
    {
        Kill();
        Close();
    }
};

// Starts "exe args" in the exe's folder (CREATE_SUSPENDED among the flags: resume pi.hThread to let it run).
// FALSE when the process could not be created.
inline bool StartProcess(ProgramProcess& proc, const std::string& exe, const std::string& args, DWORD flags = 0)
{
    std::string line = "\"" + exe + "\"" + (args.empty() ? "" : " " + args);
    std::vector<char> buf(line.begin(), line.end());
    buf.push_back('\0');
    std::string folder = exe.substr(0, exe.find_last_of('\\'));
    STARTUPINFOA si = {};
    si.cb = sizeof si;
    return ::CreateProcessA(nullptr, buf.data(), nullptr, nullptr, FALSE, flags, nullptr, folder.c_str(), &si,
                            &proc.pi) != FALSE;
}

inline int RunProcess(const std::string& exe, const std::string& args, DWORD timeoutMs)
{
    ProgramProcess proc;
    if (!StartProcess(proc, exe, args))
        return -2;
    return proc.Wait(timeoutMs);
}

inline std::string WindowClass(HWND h)
{
    char buf[256] = "";
    ::GetClassNameA(h, buf, sizeof buf);
    return buf;
}

inline std::string WindowText(HWND h)
{
    char buf[1024] = "";
    ::GetWindowTextA(h, buf, sizeof buf);
    return buf;
}

struct TopLevelSearch
{
    DWORD pid;
    std::string prefix;
    std::vector<HWND> found;
};

inline BOOL CALLBACK CollectTopLevel(HWND h, LPARAM lp)
{
    TopLevelSearch* c = reinterpret_cast<TopLevelSearch*>(lp);
    DWORD owner = 0;
    ::GetWindowThreadProcessId(h, &owner);
    if ((c->pid == 0 || owner == c->pid) && WindowClass(h).compare(0, c->prefix.size(), c->prefix) == 0)
        c->found.push_back(h);
    return TRUE;
}

// Top-level windows of the process (pid 0: of every process) whose class starts with classPrefix.
inline std::vector<HWND> TopLevelWindows(DWORD pid, const std::string& classPrefix)
{
    TopLevelSearch search{pid, classPrefix, {}};
    ::EnumWindows(CollectTopLevel, reinterpret_cast<LPARAM>(&search));
    return search.found;
}

// The program's main frames: visible top-level windows of our window classes holding a status bar.
inline std::vector<HWND> MainFrames(DWORD pid)
{
    std::vector<HWND> frames;
    for (HWND h : TopLevelWindows(pid, "TwWnd:")) {
        if (::IsWindowVisible(h) && ::GetDlgItem(h, 0xE801))
            frames.push_back(h);
    }
    return frames;
}

inline HWND WaitForMainFrame(DWORD pid, DWORD timeoutMs)
{
    HWND found = nullptr;
    WaitUntil([&] {
        std::vector<HWND> f = MainFrames(pid);
        found = f.empty() ? nullptr : f.front();
        return found != nullptr;
    }, timeoutMs);
    return found;
}

// The text of a message box (its static control with id 0xFFFF).
inline std::string MessageBoxText(HWND hBox)
{
    HWND hText = ::GetDlgItem(hBox, 0xFFFF);
    return hText ? WindowText(hText) : std::string();
}

// The text of a status-bar pane of another process: the text is fetched into memory of that process and
// read back from there.
inline std::string StatusPaneText(HWND hStatus, int pane)
{
    DWORD pid = 0;
    ::GetWindowThreadProcessId(hStatus, &pid);
    HANDLE hProcess = ::OpenProcess(PROCESS_VM_OPERATION | PROCESS_VM_READ | PROCESS_VM_WRITE, FALSE, pid);
    if (!hProcess)
        return std::string();
    std::string text;
    const SIZE_T size = 1024;
    void* remote = ::VirtualAllocEx(hProcess, nullptr, size, MEM_COMMIT, PAGE_READWRITE);
    if (remote) {
        DWORD_PTR result = 0;
        if (::SendMessageTimeoutA(hStatus, SB_GETTEXTA, pane, reinterpret_cast<LPARAM>(remote), SMTO_ABORTIFHUNG, 5000,
                                  &result)) {
            char buf[1024] = "";
            SIZE_T got = 0;
            if (::ReadProcessMemory(hProcess, remote, buf, size - 1, &got)) {
                buf[size - 1] = '\0';
                text = buf;
            }
        }
        ::VirtualFreeEx(hProcess, remote, 0, MEM_RELEASE);
    }
    ::CloseHandle(hProcess);
    return text;
}

inline bool KeyExists(HKEY root, const std::string& path)
{
    HKEY h = nullptr;
    if (::RegOpenKeyExA(root, path.c_str(), 0, KEY_READ, &h) != ERROR_SUCCESS)
        return false;
    ::RegCloseKey(h);
    return true;
}

// A string value (null name: the default value); "<missing>" when absent.
inline std::string RegString(HKEY root, const std::string& path, const char* name)
{
    HKEY h = nullptr;
    if (::RegOpenKeyExA(root, path.c_str(), 0, KEY_READ, &h) != ERROR_SUCCESS)
        return "<missing>";
    char buf[2048] = "";
    DWORD size = sizeof buf - 1, type = 0;
    LONG rc = ::RegQueryValueExA(h, name, nullptr, &type, reinterpret_cast<BYTE*>(buf), &size);
    ::RegCloseKey(h);
    if (rc != ERROR_SUCCESS || type != REG_SZ)
        return "<missing>";
    return std::string(buf);
}

// Writes a REG_DWORD / REG_SZ value under HKCU, creating the key.
inline void SetDWord(const std::string& key, const char* name, DWORD value)
{
    HKEY hKey = nullptr;
    ::RegCreateKeyExA(HKEY_CURRENT_USER, key.c_str(), 0, nullptr, 0, KEY_WRITE, nullptr, &hKey, nullptr);
    ::RegSetValueExA(hKey, name, 0, REG_DWORD, reinterpret_cast<const BYTE*>(&value), sizeof value);
    ::RegCloseKey(hKey);
}

inline void SetString(const std::string& key, const char* name, const std::string& value)
{
    HKEY hKey = nullptr;
    ::RegCreateKeyExA(HKEY_CURRENT_USER, key.c_str(), 0, nullptr, 0, KEY_WRITE, nullptr, &hKey, nullptr);
    ::RegSetValueExA(hKey, name, 0, REG_SZ, reinterpret_cast<const BYTE*>(value.c_str()),
                     static_cast<DWORD>(value.size() + 1));
    ::RegCloseKey(hKey);
}

struct ChildSearch
{
    std::string cls;
    int id;
    HWND found;
};

inline BOOL CALLBACK FindChildProc(HWND h, LPARAM lp)
{
    ChildSearch* s = reinterpret_cast<ChildSearch*>(lp);
    if (WindowClass(h) == s->cls && (s->id < 0 || ::GetDlgCtrlID(h) == s->id)) {
        s->found = h;
        return FALSE;
    }
    return TRUE;
}

// The first descendant of the window of that class (and control id, unless -1).
inline HWND FindChild(HWND hParent, const std::string& cls, int id = -1)
{
    ChildSearch s{cls, id, nullptr};
    ::EnumChildWindows(hParent, FindChildProc, reinterpret_cast<LPARAM>(&s));
    return s.found;
}

// The visible top-level dialog of the program with that caption (or, with prefix, whose caption starts with
// it), or null.
inline HWND FindProgramDialog(DWORD pid, const std::string& caption, bool prefix = false)
{
    for (HWND h : TopLevelWindows(pid, "#32770"))
        if (::IsWindowVisible(h) && (prefix ? WindowText(h).rfind(caption, 0) == 0 : WindowText(h) == caption))
            return h;
    return nullptr;
}

inline HWND WaitForProgramDialog(DWORD pid, const std::string& caption, DWORD timeoutMs, bool prefix = false)
{
    HWND found = nullptr;
    WaitUntil([&] { return (found = FindProgramDialog(pid, caption, prefix)) != nullptr; }, timeoutMs);
    return found;
}

// Closes the program through its main window and waits until its process has gone; false when it did not
// end within timeoutMs.
inline bool CloseProgram(HWND hFrame, DWORD timeoutMs)
{
    DWORD pid = 0;
    ::GetWindowThreadProcessId(hFrame, &pid);
    HANDLE hProcess = ::OpenProcess(SYNCHRONIZE, FALSE, pid);
    ::PostMessageA(hFrame, WM_CLOSE, 0, 0);
    bool gone = hProcess && ::WaitForSingleObject(hProcess, timeoutMs) == WAIT_OBJECT_0;
    if (hProcess)
        ::CloseHandle(hProcess);
    return gone;
}

// Copies the program and its type library from the build into <scratch>\app and returns the program's
// path there.
inline std::string InstallProgram(const std::string& buildDirUnix)
{
    std::string app = Env("TW_TEST_WORK_WIN") + "\\app";
    ::CreateDirectoryA(app.c_str(), nullptr);
    std::string src = WinPath(buildDirUnix);
    ::CopyFileA((src + "\\Tarnwick.exe").c_str(), (app + "\\Tarnwick.exe").c_str(), FALSE);
    ::CopyFileA((src + "\\TW.tlb").c_str(), (app + "\\TW.tlb").c_str(), FALSE);
    return app + "\\Tarnwick.exe";
}

// The program installed for a test of the real program: copied into <scratch>\app and registered, shown
// in a Wine virtual desktop (so message boxes render as on Windows in the screenshots), downloading into
// <scratch>\Downloads in the fast traffic mode, without the Basket. Returns the program's path and sets the
// download folder.
inline std::string PrepareProgram(const std::string& buildDirUnix, std::string* pDownloads)
{
    const std::string root = "Software\\Orvane\\Tarnwick";
    std::string exe = InstallProgram(buildDirUnix);
    std::string downloads = Env("TW_TEST_WORK_WIN") + "\\Downloads";
    ::CreateDirectoryA(downloads.c_str(), nullptr);
    SetString("Software\\Wine\\Explorer", "Desktop", "Default");
    SetString("Software\\Wine\\Explorer\\Desktops", "Default", "1280x1000");
    RunProcess(exe, "/RegServer", 30000);
    SetString(root, "csDefDownloadFolder", downloads);
    SetDWord(root, "eTrafficMode", 0);
    SetDWord(root, "bShowBasket", 0);
    if (pDownloads)
        *pDownloads = downloads;
    return exe;
}

}  // namespace tw_test
