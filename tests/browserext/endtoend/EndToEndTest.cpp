// A link accepted in the browser reaches the real program, which COM starts for the call, and the file is
// downloaded from the test web server into the folder the program's settings name.
#include <windows.h>
#include <ole2.h>
#include <ocidl.h>
#include <tlhelp32.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Pandrel.h"
#include "browserext/ExtensionTestSupport.h"
#include "browserext/FakeBrowser.h"
#include "browserext/PromptAnswerer.h"
#include "ui/ProgramProcess.h"

using namespace tw_test;

namespace {

// Process ids of every running Tarnwick.exe.
std::vector<DWORD> ProgramProcessIds()
{
    std::vector<DWORD> ids;
    HANDLE snap = ::CreateToolhelp32Snapshot(TH32CS_SNAPPROCESS, 0);
    // A failed snapshot gives the same empty list as no running program.
    if (snap == INVALID_HANDLE_VALUE)
        return ids;
    PROCESSENTRY32 entry = {};
    // Process32First fails unless the caller has filled in the structure's size.
    entry.dwSize = sizeof entry;
    for (BOOL more = ::Process32First(snap, &entry); more; more = ::Process32Next(snap, &entry)) {
        if (::lstrcmpiA(entry.szExeFile, "Tarnwick.exe") == 0)
            ids.push_back(entry.th32ProcessID);
    }
    ::CloseHandle(snap);
    return ids;
}

// Ends every running Tarnwick.exe: a close of its main window first, TerminateProcess when it stays.
void EndProgramProcesses()
{
    for (DWORD pid : ProgramProcessIds()) {
        // SYNCHRONIZE is needed for the waits below, PROCESS_TERMINATE for the forced end.
        HANDLE h = ::OpenProcess(PROCESS_TERMINATE | SYNCHRONIZE, FALSE, pid);
        if (!h)
            continue;
        for (HWND frame : MainFrames(pid))
            ::PostMessageA(frame, WM_CLOSE, 0, 0);
        // A process that has no main frame got no message; it too is given 20 seconds to end by
        // itself before it is terminated.
        if (::WaitForSingleObject(h, 20000) != WAIT_OBJECT_0) {
            ::TerminateProcess(h, 99);
            ::WaitForSingleObject(h, 5000);
        }
        ::CloseHandle(h);
    }
}

// The generator has a fixed seed, so equal sizes give equal bytes in each run. Its unsigned
// arithmetic wraps by definition.
std::string MakePayload(size_t size)
{
    std::string data(size, '\0');
    unsigned int x = 12345;
    for (char& c : data) {
        x = x * 1103515245u + 12345u;
        // Takes bits 16 to 23 of the state, because the low bits of such a generator repeat after
        // short periods.
        c = static_cast<char>(x >> 16);
    }
    return data;
}

bool WriteWholeFile(const std::string& path, const std::string& data)
{
    HANDLE h = ::CreateFileA(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
    if (h == INVALID_HANDLE_VALUE)
        return false;
    DWORD written = 0;
    BOOL ok = ::WriteFile(h, data.data(), static_cast<DWORD>(data.size()), &written, nullptr);
    ::CloseHandle(h);
    // A short write counts as a failure, since the test compares the whole file later.
    return ok && written == data.size();
}

// The stored size includes the closing null, as REG_SZ expects: "abc" is written as 4 bytes.
void WriteProgramString(const char* name, const std::string& value)
{
    HKEY h = nullptr;
    ::RegCreateKeyExA(HKEY_CURRENT_USER, kProgramKey, 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &h, nullptr);
    ::RegSetValueExA(h, name, 0, REG_SZ, reinterpret_cast<const BYTE*>(value.c_str()),
                     static_cast<DWORD>(value.size() + 1));
    ::RegCloseKey(h);
}

// COM's activation of a local server goes through the RPC service of the prefix. TRUE when it runs (it is
// started when it is not); in a prefix whose first session cannot start it, activation would wait for ever.
bool RpcServiceRunning()
{
    SC_HANDLE scm = ::OpenSCManagerA(nullptr, nullptr, SC_MANAGER_CONNECT);
    if (!scm)
        return false;
    SC_HANDLE svc = ::OpenServiceA(scm, "RpcSs", SERVICE_QUERY_STATUS | SERVICE_START);
    bool running = false;
    if (svc) {
        SERVICE_STATUS status = {};
        // Up to three rounds of query, start and wait. The result of StartServiceA is not looked
        // at, because the status query alone decides whether the service runs.
        for (int attempt = 0; attempt < 3 && !running; ++attempt) {
            if (::QueryServiceStatus(svc, &status) && status.dwCurrentState == SERVICE_RUNNING) {
                running = true;
                break;
            }
            ::StartServiceA(svc, 0, nullptr);
            running = WaitUntil([&] {
                return ::QueryServiceStatus(svc, &status) && status.dwCurrentState == SERVICE_RUNNING;
            }, 5000, 100);
        }
        ::CloseServiceHandle(svc);
    }
    ::CloseServiceHandle(scm);
    return running;
}

// Widens byte by byte, which is right for ASCII text such as the test's URL, but not for
// multi-byte characters.
std::wstring Wide(const std::string& s) { return std::wstring(s.begin(), s.end()); }

// SetUp brings the machine to a known state in a fixed order: program installed and registered,
// settings cleared and written, then COM and the extension. The settings are in place before COM
// starts the program for the link.
class EndToEndTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_FALSE(Env("TW_HTTP_PORT").empty()) << "needs the test web server";
        // A program already running would make the later check that COM started one meaningless,
        // and TearDown would end it.
        ASSERT_TRUE(ProgramProcessIds().empty());
        m_exe = InstallProgram(TW_PROGRAM_BUILD_DIR);
        ASSERT_EQ(0, RunProcess(m_exe, "/RegServer", 60000));
        m_downloads = Env("TW_TEST_WORK_WIN") + "\\downloads";
        ::CreateDirectoryA(m_downloads.c_str(), nullptr);
        // Comes after the /RegServer run, so anything that run stored under the key is gone too.
        DeleteProgramKey();
        WriteProgramString("csDefDownloadFolder", m_downloads);
        // BIN has to be listed, or the link to bext-payload.bin would not be offered.
        WriteIntegration(1, "ZIP BIN");
        ASSERT_TRUE(SUCCEEDED(::CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED)));
        ASSERT_TRUE(Pandrel().Load());
    }
    void TearDown() override
    {
        EndProgramProcesses();
        ::CoUninitialize();
        EXPECT_TRUE(ProgramProcessIds().empty()) << "every program process is ended";
    }

    std::string m_exe;
    std::string m_downloads;
};

}  // namespace

TEST_F(EndToEndTest, AcceptedLinkStartsTheProgramWhichDownloadsTheFile)
{
    // Checked before the event is fired, because the activation behind an accepted prompt could
    // otherwise block the test without end.
    if (!RpcServiceRunning())
        GTEST_SKIP() << "the prefix's RPC service does not run, so COM cannot start the program (a prefix "
                        "needs a new wine server session after its first boot)";
    const std::string name = "bext-payload.bin";
    const std::string payload = MakePayload(700 * 1024);
    ASSERT_TRUE(WriteWholeFile(Env("TW_HTTP_ROOT_WIN") + "\\" + name, payload));
    const std::string url = "http://127.0.0.1:" + Env("TW_HTTP_PORT") + "/" + name;

    IClassFactory* pFactory = nullptr;
    ASSERT_EQ(S_OK, Pandrel().pfnGetClassObject(CLSID_IEHandler, IID_IClassFactory, reinterpret_cast<void**>(&pFactory)));
    IObjectWithSite* pSite = nullptr;
    ASSERT_EQ(S_OK, pFactory->CreateInstance(nullptr, IID_IObjectWithSite, reinterpret_cast<void**>(&pSite)));
    // The helper object lives on its own reference, so the factory can go at once.
    pFactory->Release();
    FakeBrowser browser;
    ASSERT_EQ(S_OK, pSite->SetSite(static_cast<IWebBrowser2*>(&browser)));

    // The answering thread has to exist before the event is fired: the prompt holds this thread
    // until somebody answers it.
    PromptAnswerer answerer(PromptAnswer{false, false, IDOK});
    VARIANT_BOOL cancel = VARIANT_FALSE;
    EXPECT_EQ(S_OK, browser.FireBeforeNavigate2(Wide(url).c_str(), &cancel));
    // Joins the thread, so what it noted is final when it is read below.
    answerer.Stop();
    EXPECT_TRUE(answerer.Seen());
    EXPECT_EQ(VARIANT_TRUE, cancel) << "the browser does not fetch the file itself";
    EXPECT_FALSE(ProgramProcessIds().empty()) << "COM started the program for the call";

    const std::string target = m_downloads + "\\" + name;
    // The file can exist while it is still being written, so the whole content is compared on each
    // poll, not just the name.
    bool complete = WaitUntil([&] { return FileExists(target) && ReadFileText(target) == payload; }, 60000, 250);
    EXPECT_TRUE(complete) << target;

    // Detaching comes first so that the helper gives up the browser. Release must then return 0,
    // and the browser's count must be back at the 1 it holds for its owner on the stack.
    EXPECT_EQ(S_OK, pSite->SetSite(nullptr));
    EXPECT_EQ(0u, pSite->Release());
    EXPECT_EQ(1, browser.RefCount()) << "the program kept no reference to the browser";
}

