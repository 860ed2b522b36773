// Downloads page benchmark in the real program: a list of 10,000 downloads (50 of them running against the
// fault server, the rest finished) is loaded at start-up. Prints the time from the start of the program to
// the page showing its rows, the time of the page's apply step for one period while the 50 progress (and
// with all of them paused), the answer time of the user-interface thread while they run (a plain message and
// a scroll of the list by a page), and the peak memory. Not a test: nothing is asserted.
//   Argument: the build folder of the program (Windows path); run by bench/run-downloadspage, which gives it
//   a fault server (TW_FAULT_PORT) and a scratch folder (TW_TEST_WORK_WIN).
#include <windows.h>
#include <commctrl.h>
#include <psapi.h>

#include <cstdio>
#include <cstdlib>
#include <string>

namespace {

const int kRows = 10000;
const int kRunning = 50;
const char kRoot[] = "Software\\Orvane\\Tarnwick";

double Now()
{
    LARGE_INTEGER f, c;
    ::QueryPerformanceFrequency(&f);
    ::QueryPerformanceCounter(&c);
    return static_cast<double>(c.QuadPart) / static_cast<double>(f.QuadPart);
}

void SetDWord(const std::string& key, const char* name, DWORD value)
{
    HKEY hKey = nullptr;
    ::RegCreateKeyExA(HKEY_CURRENT_USER, key.c_str(), 0, nullptr, 0, KEY_WRITE, nullptr, &hKey, nullptr);
    ::RegSetValueExA(hKey, name, 0, REG_DWORD, reinterpret_cast<const BYTE*>(&value), sizeof value);
    ::RegCloseKey(hKey);
}

void SetString(const std::string& key, const char* name, const std::string& value)
{
    HKEY hKey = nullptr;
    ::RegCreateKeyExA(HKEY_CURRENT_USER, key.c_str(), 0, nullptr, 0, KEY_WRITE, nullptr, &hKey, nullptr);
    ::RegSetValueExA(hKey, name, 0, REG_SZ, reinterpret_cast<const BYTE*>(value.c_str()),
                     static_cast<DWORD>(value.size() + 1));
    ::RegCloseKey(hKey);
}

void Entry(std::string& out, int id, const std::string& url, const std::string& folder, const std::string& name,
           DWORD size, int status)
{
    char buf[1024];
    std::snprintf(buf, sizeof buf,
                  "\t\tDNL\n\t\t{\n\t\t\tURL_original : |%s|\n\t\t\tURL_remote : |%s|\n\t\t\tLocalFolder : |%s|\n"
                  "\t\t\tPrior : |5|\n\t\t\tClientID : |1|\n\t\t\tFileName : |%s|\n\t\t\tFlags : |0|\n"
                  "\t\t\tID : |%d|\n\t\t\tHead_FSize : |%lu|\n\t\t\tStatus : |%d|\n",
                  url.c_str(), url.c_str(), folder.c_str(), name.c_str(), id, static_cast<unsigned long>(size), status);
    out += buf;
    if (status == 5) {
        std::snprintf(buf, sizeof buf, "\t\t\tSECT_LIST\n\t\t\t{\n\t\t\t\tSECT\n\t\t\t\t{\n\t\t\t\t\tStart : |0|\n"
                                       "\t\t\t\t\tSize : |%lu|\n\t\t\t\t}\n\t\t\t}\n", static_cast<unsigned long>(size));
        out += buf;
    }
    out += "\t\t}\n";
}

struct Search
{
    DWORD pid;
    HWND frame;
};

BOOL CALLBACK FindFrame(HWND h, LPARAM lp)
{
    Search* s = reinterpret_cast<Search*>(lp);
    DWORD pid = 0;
    ::GetWindowThreadProcessId(h, &pid);
    char cls[64] = {};
    ::GetClassNameA(h, cls, sizeof cls);
    if (pid == s->pid && ::IsWindowVisible(h) && std::string(cls) != "#32770" && ::GetWindow(h, GW_OWNER) == nullptr) {
        s->frame = h;
        return FALSE;
    }
    return TRUE;
}

struct ChildSearch
{
    std::string cls;
    int id;
    std::string parentText;
    HWND found;
};

BOOL CALLBACK FindChild(HWND h, LPARAM lp)
{
    ChildSearch* s = reinterpret_cast<ChildSearch*>(lp);
    char cls[64] = {}, text[64] = {};
    ::GetClassNameA(h, cls, sizeof cls);
    ::GetWindowTextA(::GetParent(h), text, sizeof text);
    if (s->cls == cls && ::GetDlgCtrlID(h) == s->id && s->parentText == text) {
        s->found = h;
        return FALSE;
    }
    return TRUE;
}

HWND Child(HWND hFrame, const char* cls, int id)
{
    ChildSearch s{cls, id, "Downloads", nullptr};
    ::EnumChildWindows(hFrame, FindChild, reinterpret_cast<LPARAM>(&s));
    return s.found;
}

// Bytes in the running downloads' files.
ULONGLONG RunningBytes(const std::string& folder)
{
    ULONGLONG sum = 0;
    WIN32_FIND_DATAA fd = {};
    HANDLE h = ::FindFirstFileA((folder + "\\running-*").c_str(), &fd);
    if (h == INVALID_HANDLE_VALUE)
        return 0;
    do
        sum += (static_cast<ULONGLONG>(fd.nFileSizeHigh) << 32) | fd.nFileSizeLow;
    while (::FindNextFileA(h, &fd));
    ::FindClose(h);
    return sum;
}

// Round trips of a message through the user-interface thread: average and worst, in milliseconds, one
// every pauseMs.
void AnswerTimes(HWND hTarget, UINT message, WPARAM wParam, int count, double* avg, double* worst, DWORD pauseMs = 20)
{
    double sum = 0, max = 0;
    for (int i = 0; i < count; ++i) {
        double t = Now();
        DWORD_PTR r = 0;
        ::SendMessageTimeoutA(hTarget, message, wParam, 0, SMTO_NORMAL, 10000, &r);
        double d = (Now() - t) * 1000.0;
        sum += d;
        if (d > max)
            max = d;
        ::Sleep(pauseMs);
    }
    *avg = sum / count;
    *worst = max;
}

}  // namespace

int main(int argc, char** argv)
{
    const char* work = std::getenv("TW_TEST_WORK_WIN");
    const char* fault = std::getenv("TW_FAULT_PORT");
    if (argc < 2 || !work || !fault) {
        std::printf("usage: downloadspagebench <build folder>, with TW_TEST_WORK_WIN and TW_FAULT_PORT set\n");
        return 2;
    }
    const std::string app = std::string(work) + "\\app";
    const std::string port = fault;
    ::CreateDirectoryA(app.c_str(), nullptr);
    for (const char* file : {"\\Tarnwick.exe", "\\TW.tlb"})
        ::CopyFileA((std::string(argv[1]) + file).c_str(), (app + file).c_str(), FALSE);
    {
        STARTUPINFOA si = {sizeof si};
        PROCESS_INFORMATION pi = {};
        std::string line = "\"" + app + "\\Tarnwick.exe\" /RegServer";
        if (::CreateProcessA(nullptr, &line[0], nullptr, nullptr, FALSE, 0, nullptr, app.c_str(), &si, &pi)) {
            ::WaitForSingleObject(pi.hProcess, 30000);
            ::CloseHandle(pi.hThread);
            ::CloseHandle(pi.hProcess);
        }
    }
    const std::string folder = app + "\\Downloads";
    ::CreateDirectoryA(folder.c_str(), nullptr);
    SetString(kRoot, "csDefDownloadFolder", folder);
    SetDWord(kRoot, "eTrafficMode", 0);
    SetDWord(kRoot, "bShowBasket", 0);
    SetDWord(kRoot, "iActiveMainPage", 0);
    SetDWord(kRoot, "dwAutoSaveTime", 1000);
    const std::string mode = std::string(kRoot) + "\\TrafficMode1";
    SetDWord(mode, "dwMaxDownloads", kRunning);
    SetDWord(mode, "dwMaxSectPerDownload", 1);

    std::string list = "TW\n{\n\tValueEscapes : |1|\n\tDNL_LIST\n\t{\n";
    for (int i = 0; i < kRows; ++i) {
        char name[64];
        if (i % (kRows / kRunning) == 0) {
            std::snprintf(name, sizeof name, "running-%05d", i);
            Entry(list, i, "http://127.0.0.1:" + port + "/data/40000000?slow=50&n=" + std::to_string(i), folder, name,
                  40000000, 1);
        } else {
            std::snprintf(name, sizeof name, "finished-%05d.bin", i);
            Entry(list, i, "http://127.0.0.1:1/files/" + std::string(name), folder, name, 1000 + i, 5);
        }
    }
    list += "\t}\n}\n";
    const std::string listPath = app + "\\Default.twl";
    HANDLE hFile = ::CreateFileA(listPath.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
    DWORD written = 0;
    ::WriteFile(hFile, list.data(), static_cast<DWORD>(list.size()), &written, nullptr);
    ::CloseHandle(hFile);

    STARTUPINFOA si = {sizeof si};
    PROCESS_INFORMATION pi = {};
    std::string line = "\"" + app + "\\Tarnwick.exe\"";
    double t0 = Now();
    if (!::CreateProcessA(nullptr, &line[0], nullptr, nullptr, FALSE, 0, nullptr, app.c_str(), &si, &pi)) {
        std::printf("bench: the program did not start\n");
        return 1;
    }
    Search s{pi.dwProcessId, nullptr};
    HWND hBar = nullptr, hRows = nullptr;
    double tFrame = 0, tRows = 0;
    while (Now() - t0 < 300) {
        if (!s.frame) {
            ::EnumWindows(FindFrame, reinterpret_cast<LPARAM>(&s));
            if (s.frame)
                tFrame = Now() - t0;
        }
        if (s.frame && !hBar)
            hBar = Child(s.frame, "ToolbarWindow32", 0xE800);
        if (hBar) {
            DWORD_PTR state = 0;
            // The Delete button turns on once the rows are there.
            if (::SendMessageTimeoutA(hBar, TB_GETSTATE, 32808, 0, SMTO_NORMAL, 10000, &state) &&
                (state & TBSTATE_ENABLED)) {
                tRows = Now() - t0;
                break;
            }
        }
        ::Sleep(5);
    }
    if (!tRows) {
        std::printf("bench: the rows never showed\n");
        ::TerminateProcess(pi.hProcess, 1);
        return 1;
    }
    hRows = Child(s.frame, "Orvane_HybridCtrl", 112);
    std::printf("downloads page, %d downloads in the list:\n", kRows);
    std::printf("  main window shown after start      %8.2f s\n", tFrame);
    std::printf("  rows shown after start             %8.2f s\n", tRows);

    // The running downloads connect and progress; then the cost of a period with them running.
    ::Sleep(5000);
    ULONGLONG bytes0 = RunningBytes(folder);
    double t10 = Now();
    // The page's apply step (its 300 ms timer) asked for once a period: the events of up to a period
    // are applied to the rows (the repaint that follows is not in the figure).
    HWND hPage = ::GetParent(hBar);
    double avgApply = 0, worstApply = 0;
    AnswerTimes(hPage, WM_TIMER, 1, 33, &avgApply, &worstApply, 300);
    ULONGLONG bytes = RunningBytes(folder) - bytes0;
    double seconds = Now() - t10;
    double avgNull = 0, worstNull = 0, avgScroll = 0, worstScroll = 0;
    AnswerTimes(s.frame, WM_NULL, 0, 100, &avgNull, &worstNull);
    if (hRows)
        AnswerTimes(hRows, WM_VSCROLL, SB_PAGEDOWN, 100, &avgScroll, &worstScroll);
    std::printf("  apply step of a period, %d progressing, avg/worst %6.2f / %6.2f ms (%.1f MB received in %.0f s)\n",
                kRunning, avgApply, worstApply, bytes / 1048576.0, seconds);
    std::printf("  user-interface answer (plain message) avg/worst  %6.2f / %6.2f ms\n", avgNull, worstNull);
    std::printf("  scroll of the list by a page         avg/worst  %6.2f / %6.2f ms\n", avgScroll, worstScroll);

    // The same with nothing running: the page's work while the list only sits there.
    ::PostMessageA(s.frame, WM_COMMAND, 32864, 0);   // Select All
    ::PostMessageA(s.frame, WM_COMMAND, 32802, 0);   // Pause
    ::Sleep(3000);
    AnswerTimes(hPage, WM_TIMER, 1, 33, &avgApply, &worstApply, 300);
    std::printf("  apply step of a period, all paused, avg/worst     %6.2f / %6.2f ms\n", avgApply, worstApply);

    PROCESS_MEMORY_COUNTERS pmc = {sizeof pmc};
    HANDLE hQuery = ::OpenProcess(PROCESS_QUERY_INFORMATION | PROCESS_VM_READ, FALSE, pi.dwProcessId);
    if (hQuery && ::GetProcessMemoryInfo(hQuery, &pmc, sizeof pmc))
        std::printf("  peak memory (working set / committed)  %6.1f / %6.1f MB\n", pmc.PeakWorkingSetSize / 1048576.0,
                    pmc.PeakPagefileUsage / 1048576.0);
    if (hQuery)
        ::CloseHandle(hQuery);
    ::PostMessageA(s.frame, WM_CLOSE, 0, 0);
    if (::WaitForSingleObject(pi.hProcess, 120000) != WAIT_OBJECT_0)
        ::TerminateProcess(pi.hProcess, 1);
    ::CloseHandle(pi.hThread);
    ::CloseHandle(pi.hProcess);
    return 0;
}
