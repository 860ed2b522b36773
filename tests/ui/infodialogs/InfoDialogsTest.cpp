// The About box's content and link, the pieces of the system information report (operating system names,
// processors, proxy texts, a save that fails), the collector stopping for a window that is gone, and the
// progress window's open, move and close, all in this process. Its resources carry the program's About box,
// report and version block, so "the program's own file" is this test's.
#include <windows.h>
#include <shlwapi.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "uikit/UnknownArray.h"
#include "core/FileVersionInfo.h"
#include "uikit/HybridDefs.h"
#include "uikit/HybridElements.h"
#include "uikit/IHybridItem.h"
#include "uikit/IItemArrangement.h"
#include "uikit/support/UikitTestSupport.h"
#include "resources/resource.h"
#include "ui/AboutDlg.h"
#include "ui/OperatingSystemName.h"
#include "ui/ProgressDlg.h"
#include "ui/ShellOpen.h"
#include "ui/SystemInfoCollector.h"
#include "ui/SystemInfoDlg.h"

using uikit_test::PumpUntil;

namespace {

// A row copied out of the control. It keeps no interface pointers, so it stays usable after
// everything it was read from has been released.
struct CTextRow
{
    std::string text;
    int style;
    int id;
    RECT rect;
};

// The text rows of the control's root list, in order.
std::vector<CTextRow> TextRows(CHybridCtrl& ctrl)
{
    std::vector<CTextRow> rows;
    IItemArrangement* pRoot = nullptr;
    // No root list gives an empty vector, which the caller's check on the row count then reports.
    if (!ctrl.GetRootArrangement(&pRoot))
        return rows;
    CUnknownArray children;
    pRoot->GetChildren(children);
    for (int i = 0; i < children.GetSize(); i++) {
        // The item is used straight from the array without a Release here, while the root, the
        // element and the text interface come through out parameters and are each released once.
        IHybridItem* pItem = children.Get<IHybridItem>(i);
        IHybridElement* pElement = nullptr;
        ITextElement* pText = nullptr;
        if (pItem->GetElement(&pElement)) {
            // Children whose element does not answer to ITextElement are skipped, so an index into
            // the result counts text rows and not the children of the root list.
            if (SUCCEEDED(pElement->QueryInterface(IID_ITextElement, reinterpret_cast<void**>(&pText)))) {
                // The text is copied into the row before the interface is released. The empty
                // braces zero the rectangle until GetRect fills it.
                CTextRow row{pText->GetText(), pItem->GetStyle(), pItem->GetId(), {}};
                pItem->GetRect(&row.rect);
                rows.push_back(row);
                pText->Release();
            }
            pElement->Release();
        }
    }
    pRoot->Release();
    return rows;
}

// A global because the handler is a plain function and cannot capture a test's local list. It
// keeps its entries between uses, so a test clears it before installing the handler.
std::vector<std::string> g_opened;
// Takes the place of the real shell call: it notes the target and reports success, so no browser
// starts.
BOOL RecordShellOpen(HWND, const char* pszTarget, int)
{
    g_opened.push_back(pszTarget);
    return TRUE;
}

// The About box created without a modal loop, so the test can pump messages and measure it. The
// destructor removes the window even when a failed ASSERT leaves the test early.
class CModelessAbout : public CAboutDlg
{
public:
    ~CModelessAbout() override
    {
        // There is no handle when Create failed or the window has already been destroyed.
        if (GetSafeHwnd())
            DestroyWindow();
    }
};

}  // namespace

TEST(AboutBox, ShowsTheBuiltFileVersionIsAsWideAsItsHeaderAndOpensTheLink)
{
    CFileVersionInfo version;
    ASSERT_TRUE(version.HasData());
    g_opened.clear();
    // The earlier handler is kept so that it can be put back at the end of the test.
    PFN_SHELLOPEN previous = SetShellOpenHandler(RecordShellOpen);

    CModelessAbout dlg;
    ASSERT_TRUE(dlg.Create(IDD_ABOUTBOX));
    dlg.ShowWindow(SW_SHOW);
    // The condition is never true, so this pumps messages for the full 200 ms and lets the dialog
    // lay itself out and paint before it is measured.
    PumpUntil([] { return false; }, 200);

    std::vector<CTextRow> rows = TextRows(dlg.GetTextCtrl());
    ASSERT_EQ(4u, rows.size());
    EXPECT_EQ("Tarnwick", rows[0].text);
    EXPECT_EQ("Version: " + std::string(version.GetProductVersion().GetString()), rows[1].text);
    // The line above compares two readings of the version resource, which would also agree if both
    // were wrong in the same way. The literal pins the value itself.
    EXPECT_EQ("Version: 1.0.0.1", rows[1].text);
    // Of the third row only the multi-line flag is checked; its wording may change freely.
    EXPECT_NE(0, rows[2].style & StyleMultiLine);
    EXPECT_EQ("Visit us at www.example.com/tarnwick", rows[3].text);
    EXPECT_EQ(CAboutDlg::LinkItemId, rows[3].id);

    // The client area: the header's width; the text below the header; OK 5 pixels above the bottom.
    HBITMAP hHeader = static_cast<HBITMAP>(::LoadImageA(::GetModuleHandleA(nullptr), MAKEINTRESOURCEA(IDB_ABOUT_HEADER),
                                                        IMAGE_BITMAP, 0, 0, 0));
    ASSERT_NE(nullptr, hHeader);
    // The size is read from the resource, so a new header picture needs no new numbers here.
    // GetObject copies the dimensions, which remain valid once the bitmap is deleted.
    BITMAP bm = {};
    ::GetObjectA(hHeader, sizeof bm, &bm);
    ::DeleteObject(hHeader);
    RECT rcClient;
    dlg.GetClientRect(&rcClient);
    EXPECT_EQ(bm.bmWidth, rcClient.right);
    RECT rcText, rcOk;
    dlg.GetTextCtrl().GetWindowRect(&rcText);
    ::GetWindowRect(dlg.GetDlgItem(IDOK), &rcOk);
    // GetWindowRect answers in screen coordinates; both rectangles are brought into the dialog's
    // client area, whose origin is 0,0, before they are compared with rcClient.
    dlg.ScreenToClient(&rcText);
    dlg.ScreenToClient(&rcOk);
    EXPECT_EQ(bm.bmHeight, rcText.top);
    EXPECT_EQ(dlg.GetTextCtrl().GetContentHeight(), rcText.bottom - rcText.top);
    EXPECT_LE(rcText.right, rcClient.right);
    EXPECT_EQ(rcClient.bottom - 5, rcOk.bottom);
    EXPECT_EQ(rcClient.right - 5, rcOk.right);
    EXPECT_GT(rcOk.top, rcText.bottom);

    uikit_test::SaveWindowShot(dlg.m_hWnd, "about-box-in-process");

    // A click on the link opens the web page and leaves the box open.
    const RECT& link = rows[3].rect;
    // Mouse messages carry client coordinates of the window that receives them, here the text
    // control. The point lies 10 pixels inside the link's left edge and halfway down its row.
    LPARAM at = MAKELPARAM(link.left + 10, (link.top + link.bottom) / 2);
    ::SendMessageA(dlg.GetTextCtrl().m_hWnd, WM_MOUSEMOVE, 0, at);
    ::SendMessageA(dlg.GetTextCtrl().m_hWnd, WM_LBUTTONDOWN, MK_LBUTTON, at);
    ::SendMessageA(dlg.GetTextCtrl().m_hWnd, WM_LBUTTONUP, 0, at);
    // Pumping lets an open that the click has only queued take place as well.
    EXPECT_TRUE(PumpUntil([] { return !g_opened.empty(); }, 5000));
    EXPECT_EQ(std::vector<std::string>{"http://www.example.com/tarnwick"}, g_opened);
    EXPECT_TRUE(dlg.IsWindow());
    SetShellOpenHandler(previous);
}

// Runs made-up version records through the formatter, so names of systems other than the one
// running the test are covered. An empty service pack leaves two spaces before "(Build", and an
// unlisted NT version such as 6.1 leaves the product name out but keeps the rest.
TEST(SystemInfo, OperatingSystemNamesFromVersionRecords)
{
    struct Case
    {
        // Only the low word of the build number is shown: 0x0A280A28 has the low word 0x0A28,
        // which is 2600.
        DWORD platform, major, minor, build;
        const char* servicePack;
        bool extended;
        BYTE productType;
        // When 0x80 and 0x2 are both set, 0x80 decides: the expected name is DataCenter Server and
        // not Advanced Server.
        WORD suite;
        const char* registryType;
        const char* expected;
    } cases[] = {
        {VER_PLATFORM_WIN32s, 3, 10, 0, "", true, 0, 0, nullptr, " Microsoft Win32s"},
        {VER_PLATFORM_WIN32_WINDOWS, 4, 0, 950, " A", false, 0, 0, nullptr, " Microsoft Windows 95"},
        {VER_PLATFORM_WIN32_WINDOWS, 4, 0, 1111, " B", false, 0, 0, nullptr, " Microsoft Windows 95 OSR2"},
        {VER_PLATFORM_WIN32_WINDOWS, 4, 0, 1212, " C", false, 0, 0, nullptr, " Microsoft Windows 95 OSR2"},
        {VER_PLATFORM_WIN32_WINDOWS, 4, 10, 1998, " ", false, 0, 0, nullptr, " Microsoft Windows 98"},
        {VER_PLATFORM_WIN32_WINDOWS, 4, 10, 2222, " A", false, 0, 0, nullptr, " Microsoft Windows 98 SE"},
        {VER_PLATFORM_WIN32_WINDOWS, 4, 90, 3000, "", false, 0, 0, nullptr, " Microsoft Windows Me"},
        {VER_PLATFORM_WIN32_WINDOWS, 5, 0, 3000, "", false, 0, 0, nullptr, ""},
        {VER_PLATFORM_WIN32_NT, 4, 0, 1381, "Service Pack 6", false, 0, 0, "WINNT",
         "Microsoft Windows NT Professional version 4.0 Service Pack 6 (Build 1381)"},
        {VER_PLATFORM_WIN32_NT, 4, 0, 1381, "", false, 0, 0, "lanmannt",
         "Microsoft Windows NT Server version 4.0  (Build 1381)"},
        {VER_PLATFORM_WIN32_NT, 4, 0, 1381, "", false, 0, 0, "ServerNT",
         "Microsoft Windows NT Advanced Server version 4.0  (Build 1381)"},
        {VER_PLATFORM_WIN32_NT, 3, 51, 1057, "", false, 0, 0, "Other", "Microsoft Windows NT version 3.51  (Build 1057)"},
        {VER_PLATFORM_WIN32_NT, 5, 0, 2195, "Service Pack 4", true, VER_NT_WORKSTATION, 0, nullptr,
         "Microsoft Windows 2000 Professional Service Pack 4 (Build 2195)"},
        {VER_PLATFORM_WIN32_NT, 5, 1, 0x0A280A28, "Service Pack 3", true, VER_NT_WORKSTATION, 0x200, nullptr,
         "Microsoft Windows XP Personal Service Pack 3 (Build 2600)"},
        {VER_PLATFORM_WIN32_NT, 5, 0, 2195, "", true, VER_NT_SERVER, 0x80 | 0x2, nullptr,
         "Microsoft Windows 2000 DataCenter Server  (Build 2195)"},
        {VER_PLATFORM_WIN32_NT, 5, 0, 2195, "", true, VER_NT_SERVER, 0x2, nullptr,
         "Microsoft Windows 2000 Advanced Server  (Build 2195)"},
        {VER_PLATFORM_WIN32_NT, 5, 0, 2195, "", true, VER_NT_SERVER, 0, nullptr, "Microsoft Windows 2000 Server  (Build 2195)"},
        {VER_PLATFORM_WIN32_NT, 6, 1, 7601, "Service Pack 1", true, VER_NT_WORKSTATION, 0, nullptr,
         " Professional Service Pack 1 (Build 7601)"},
    };
    for (const Case& c : cases) {
        OSVERSIONINFOEXA ex = {};
        // The size field tells the two record forms apart, so a case for the short form states the
        // short size although the buffer is the long one.
        ex.dwOSVersionInfoSize = c.extended ? sizeof ex : sizeof(OSVERSIONINFOA);
        ex.dwPlatformId = c.platform;
        ex.dwMajorVersion = c.major;
        ex.dwMinorVersion = c.minor;
        ex.dwBuildNumber = c.build;
        lstrcpynA(ex.szCSDVersion, c.servicePack, sizeof ex.szCSDVersion);
        ex.wProductType = c.productType;
        ex.wSuiteMask = c.suite;
        // Exactly one of the two record pointers is set. The cast works because the long structure
        // begins with the same fields as the short one; the registry product type goes only with
        // the short form.
        CString text = c.extended ? FormatOperatingSystemName(&ex, nullptr, nullptr)
                                  : FormatOperatingSystemName(nullptr, reinterpret_cast<OSVERSIONINFOA*>(&ex), c.registryType);
        EXPECT_STREQ(c.expected, text) << c.major << "." << c.minor << " " << c.servicePack;
    }
    EXPECT_STREQ("", FormatOperatingSystemName(nullptr, nullptr, nullptr));
    // The real name depends on the machine, so it is only required not to be empty.
    EXPECT_FALSE(GetOperatingSystemName().IsEmpty());
}

namespace {

struct CRow
{
    std::string label, value;
    bool operator==(const CRow& o) const { return label == o.label && value == o.value; }
};
// Lets GoogleTest print rows when a comparison fails. It must stay in the namespace of CRow to be
// found by argument-dependent lookup.
std::ostream& operator<<(std::ostream& os, const CRow& r) { return os << "(" << r.label << ", " << r.value << ")"; }

// The sink holds a reference to the caller's vector, which must outlive it. Label and value are
// copied into strings during the call.
SystemInfoSink Recorder(std::vector<CRow>& rows)
{
    return [&rows](const char* label, const char* value) {
        rows.push_back({label, value});
        return true;
    };
}

// A registry key of the current user that exists as long as the object does. Deleting the tree
// before creating it removes what an interrupted run may have left; the destructor closes the
// handle and then deletes the tree by its path.
class CScratchKey
{
public:
    explicit CScratchKey(const char* path) : m_path(path)
    {
        ::SHDeleteKeyA(HKEY_CURRENT_USER, path);
        ::RegCreateKeyExA(HKEY_CURRENT_USER, path, 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &m_key, nullptr);
    }
    ~CScratchKey()
    {
        ::RegCloseKey(m_key);
        ::SHDeleteKeyA(HKEY_CURRENT_USER, m_path.c_str());
    }
    // A null sub writes to the key itself, since an empty subkey name opens the same key again.
    // The stored size counts the terminating null, so "p:1" takes 4 bytes.
    void SetString(const char* sub, const char* name, const char* value)
    {
        HKEY h = nullptr;
        ::RegCreateKeyExA(m_key, sub ? sub : "", 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &h, nullptr);
        ::RegSetValueExA(h, name, 0, REG_SZ, reinterpret_cast<const BYTE*>(value), lstrlenA(value) + 1);
        ::RegCloseKey(h);
    }
    void SetDWord(const char* name, DWORD value)
    {
        ::RegSetValueExA(m_key, name, 0, REG_DWORD, reinterpret_cast<const BYTE*>(&value), sizeof value);
    }
    HKEY m_key = nullptr;

private:
    std::string m_path;
};

}  // namespace

// Subkey 0 has both values: the name wins and loses its leading spaces. Subkey 1 has only the
// identifier, which is used instead. There is no subkey 2, so the search ends and subkey 3 is not
// reported.
TEST(SystemInfo, ProcessorsTakeTheNameOrElseTheIdentifierAndStopAtTheFirstGap)
{
    CScratchKey cpu("Software\\TarnwickTest\\CentralProcessor");
    cpu.SetString("0", "ProcessorNameString", "   Fast Chip 3000");
    cpu.SetString("0", "Identifier", "x86 Family 6");
    cpu.SetString("1", "Identifier", "x86 Family 15 Model 2");
    cpu.SetString("3", "Identifier", "after the gap");
    std::vector<CRow> rows;
    CollectProcessors(cpu.m_key, Recorder(rows));
    EXPECT_EQ((std::vector<CRow>{{"Processor 0", "Fast Chip 3000"}, {"Processor 1", "x86 Family 15 Model 2"}}), rows);
}

// With a server the state follows it in brackets; with a missing or empty server the row holds the
// state alone. A missing ProxyEnable counts as Disable, and an autoconfig address adds a row of
// its own in front.
TEST(SystemInfo, ProxyRows)
{
    struct Case
    {
        const char* autoConfig;
        const char* server;
        int enable;   // -1: no value
        std::vector<CRow> expected;
    } cases[] = {
        {nullptr, "proxy.example:8080", 0, {{"IE proxy", "proxy.example:8080 (Disable)"}}},
        {nullptr, "proxy.example:8080", 1, {{"IE proxy", "proxy.example:8080 (Enable)"}}},
        {nullptr, nullptr, 1, {{"IE proxy", "Enable"}}},
        {nullptr, "", -1, {{"IE proxy", "Disable"}}},
        {"http://wpad/proxy.pac", "p:1", 1, {{"IE proxy autoconfig", "http://wpad/proxy.pac"}, {"IE proxy", "p:1 (Enable)"}}},
    };
    for (const Case& c : cases) {
        // Made afresh for each case, so a value written by one case cannot reach the next.
        CScratchKey settings("Software\\TarnwickTest\\InternetSettings");
        // Null leaves the value out altogether, which is a different case from writing an empty
        // string.
        if (c.autoConfig)
            settings.SetString(nullptr, "AutoConfigURL", c.autoConfig);
        if (c.server)
            settings.SetString(nullptr, "ProxyServer", c.server);
        if (c.enable >= 0)
            settings.SetDWord("ProxyEnable", static_cast<DWORD>(c.enable));
        std::vector<CRow> rows;
        CollectProxyRows(settings.m_key, Recorder(rows));
        EXPECT_EQ(c.expected, rows) << (c.server ? c.server : "(none)");
    }
}

TEST(SystemInfo, RowsComeInTheReportOrder)
{
    std::vector<CRow> rows;
    CollectSystemInfo(Recorder(rows));
    // The eleven fixed labels listed below and at least one processor or drive row.
    ASSERT_GE(rows.size(), 12u);
    EXPECT_EQ((CRow{"General", ""}), rows[0]);
    EXPECT_EQ((CRow{"Application", "Tarnwick 1.0.0.1"}), rows[1]);
    std::vector<std::string> labels;
    // Rows whose number depends on the machine are left out: labels that begin with the ten
    // characters "Processor " and drive labels such as "C:\". The rest must match exactly, so an
    // "IE proxy autoconfig" row in the user's settings would fail the comparison.
    for (const CRow& r : rows)
        if (r.label.compare(0, 10, "Processor ") != 0 && r.label.find(":\\") == std::string::npos)
            labels.push_back(r.label);
    EXPECT_EQ((std::vector<std::string>{"General", "Application", "Operating system", "Total physical memory",
                                        "Available physical memory", "Network", "Version of Windows Sockets",
                                        "Version of WinInet", "Version of Internet Explorer", "IE proxy", "Drives"}),
              labels);
    // Wine's C: drive is there, with its volume and sizes.
    bool drive = false;
    for (const CRow& r : rows)
        drive = drive || (r.label == "C:\\" && r.value.find(" free of ") != std::string::npos);
    EXPECT_TRUE(drive);
}

TEST(SystemInfo, ReportTextAndAFailingSave)
{
    std::vector<CString> lines = {"General", "Application: Tarnwick 1.0.0.1", "-----------------------------------"};
    // Every line ends with CR LF, the last one included.
    EXPECT_STREQ("General\r\nApplication: Tarnwick 1.0.0.1\r\n-----------------------------------\r\n",
                 JoinReportLines(lines));
    char temp[MAX_PATH];
    ::GetTempPathA(sizeof temp, temp);
    std::string path = std::string(temp) + "tw-report-test.txt";
    ASSERT_TRUE(SaveReportLines(path.c_str(), lines));
    EXPECT_EQ(std::string(JoinReportLines(lines).GetString()), tw_test::ReadFileText(path));
    // Held open by another without sharing: the save says it failed.
    HANDLE hLock = ::CreateFileA(path.c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING, 0, nullptr);
    // A share mode of 0 makes any other attempt to open the file fail until this handle is closed.
    ASSERT_NE(INVALID_HANDLE_VALUE, hLock);
    EXPECT_FALSE(SaveReportLines(path.c_str(), lines));
    ::CloseHandle(hLock);
    // A missing folder is a failure too: the save does not create it.
    EXPECT_FALSE(SaveReportLines((std::string(temp) + "no-such-folder\\Report.txt").c_str(), lines));
    ::DeleteFileA(path.c_str());
}

namespace {

class CModelessReport : public CSystemInfoDlg
{
public:
    ~CModelessReport() override
    {
        if (GetSafeHwnd())
            DestroyWindow();
    }
};

}  // namespace

TEST(SystemInfo, ReportListsTheRowsAndOffersItsButtonsOnlyWhenGatheringHasEnded)
{
    CModelessReport dlg;
    ASSERT_TRUE(dlg.Create(IDD_SYSTEMINFO));
    // The collector's rows arrive through this thread's messages: none has been taken yet.
    for (int id : {IDC_SYSINFO_SAVE, IDC_SYSINFO_COPY, IDC_SYSINFO_SEND})
        EXPECT_FALSE(::IsWindowEnabled(dlg.GetDlgItem(id))) << id;
    EXPECT_TRUE(::IsWindowEnabled(dlg.GetDlgItem(IDCANCEL)));
    dlg.ShowWindow(SW_SHOW);
    // The condition is tested on the thread that owns the dialog, between its messages. Buttons
    // enabled within one handler are therefore seen together, and waiting for Copy is enough for
    // the other two.
    ASSERT_TRUE(PumpUntil([&] { return ::IsWindowEnabled(dlg.GetDlgItem(IDC_SYSINFO_COPY)) != FALSE; }, 30000));
    EXPECT_TRUE(::IsWindowEnabled(dlg.GetDlgItem(IDC_SYSINFO_SAVE)));
    EXPECT_TRUE(::IsWindowEnabled(dlg.GetDlgItem(IDC_SYSINFO_SEND)));
    EXPECT_STREQ("System Information", dlg.GetWindowText());

    const std::vector<CString>& lines = dlg.GetReportLines();
    // The twelve rows required of the collector and the two rule lines before Network and Drives.
    ASSERT_GE(lines.size(), 14u);
    EXPECT_STREQ("General", lines[0]);
    EXPECT_STREQ("Application: Tarnwick 1.0.0.1", lines[1]);
    auto ruleBefore = [&](const char* heading) {
        for (size_t i = 1; i < lines.size(); i++)
            if (lines[i] == heading)
                return lines[i - 1] == "-----------------------------------";
        return false;
    };
    EXPECT_TRUE(ruleBefore("Network"));
    EXPECT_TRUE(ruleBefore("Drives"));
    // The rows fill the control's width: label one third, value two thirds.
    RECT rcCtrl, rcClient;
    ::GetWindowRect(dlg.GetDlgItem(IDC_SYSINFO_TEXT), &rcCtrl);
    dlg.GetClientRect(&rcClient);
    EXPECT_EQ(rcClient.right, rcCtrl.right - rcCtrl.left);
    uikit_test::SaveWindowShot(dlg.m_hWnd, "system-information-in-process");
}

namespace {

// A window that takes the collector's rows; it goes away after the first one, as a report closed early.
class CClosingReceiver : public CWnd
{
public:
    // Must be set before the collector starts, because WindowProc uses it on the first row.
    CSystemInfoLink* m_pLink = nullptr;
    int m_rows = 0;
    int m_done = 0;
    void Make()
    {
        const char* cls = RegisterWndClass(0);
        RECT rc = {0, 0, 10, 10};
        CreateEx(0, cls, "receiver", WS_POPUP, rc, static_cast<HWND>(nullptr), 0);
    }
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override
    {
        if (message == MsgSystemInfoRow) {
            m_rows++;
            // The link is closed while the window still exists, and only then is the window
            // destroyed. The test expects neither another row nor the done message after this.
            m_pLink->Close();
            DestroyWindow();
            return 0;
        }
        if (message == MsgSystemInfoDone) {
            m_done++;
            return 0;
        }
        return CWnd::WindowProc(message, wParam, lParam);
    }
};

}  // namespace

TEST(SystemInfo, CollectorSendsNothingToAReportThatHasGone)
{
    CClosingReceiver receiver;
    receiver.Make();
    ASSERT_TRUE(receiver.IsWindow());
    // The link is built on the window handle, so the window has to be made first.
    receiver.m_pLink = new CSystemInfoLink(receiver.m_hWnd);
    HANDLE hThread = nullptr;
    ASSERT_TRUE(StartSystemInfoCollector(receiver.m_pLink, &hThread));
    ASSERT_NE(nullptr, hThread);
    // The rows reach the receiver through this thread's messages, so the test polls the thread
    // handle with a zero timeout and keeps pumping instead of blocking on it.
    EXPECT_TRUE(PumpUntil([&] { return ::WaitForSingleObject(hThread, 0) == WAIT_OBJECT_0; }, 30000));
    ::CloseHandle(hThread);
    EXPECT_EQ(1, receiver.m_rows);
    EXPECT_EQ(0, receiver.m_done);
    // The receiver only closes the link. The test gives up its own reference here, after the
    // thread has ended and the counts are read.
    receiver.m_pLink->Release();
}

namespace {

HWND ProgressCtrl()
{
    HWND h = GetProgressWindow();
    return h ? ::GetDlgItem(h, IDC_PROGRESS_TEXT) : nullptr;
}

}  // namespace

TEST(ProgressWindow, OpensOnItsOwnThreadMovesClosesAndOpensAgain)
{
    // Nothing open: moving and closing do nothing.
    EXPECT_EQ(nullptr, GetProgressWindow());
    SetProgressWindowPos(5);
    CloseProgressWindow();

    // Zero is no thread's id, so the first round passes the comparison below. The second round
    // compares with the thread of the first and so shows that a new one was started.
    DWORD firstThread = 0;
    // The second round opens the window without a text. The cast gives both list elements the same
    // type, which the deduction of the list needs.
    for (const char* text : {"Loading download list", static_cast<const char*>(nullptr)}) {
        ASSERT_TRUE(OpenProgressWindow(200, text));
        HWND hWnd = GetProgressWindow();
        ASSERT_NE(nullptr, hWnd);
        DWORD thread = ::GetWindowThreadProcessId(hWnd, nullptr);
        EXPECT_NE(::GetCurrentThreadId(), thread);
        EXPECT_NE(firstThread, thread);
        firstThread = thread;
        EXPECT_EQ(0, ::GetWindowLongA(hWnd, GWL_STYLE) & WS_CAPTION);
        // Laid out: the control takes the full client width, 3 pixels free above and below.
        HWND hCtrl = ProgressCtrl();
        ASSERT_NE(nullptr, hCtrl);
        // The window is laid out on its own thread, so this thread only waits and has nothing to
        // pump. A control 40 pixels high needs a client height of 46; the lower bound of 20
        // rejects a control that has not been sized yet.
        EXPECT_TRUE(tw_test::WaitUntil([&] {
            RECT rcClient, rcCtrl;
            ::GetClientRect(hWnd, &rcClient);
            ::GetWindowRect(hCtrl, &rcCtrl);
            return rcCtrl.bottom - rcCtrl.top > 20 && rcClient.bottom == rcCtrl.bottom - rcCtrl.top + 6 &&
                   rcClient.right == rcCtrl.right - rcCtrl.left;
        }, 10000));
        for (int pos = 0; pos <= 200; pos += 50)
            SetProgressWindowPos(pos);
        // A close from elsewhere (Alt+F4) does not take the window from its caller.
        ::SendMessageA(hWnd, WM_CLOSE, 0, 0);
        ::SendMessageA(hWnd, WM_KEYDOWN, VK_ESCAPE, 0);
        // SendMessage returns only after the window's thread has handled the message, so both
        // attempts to close it are over by now.
        EXPECT_EQ(hWnd, GetProgressWindow());
        if (text) {
            RECT rc;
            ::GetWindowRect(hWnd, &rc);
            tw_test::SaveScreenshot(TW_UIKIT_SHOT_DIR, "progress-window", hWnd, &rc);
        }
        CloseProgressWindow();
        // The window is forgotten as soon as the close call returns, while its destruction on the
        // other thread may take longer and is waited for below.
        EXPECT_EQ(nullptr, GetProgressWindow());
        EXPECT_TRUE(tw_test::WaitUntil([&] { return !::IsWindow(hWnd); }, 10000));
        // No handle usually means that the thread has already gone, so there is nothing left to
        // wait for. SYNCHRONIZE is the only right the wait needs.
        HANDLE hThread = ::OpenThread(SYNCHRONIZE, FALSE, thread);
        if (hThread) {
            EXPECT_EQ(WAIT_OBJECT_0, ::WaitForSingleObject(hThread, 10000));
            ::CloseHandle(hThread);
        }
    }
}
