// The Basket, the tray and auto turn-off as a user meets them in the real program. A link dragged onto the
// Basket (the system's DoDragDrop over the Basket's window, the test process being the drag source) becomes
// a download from the fault server: paused when the Basket options say so, else started, arriving
// byte-identical. The Basket's and the tray icon's menus pop up, the tool bar's drop-downs open from their
// commands, the main window's commands reach the Basket first, its close and show commands keep it for the
// next start, and a double click on it restores the main window from the tray. With auto turn-off set to
// exit, the Auto Turn Off prompt counts down once the last download has ended and the program then closes
// itself, its list file holding the finished download.
#include <windows.h>
#include <ole2.h>

#include <gtest/gtest.h>

#include <string>

#include "DragData.h"
#include "ui/ProgramProcess.h"

using namespace tw_test;

namespace {

const DWORD kLimitMs = 60000;
const char kRoot[] = "Software\\Orvane\\Tarnwick";

DWORD GetDWord(const char* name, DWORD missing)
{
    DWORD value = missing, size = sizeof value;
    if (::RegGetValueA(HKEY_CURRENT_USER, kRoot, name, RRF_RT_REG_DWORD, nullptr, &value, &size) != ERROR_SUCCESS)
        return missing;
    return value;
}

// The Basket: the program's small top-level tool window.
HWND FindBasket(DWORD pid)
{
    for (HWND h : TopLevelWindows(pid, "#32770"))
        if (::IsWindowVisible(h) && (::GetWindowLongA(h, GWL_EXSTYLE) & WS_EX_TOOLWINDOW))
            return h;
    return nullptr;
}

HWND FindDialogByCaption(DWORD pid, const std::string& start)
{
    for (HWND h : TopLevelWindows(pid, "#32770"))
        if (::IsWindowVisible(h) && WindowText(h).compare(0, start.size(), start) == 0)
            return h;
    return nullptr;
}

// A drop-down popup of the main window: a visible caption-less dialog that it owns.
HWND FindPopup(DWORD pid, HWND hFrame)
{
    for (HWND h : TopLevelWindows(pid, "#32770"))
        if (::IsWindowVisible(h) && ::GetWindow(h, GW_OWNER) == hFrame && !(::GetWindowLongA(h, GWL_STYLE) & WS_CAPTION))
            return h;
    return nullptr;
}

// A context menu of the program shows (a popup-menu window appears); WM_CANCELMODE to its owner ends it.
bool ShowsMenuAndCloses(DWORD pid, HWND hOwner, const std::string& shot)
{
    HWND hMenu = nullptr;
    if (!WaitUntil([&] {
            for (HWND h : TopLevelWindows(0, "#32768"))
                if (::IsWindowVisible(h))
                    hMenu = h;
            return hMenu != nullptr;
        }, 10000))
        return false;
    SaveScreenshot(TW_UI_SHOT_DIR, shot, hMenu);
    ::PostMessageA(hOwner, WM_CANCELMODE, 0, 0);
    return WaitUntil([&] { return !::IsWindowVisible(hMenu); }, 10000);
}

// The drag source of the test: the button is "held" for a few steps of the system's drag loop, so the
// target is entered and dragged over, then "released" over it.
class CDropSource : public IDropSource
{
public:
    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID riid, void** ppv) override
    {
        if (riid == IID_IUnknown || riid == IID_IDropSource) {
            *ppv = this;
            return S_OK;
        }
        *ppv = nullptr;
        return E_NOINTERFACE;
    }
    ULONG STDMETHODCALLTYPE AddRef() override { return 2; }
    ULONG STDMETHODCALLTYPE Release() override { return 1; }
    HRESULT STDMETHODCALLTYPE QueryContinueDrag(BOOL escape, DWORD) override
    {
        if (escape)
            return DRAGDROP_S_CANCEL;
        return ++m_steps < 4 ? S_OK : DRAGDROP_S_DROP;
    }
    HRESULT STDMETHODCALLTYPE GiveFeedback(DWORD) override { return DRAGDROP_S_USEDEFAULTCURSORS; }

private:
    int m_steps = 0;
};

// Drags a link from this process onto the window's centre, as a browser does; the effect of the drop.
DWORD DropLink(HWND hTarget, const std::string& url)
{
    RECT rc;
    ::GetWindowRect(hTarget, &rc);
    ::SetCursorPos((rc.left + rc.right) / 2, (rc.top + rc.bottom) / 2);
    CDragData data({{"UniformResourceLocator", TYMED_HGLOBAL, url + '\0'}});
    CDropSource source;
    DWORD effect = DROPEFFECT_NONE;
    HRESULT hr = ::DoDragDrop(&data, &source, DROPEFFECT_COPY | DROPEFFECT_LINK, &effect);
    return hr == DRAGDROP_S_DROP ? effect : DROPEFFECT_NONE;
}

// The files of the folder with their sizes.
std::vector<std::pair<std::string, LONGLONG>> FilesIn(const std::string& folder)
{
    std::vector<std::pair<std::string, LONGLONG>> files;
    WIN32_FIND_DATAA fd = {};
    HANDLE h = ::FindFirstFileA((folder + "\\*").c_str(), &fd);
    if (h == INVALID_HANDLE_VALUE)
        return files;
    do {
        if (!(fd.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY))
            files.push_back({folder + "\\" + fd.cFileName,
                             (static_cast<LONGLONG>(fd.nFileSizeHigh) << 32) | fd.nFileSizeLow});
    } while (::FindNextFileA(h, &fd));
    ::FindClose(h);
    return files;
}

bool IsPatternFile(const std::string& path, size_t size)
{
    std::string text = ReadFileText(path);
    if (text.size() != size)
        return false;
    for (size_t i = 0; i < size; i++)
        if (text[i] != FaultPatternByte(i))
            return false;
    return true;
}

// The list file's record of the download with that URL: the text from its URL to the next record.
std::string ListRecord(const std::string& list, const std::string& url)
{
    size_t at = list.find(url);
    if (at == std::string::npos)
        return std::string();
    size_t next = list.find("URL_original", at + url.size());
    return list.substr(at, next == std::string::npos ? std::string::npos : next - at);
}

class BasketProgramTest : public ::testing::Test
{
protected:
    static void SetUpTestSuite()
    {
        s_exe = InstallProgram(TW_PROGRAM_BUILD_DIR);
        s_app = s_exe.substr(0, s_exe.find_last_of('\\'));
        RunProcess(s_exe, "/RegServer", 30000);
        SetDWord(kRoot, "eTrafficMode", 0);
    }
    void SetUp() override
    {
        ::OleInitialize(nullptr);
        m_downloads = Env("TW_TEST_WORK_WIN") + "\\" + ::testing::UnitTest::GetInstance()->current_test_info()->name();
        ::CreateDirectoryA(m_downloads.c_str(), nullptr);
        SetString(kRoot, "csDefDownloadFolder", m_downloads);
        ::DeleteFileA((s_app + "\\Default.twl").c_str());
    }
    void TearDown() override { ::OleUninitialize(); }

    // Starts the program and finds its main window and the Basket it shows at start.
    bool StartWithBasket(ProgramProcess& app, HWND& hFrame, HWND& hBasket)
    {
        if (!StartProcess(app, s_exe, "") || !(hFrame = WaitForMainFrame(app.pi.dwProcessId, kLimitMs)))
            return false;
        return WaitUntil([&] { return (hBasket = FindBasket(app.pi.dwProcessId)) != nullptr; }, kLimitMs);
    }

    static std::string FaultUrl(const std::string& pathAndQuery)
    {
        return "http://127.0.0.1:" + Env("TW_FAULT_PORT") + pathAndQuery;
    }

    static std::string s_exe, s_app;
    std::string m_downloads;
};

std::string BasketProgramTest::s_exe, BasketProgramTest::s_app;

}  // namespace

TEST_F(BasketProgramTest, ALinkDroppedOnTheBasketIsAddedPausedOrStartedAsTheOptionsSay)
{
    const size_t kSize = 2 * 1024 * 1024;
    const std::string pausedUrl = FaultUrl("/data/300000");
    const std::string startedUrl = FaultUrl("/data/" + std::to_string(kSize) + "?slow=20");
    SetDWord(kRoot, "bShowBasket", 1);
    SetDWord(kRoot, "dwAutoTurnOff", 0);
    SetDWord(kRoot, "bTrafficBarOn", 1);
    const std::string basketKey = std::string(kRoot) + "\\BasketOptions";
    const std::string list = s_app + "\\Default.twl";

    // The option to add dropped links paused; minimising hides the main window.
    SetDWord(basketKey, "WhenURLDropped", 2);
    SetDWord(kRoot, "bMinToTray", 1);
    {
        ProgramProcess app;
        HWND hFrame = nullptr, hBasket = nullptr;
        ASSERT_TRUE(StartWithBasket(app, hFrame, hBasket));
        EXPECT_TRUE(::GetWindowLongA(hBasket, GWL_EXSTYLE) & WS_EX_TOPMOST);
        EXPECT_EQ(nullptr, ::GetWindow(hBasket, GW_OWNER));
        // A mail link is refused: nothing is added.
        EXPECT_EQ(DWORD(DROPEFFECT_NONE), DropLink(hBasket, "mailto:someone@example.com"));
        EXPECT_EQ(DWORD(DROPEFFECT_COPY), DropLink(hBasket, pausedUrl));

        // Minimised, the main window goes to the tray; a double click on the Basket brings it back.
        ::PostMessageA(hFrame, WM_SYSCOMMAND, SC_MINIMIZE, 0);
        EXPECT_TRUE(WaitUntil([&] { return ::IsIconic(hFrame) && !::IsWindowVisible(hFrame); }, 10000));
        ::PostMessageA(hBasket, WM_LBUTTONDBLCLK, MK_LBUTTON, MAKELPARAM(5, 5));
        EXPECT_TRUE(WaitUntil([&] { return !::IsIconic(hFrame) && ::IsWindowVisible(hFrame); }, 10000));
        // The Basket's menu (right button) and the tray icon's menu pop up at the cursor; they are
        // closed as a click elsewhere would.
        ::PostMessageA(hBasket, WM_RBUTTONDOWN, MK_RBUTTON, MAKELPARAM(5, 5));
        EXPECT_TRUE(ShowsMenuAndCloses(app.pi.dwProcessId, hFrame, "basket-menu"));
        ::PostMessageA(hFrame, WM_USER + 1, 1104, WM_RBUTTONUP);
        EXPECT_TRUE(ShowsMenuAndCloses(app.pi.dwProcessId, hFrame, "tray-menu"));
        // The tool bar's drop-downs open from their commands and close when they lose activation.
        for (UINT command : {32793u, 32896u}) {
            ::PostMessageA(hFrame, WM_COMMAND, command, 0);
            HWND hPopup = nullptr;
            EXPECT_TRUE(WaitUntil([&] { return (hPopup = FindPopup(app.pi.dwProcessId, hFrame)) != nullptr; }, 10000))
                << command;
            if (hPopup) {
                SaveScreenshot(TW_UI_SHOT_DIR, command == 32793u ? "traffic-mode-popup" : "auto-turn-off-popup", hPopup);
                ::PostMessageA(hPopup, WM_ACTIVATE, WA_INACTIVE, 0);
                EXPECT_TRUE(WaitUntil([&] { return !::IsWindow(hPopup); }, 10000)) << command;
            }
        }
        // The main window's commands reach the Basket first: "Lock The Position" is the Basket's own.
        ::PostMessageA(hFrame, WM_COMMAND, 32936, 0);
        // "Close Basket" hides it and leaves it to be shown at the next start; the show command brings it
        // back, and closing the program with it shown keeps that too.
        ::PostMessageA(hFrame, WM_COMMAND, 32935, 0);
        EXPECT_TRUE(WaitUntil([&] { return !::IsWindow(hBasket); }, 10000));
        ::PostMessageA(hFrame, WM_COMMAND, 32934, 0);
        EXPECT_TRUE(WaitUntil([&] { return (hBasket = FindBasket(app.pi.dwProcessId)) != nullptr; }, 10000));
        ASSERT_TRUE(CloseProgram(hFrame, kLimitMs));
        EXPECT_EQ(1u, GetDWord("bShowBasket", 0));
        DWORD locked = 0, size = sizeof locked;
        ::RegGetValueA(HKEY_CURRENT_USER, basketKey.c_str(), "bLockPosition", RRF_RT_REG_DWORD, nullptr, &locked, &size);
        EXPECT_EQ(1u, locked);
        SetDWord(basketKey, "bLockPosition", 0);
        SetDWord(kRoot, "bMinToTray", 0);
    }
    std::string saved = ReadFileText(list);
    std::string pausedRecord = ListRecord(saved, pausedUrl);
    ASSERT_FALSE(pausedRecord.empty()) << saved;
    EXPECT_NE(std::string::npos, pausedRecord.find("Status : |6|")) << pausedRecord;   // paused
    EXPECT_EQ(std::string::npos, ListRecord(saved, "mailto:").find("mailto:"));
    for (const auto& file : FilesIn(m_downloads))
        EXPECT_NE(300000, file.second) << "the paused download was fetched: " << file.first;

    // The option to download dropped links at once.
    SetDWord(basketKey, "WhenURLDropped", 1);
    {
        ProgramProcess app;
        HWND hFrame = nullptr, hBasket = nullptr;
        ASSERT_TRUE(StartWithBasket(app, hFrame, hBasket));
        EXPECT_EQ(DWORD(DROPEFFECT_COPY), DropLink(hBasket, startedUrl));
        // While it runs the Basket draws the traffic graph and the rate.
        EXPECT_TRUE(WaitUntil([&] { return !FilesIn(m_downloads).empty(); }, kLimitMs));
        ::Sleep(2500);   // two ticks of the Basket's timer with traffic, for the picture only
        SaveScreenshot(TW_UI_SHOT_DIR, "basket-during-download", hBasket);
        std::string done;
        EXPECT_TRUE(WaitUntil([&] {
            for (const auto& file : FilesIn(m_downloads))
                if (IsPatternFile(file.first, kSize))
                    done = file.first;
            return !done.empty();
        }, 120000, 200)) << "the dropped link did not arrive byte-identical";
        ASSERT_TRUE(CloseProgram(hFrame, kLimitMs));
    }
    saved = ReadFileText(list);
    EXPECT_NE(std::string::npos, ListRecord(saved, startedUrl).find("Status : |5|")) << saved;   // finished
    EXPECT_NE(std::string::npos, ListRecord(saved, pausedUrl).find("Status : |6|")) << saved;
    SetDWord(kRoot, "bShowBasket", 0);
}

TEST_F(BasketProgramTest, WithAutoTurnOffSetToExitTheProgramClosesItselfAfterTheLastDownload)
{
    const size_t kSize = 200000;
    const std::string url = FaultUrl("/data/" + std::to_string(kSize));
    const std::string list = s_app + "\\Default.twl";
    SetDWord(kRoot, "bShowBasket", 0);
    SetDWord(kRoot, "dwAutoTurnOff", 2);

    ProgramProcess app;
    ASSERT_TRUE(StartProcess(app, s_exe, ""));
    HWND hFrame = WaitForMainFrame(app.pi.dwProcessId, kLimitMs);
    ASSERT_NE(nullptr, hFrame);
    ASSERT_EQ(0, RunProcess(WinPath(TW_CLIENT_EXE), "\"" + url + "\"", kLimitMs));

    HWND hPrompt = nullptr;
    ASSERT_TRUE(WaitUntil([&] { return (hPrompt = FindDialogByCaption(app.pi.dwProcessId, "Auto Turn Off")) != nullptr; },
                          kLimitMs)) << "no Auto Turn Off prompt";
    EXPECT_EQ("All the downloads are finished. Tarnwick is going to do the auto turn off: exit tarnwick.",
              WindowText(::GetDlgItem(hPrompt, 1101)));
    std::string first = WindowText(hPrompt);
    SaveScreenshot(TW_UI_SHOT_DIR, "auto-turn-off-prompt", hPrompt);
    EXPECT_TRUE(WaitUntil([&] { return ::IsWindow(hPrompt) && WindowText(hPrompt) != first; }, 10000))
        << "the countdown does not run: " << first;
    EXPECT_NE(std::string::npos, WindowText(hPrompt).find(" sec. to close)")) << WindowText(hPrompt);
    // Nobody answers: when the countdown ends the program exits by itself.
    EXPECT_EQ(0, app.Wait(120000)) << "the program did not close itself";
    std::string record = ListRecord(ReadFileText(list), url);
    ASSERT_FALSE(record.empty()) << ReadFileText(list);
    EXPECT_NE(std::string::npos, record.find("Status : |5|")) << record;   // finished
    bool arrived = false;
    for (const auto& file : FilesIn(m_downloads))
        arrived = arrived || IsPatternFile(file.first, kSize);
    EXPECT_TRUE(arrived);
    SetDWord(kRoot, "dwAutoTurnOff", 0);
}
