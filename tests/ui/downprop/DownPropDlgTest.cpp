// The download properties window opened in this process on downloads of the real downloader against the
// fault server: its pages and texts, its sections moving while a five-section download runs, sums
// for several downloads, removal of its downloads, closing on request, its saved rectangle and its
// notification-area icon (through a recording stand-in for the shell); and the resources the program holds
// for it.
#include <gtest/gtest.h>

#include <winsock2.h>
#include <windows.h>
#include <commctrl.h>
#include <shellapi.h>

#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "DownloaderTestSupport.h"
#include "core/FormatUtils.h"
#include "core/Settings.h"
#include "core/TrafficMode.h"
#include "engine/DownloadParams.h"
#include "resources/resource.h"
#include "support/WaitUntil.h"
#include "ui/DownPropDetailPP.h"
#include "ui/DownPropDlg.h"
#include "ui/DownPropGeneralPP.h"
#include "ui/DownPropPS.h"
#include "ui/DownPropSectionsPP.h"
#include "ui/ShellNotifyIcon.h"
#include "ui/TrayIcon.h"
#include "uikit/HybridElements.h"
#include "uikit/IHybridItem.h"
#include "uikit/IItemArrangement.h"
#include "uikit/UnknownArray.h"
#include "ui/ProgramProcess.h"
#include "uikit/support/HybridTestSupport.h"

namespace {

// The condition never holds, so this ends only at the time limit. It lets the window handle its
// messages for a set time when there is no single state to wait for.
void Pump(DWORD ms)
{
    PumpUntil([] { return false; }, ms);
}

// Every text and edit text of the control, in tree order.
void CollectTexts(IItemArrangement* pArrangement, std::vector<std::string>& out)
{
    // A null arrangement adds nothing, so the recursion needs no check of its own.
    if (!pArrangement)
        return;
    CUnknownArray children;
    pArrangement->GetChildren(children);
    for (int i = 0; i < children.GetSize(); ++i) {
        IHybridItem* pItem = children.Get<IHybridItem>(i);
        IHybridElement* pElement = nullptr;
        if (pItem->GetElement(&pElement) && pElement) {
            ITextElement* pText = nullptr;
            IEditElement* pEdit = nullptr;
            // ITextElement is tried first and IEditElement only when that fails, so an element
            // that offers both is listed once. An element with neither adds nothing, and the fixed
            // indices used in the tests depend on that. Each interface obtained here is released
            // here.
            if (SUCCEEDED(pElement->QueryInterface(IID_ITextElement, reinterpret_cast<void**>(&pText))) && pText) {
                out.push_back(pText->GetText());
                pText->Release();
            } else if (SUCCEEDED(pElement->QueryInterface(IID_IEditElement, reinterpret_cast<void**>(&pEdit))) &&
                       pEdit) {
                out.push_back(pEdit->GetText());
                pEdit->Release();
            }
            pElement->Release();
        }
        IItemArrangement* pChild = nullptr;
        if (pItem->GetArrangement(&pChild) && pChild) {
            // An item's inner texts follow its own text and come before its next sibling's: an
            // item "A" holding "B", followed by "C", gives A, B, C. After() relies on this order
            // to find a value behind its label.
            CollectTexts(pChild, out);
            pChild->Release();
        }
    }
}

std::vector<std::string> Texts(CHybridCtrl& ctrl)
{
    // Stays empty when the control has no root arrangement, so a test that reads by index checks
    // the size first.
    std::vector<std::string> out;
    IItemArrangement* pRoot = nullptr;
    if (ctrl.GetRootArrangement(&pRoot) && pRoot) {
        CollectTexts(pRoot, out);
        pRoot->Release();
    }
    return out;
}

// The text right after a label ("" when the label is missing).
std::string After(const std::vector<std::string>& texts, const std::string& label)
{
    // The bound i + 1 keeps the read of the following text in range, also for an empty list, and
    // treats a label that is the last text as missing. The first match wins.
    for (size_t i = 0; i + 1 < texts.size(); ++i)
        if (texts[i] == label)
            return texts[i + 1];
    // The marker, such as "<no Status>", differs from a value that is really empty. Tests that
    // expect "" therefore fail if the label itself has gone.
    return "<no " + label + ">";
}

std::string Caption(HWND hWnd)
{
    // A caption longer than 511 characters is cut, as the buffer also holds the terminating null.
    char text[512] = "";
    ::GetWindowTextA(hWnd, text, sizeof(text));
    return text;
}

std::vector<std::string> TabTexts(CDownPropPS* pSheet)
{
    std::vector<std::string> out;
    HWND hTab = pSheet->GetTabControl();
    // A null tab control gives a count of 0 and so an empty list, which then differs from the
    // names a test expects.
    int count = static_cast<int>(::SendMessageA(hTab, TCM_GETITEMCOUNT, 0, 0));
    for (int i = 0; i < count; ++i) {
        // Cleared for each tab, so a failed request yields an empty text and not the previous
        // tab's. The message carries a pointer to this buffer, which works because the tab control
        // lives in the same process.
        char text[64] = "";
        TCITEMA item = {};
        item.mask = TCIF_TEXT;
        item.pszText = text;
        item.cchTextMax = sizeof(text);
        ::SendMessageA(hTab, TCM_GETITEMA, i, reinterpret_cast<LPARAM>(&item));
        out.push_back(text);
    }
    return out;
}

void SaveShot(HWND hWnd, const std::string& name)
{
    ::RedrawWindow(hWnd, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW | RDW_ALLCHILDREN);
    ::GdiFlush();
    // Messages are handled before the rectangle is read, so a move or repaint still pending is
    // finished when the picture is taken.
    Pump(700);
    RECT rc = tw_test::ShotRect(hWnd);
    tw_test::SaveScreenshot(TW_UI_SHOT_DIR, name, nullptr, &rc);
}

// The downloads page's side, recorded.
struct CRecordingOwner : public IDownPropOwner
{
    // Only the address is noted. The tests count these pointers and compare them with m_pDlg, but
    // never call through them, since the window is gone by then.
    void RemovePropertiesWindow(CDownPropDlg* pDlg) override { removed.push_back(pDlg); }
    std::vector<CDownPropDlg*> removed;
};

// The shell's notification-area calls, recorded.
std::mutex g_shellLock;
// Guarded by g_shellLock, which the tests also take when they read or clear the list.
std::vector<std::pair<DWORD, std::string>> g_shellCalls;
// Stands in for the shell call, so no icon appears on the desktop. The tip is copied because the
// data belongs to the caller, and TRUE tells the caller that the shell accepted the request.
BOOL RecordShellCall(DWORD message, NOTIFYICONDATAA* pData)
{
    std::lock_guard<std::mutex> lock(g_shellLock);
    g_shellCalls.push_back({message, pData->szTip});
    return TRUE;
}

// Runs a real downloader in a folder of its own and holds at most one properties window at a time.
// m_pDlg is the object and m_hDlg its handle, kept apart so that a test can ask whether the window
// still exists without touching the object. A test that sees its window close sets m_pDlg to null.
class DownProp : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Installed before any window exists, so that no icon call reaches the real shell; the
        // previous handler is kept for TearDown.
        m_previousShell = SetShellNotifyIconHandler(&RecordShellCall);
        // Written again for every test, which undoes the record with 0 downloads that the waiting
        // test leaves behind.
        SetModeRecord(TrafficFast, 5, 5, 64 * 1024 * 1024);
        SetTrafficMode(TrafficFast);
        // The folder's name ends with a separator, since file names are appended to it directly
        // here and in the expected local paths.
        m_folder = ScratchFolder(::testing::UnitTest::GetInstance()->current_test_info()->name());
        m_downloader.reset(new CTestDownloader(m_folder + "list.twl"));
        ASSERT_TRUE(m_downloader->IsStarted());
    }
    void TearDown() override
    {
        // The handle is asked first, because a test that stops at a failed ASSERT can leave m_pDlg
        // set after its window has closed.
        if (m_pDlg && ::IsWindow(m_hDlg))
            m_pDlg->Close();
        // The window goes first, then the references held by the tests, and the downloader last,
        // so nothing here uses an item after its downloader has stopped.
        for (IDownloadItem* pItem : m_items)
            pItem->Release();
        m_downloader->Stop();
        m_downloader.reset();
        // Reset here and not in the test that sets it, so that it is also done when that test ends
        // early at an ASSERT.
        SetDnlPropMinToTray(FALSE);
        SetShellNotifyIconHandler(m_previousShell);
    }

    IDownloadItem* Add(const std::string& url, int startMode = StartNormal)
    {
        IDownloadItem* pItem = AddTestDownload(m_downloader->Get(), url, m_folder, startMode);
        // The reference that comes with the item is kept here and released in TearDown, so tests
        // use the plain pointer and must not release it. A null item is returned but not stored.
        if (pItem)
            m_items.push_back(pItem);
        return pItem;
    }

    bool Open(const std::vector<IDownloadItem*>& items)
    {
        CDownloadItemArray array;
        for (IDownloadItem* pItem : items)
            array.Add(pItem);
        m_pDlg = new CDownPropDlg(&m_owner, array);
        // Only a window that could not be created is deleted here, and m_pDlg is cleared so that
        // TearDown does not close it. After a successful Create no test deletes the object.
        if (!m_pDlg->Create()) {
            delete m_pDlg;
            m_pDlg = nullptr;
            return false;
        }
        m_hDlg = m_pDlg->m_hWnd;
        // Clear of the screen's edge, so that screenshots show the whole frame.
        RECT rc;
        ::GetWindowRect(m_hDlg, &rc);
        // Only a window nearer than 20 pixels to the left or top is moved: one at 10, 50 goes to
        // 40, 40, while one at 60, 50 stays. The test of the saved rectangle depends on the second
        // case.
        if (rc.left < 20 || rc.top < 20)
            ::SetWindowPos(m_hDlg, nullptr, 40, 40, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
        return true;
    }
    bool IsOpen() { return ::IsWindow(m_hDlg) != FALSE; }
    CDownPropPS* Sheet() { return m_pDlg->GetSheet(); }

    std::string m_folder;
    std::unique_ptr<CTestDownloader> m_downloader;
    std::vector<IDownloadItem*> m_items;
    CRecordingOwner m_owner;
    CDownPropDlg* m_pDlg = nullptr;
    HWND m_hDlg = nullptr;
    PFN_SHELLNOTIFYICON m_previousShell = nullptr;
};

std::vector<std::string> SectionTexts(CDownPropSectionsPP* pPage)
{
    return Texts(pPage->GetCtrl());
}

TEST_F(DownProp, RunningFiveSectionDownloadShowsThreePagesAndItsSectionsMove)
{
    // 24 MB in 16 KB pieces 40 ms apart per connection: long enough to watch every section run.
    std::string url = FaultUrl("/data/24000000?slow=40");
    // With equal sections each connection carries 4,800,000 bytes, about 293 pieces of 16 KB,
    // which at 40 ms apiece takes nearly 12 seconds.
    IDownloadItem* pItem = Add(url);
    ASSERT_NE(nullptr, pItem);
    // The window is opened only once all five connections exist, as the row count and the "5
    // sections" text below depend on them.
    ASSERT_TRUE(WaitUntil([&] { return pItem->GetConnectionCount() == 5; }, 60000))
        << pItem->GetConnectionCount() << " " << FormatDownloadStatus(pItem).GetString();
    ASSERT_TRUE(Open({pItem}));

    EXPECT_EQ((std::vector<std::string>{"General", "Details", "Sections"}), TabTexts(Sheet()));
    EXPECT_EQ(0, Sheet()->GetActiveIndex());
    CDownPropSectionsPP* pSections = Sheet()->GetSectionsPage();
    ASSERT_NE(nullptr, pSections);
    // From here the waits pump messages: the window belongs to this thread and can refresh only
    // while its messages are dispatched.
    ASSERT_TRUE(PumpUntil([&] { return pSections->GetSectionRowCount() == 5; }))
        << pSections->GetSectionRowCount();

    // The caption: the percent and the file name.
    ASSERT_TRUE(PumpUntil([&] {
        std::string caption = Caption(m_hDlg);
        // Searched for and not compared, since the percent keeps changing; the name is the last
        // part of the URL's path, as in "3% 24000000".
        return caption.size() > 8 && caption.find("% 24000000") != std::string::npos;
    })) << Caption(m_hDlg);

    std::vector<std::string> details = Texts(Sheet()->GetDetailPage()->GetCtrl());
    EXPECT_EQ(url, After(details, "Original URL"));
    // Nothing redirects this download, so both addresses are the same.
    EXPECT_EQ(url, After(details, "Real URL"));
    EXPECT_EQ(m_folder + pItem->GetFileName().GetString(), After(details, "Local Path"));
    EXPECT_EQ("127.0.0.1 (127.0.0.1)", After(details, "Server"));
    EXPECT_EQ("Downloading", After(details, "Status"));
    // 24000000 / 1048576 is 22.888, shown as 22.89.
    EXPECT_EQ("22.89 MB (24000000 bytes)", After(details, "Size"));

    std::vector<std::string> general = Texts(Sheet()->GetGeneralPage()->GetCtrl());
    // The icon's row (an empty cell and the name), the site row (an empty cell, label, server, resume state).
    ASSERT_GE(general.size(), 6u);
    // The first texts are 0 empty, 1 the name, 2 empty, 3 "Site", 4 the server and 5 the resume
    // state. A row added above these would shift each fixed index used below.
    EXPECT_EQ(pItem->GetFileName().GetString(), general[1]);
    EXPECT_EQ("127.0.0.1", After(general, "Site"));
    EXPECT_EQ("Site allows resuming", general[5]);
    EXPECT_NE(std::string::npos, general[7].find(" of 22.89 MB is downloaded at ")) << general[7];
    // A find result of 0 means that the text begins with these words; the time after them varies.
    EXPECT_EQ(0u, general[9].find("Will be completed in ")) << general[9];
    EXPECT_NE(std::string::npos, After(general, "Status").find("5 sections")) << After(general, "Status");

    // Five rows numbered 1 to 5 below the headers, and they move: the texts change while it runs.
    std::vector<std::string> before = SectionTexts(pSections);
    // The summary (Min, Max, %), then N, From, To, % of each row (the headers are no texts).
    ASSERT_EQ(3u + 5 * 4, before.size());
    EXPECT_EQ("0", before[0]);
    for (int row = 0; row < 5; ++row) {
        // Three summary texts come first and each row has four: row 0 takes 3 to 6 and row 4 takes
        // 19 to 22, which makes the 23 texts asserted above.
        size_t at = 3 + 4 * static_cast<size_t>(row);
        EXPECT_EQ(std::to_string(row + 1), before[at]);
        EXPECT_LT(std::stoull(before[at + 1]), std::stoull(before[at + 2]));
        // Offsets count from 0 and the end is inclusive, so the last byte of 24000000 is 23999999.
        EXPECT_LE(std::stoull(before[at + 2]), 23999999u);
    }
    // The whole lists are compared, so a change in one number of one section is enough.
    ASSERT_TRUE(PumpUntil([&] { return SectionTexts(pSections) != before; }, 20000));

    for (int page = 0; page < 3; ++page) {
        Sheet()->SetActivePage(page);
        Pump(400);
        // In the order of the tabs asserted above, as the page index picks the name.
        static const char* const names[] = {"downprop-general", "downprop-details", "downprop-sections"};
        SaveShot(m_hDlg, names[page]);
    }
    // The download may still be running, so it is paused before TearDown.
    pItem->Pause();
}

TEST_F(DownProp, SeveralDownloadsShowOnlyDetailsWithSumsAndCommonValues)
{
    IDownloadItem* pFirst = Add(FaultUrl("/data/1000"));
    // The sizes differ so that a sum can be told from either one: 1000 + 3000 gives the 4000
    // expected below.
    IDownloadItem* pSecond = Add(FaultUrl("/data/3000"));
    ASSERT_TRUE(pFirst && pSecond);
    ASSERT_TRUE(WaitUntil([&] { return pFirst->IsFinished() && pSecond->IsFinished(); }, 30000));
    ASSERT_TRUE(Open({pFirst, pSecond}));
    EXPECT_EQ((std::vector<std::string>{"Details"}), TabTexts(Sheet()));
    EXPECT_EQ(nullptr, Sheet()->GetGeneralPage());
    EXPECT_EQ(nullptr, Sheet()->GetSectionsPage());
    // The two spaces are one after the percent sign and one that begins the count text " - %d
    // downloads".
    EXPECT_EQ("100%  - 2 downloads", Caption(m_hDlg));
    std::vector<std::string> details = Texts(Sheet()->GetDetailPage()->GetCtrl());
    // The two URLs differ, so this value is empty, while the next two show the part the downloads
    // share: the server and the folder.
    EXPECT_EQ("", After(details, "Original URL"));
    EXPECT_EQ("127.0.0.1", After(details, "Real URL"));
    EXPECT_EQ(m_folder, After(details, "Local Path"));
    EXPECT_EQ("Finished", After(details, "Status"));
    EXPECT_EQ(FormatSizeWithBytes(4000).GetString(), After(details, "Size"));
    EXPECT_EQ(std::string(FormatSizeWithBytes(4000).GetString()) + " 100% ", After(details, "Loaded"));
    EXPECT_EQ("", After(details, "Time left"));
    EXPECT_EQ("", After(details, "Attempt"));
    SaveShot(m_hDlg, "downprop-several");

    CDownloadItemArray same, other;
    // The reverse of the order given to Open: the comparison must ignore order, yet refuse a list
    // holding only one of the two.
    same.Add(pSecond);
    same.Add(pFirst);
    other.Add(pFirst);
    EXPECT_TRUE(m_pDlg->ShowsSameDownloads(same));
    EXPECT_FALSE(m_pDlg->ShowsSameDownloads(other));
}

TEST_F(DownProp, RemovingDownloadsKeepsTheWindowUntilTheLastIsGone)
{
    std::vector<IDownloadItem*> items;
    for (const char* path : {"/data/1000", "/data/2000", "/data/3000"})
        items.push_back(Add(FaultUrl(path)));
    ASSERT_TRUE(WaitUntil([&] {
        for (IDownloadItem* pItem : items)
            if (!pItem || !pItem->IsFinished())
                return false;
        return true;
    }, 30000));
    ASSERT_TRUE(Open(items));
    items[0]->PostRequest(new CDownloadRequest(items[0], RequestDelete), FALSE);
    // The deletion is carried out later by the downloader, so the caption is awaited before the
    // counts are checked.
    ASSERT_TRUE(PumpUntil([&] { return Caption(m_hDlg) == "100%  - 2 downloads"; })) << Caption(m_hDlg);
    EXPECT_TRUE(IsOpen());
    EXPECT_EQ(2, m_pDlg->GetDownloadCount());
    // The owner is not told while downloads remain, only when the window itself goes.
    EXPECT_TRUE(m_owner.removed.empty());

    items[1]->PostRequest(new CDownloadRequest(items[1], RequestDelete), FALSE);
    // Both requests are posted before messages are pumped, so the window may lose its last two
    // downloads in one go.
    items[2]->PostRequest(new CDownloadRequest(items[2], RequestDelete), FALSE);
    ASSERT_TRUE(PumpUntil([&] { return !IsOpen(); }));
    ASSERT_EQ(1u, m_owner.removed.size());
    EXPECT_EQ(m_pDlg, m_owner.removed[0]);
    // The window has closed by itself, so TearDown must not close it again.
    m_pDlg = nullptr;
}

TEST_F(DownProp, CloseRequestClosesAtTheNextTickAndTheRectangleIsKept)
{
    IDownloadItem* pItem = Add(FaultUrl("/data/1000"));
    ASSERT_TRUE(pItem && WaitUntil([&] { return pItem->IsFinished() != FALSE; }, 30000));
    ASSERT_TRUE(Open({pItem}));
    // A saved rectangle of no size: the window opens at its corner with the size of the template's frame.
    m_pDlg->Close();
    // A hidden window of no size serves only to hand its corner, 70, 80, to the settings.
    HWND hEmpty = ::CreateWindowExA(WS_EX_TOOLWINDOW, "STATIC", "", WS_POPUP, 70, 80, 0, 0, nullptr, nullptr,
                                    nullptr, nullptr);
    ASSERT_NE(nullptr, hEmpty);
    // Stored after the first window has closed, because closing saves that window's own rectangle,
    // as the end of this test shows, and would replace this one.
    SetDownPropWndRect(hEmpty);
    ::DestroyWindow(hEmpty);
    CDownloadItemArray one;
    one.Add(pItem);
    m_pDlg = new CDownPropDlg(&m_owner, one);
    ASSERT_TRUE(m_pDlg->Create());
    m_hDlg = m_pDlg->m_hWnd;
    RECT frame, window;
    ::GetWindowRect(::GetDlgItem(m_hDlg, IDC_DOWNPROP_FRAME), &frame);
    ::GetWindowRect(m_hDlg, &window);
    EXPECT_EQ(70, window.left);
    EXPECT_EQ(80, window.top);
    EXPECT_EQ(frame.right - frame.left, window.right - window.left);
    EXPECT_EQ(frame.bottom - frame.top, window.bottom - window.top);
    // Forgets the first window's closing, so that the count of 1 below belongs to the second.
    m_owner.removed.clear();

    ::MoveWindow(m_hDlg, 60, 50, 420, 380, TRUE);
    ::PostMessageA(m_hDlg, MsgDownPropClose, 0, 0);
    ASSERT_TRUE(PumpUntil([&] { return !IsOpen(); }, 5000));
    EXPECT_EQ(1u, m_owner.removed.size());
    m_pDlg = nullptr;
    RECT kept = GetDownPropWndRect();
    EXPECT_EQ(60, kept.left);
    EXPECT_EQ(50, kept.top);
    // Right and bottom are coordinates, not sizes: 60 + 420 and 50 + 380.
    EXPECT_EQ(480, kept.right);
    EXPECT_EQ(430, kept.bottom);

    // The next window opens where the last one was.
    ASSERT_TRUE(Open({pItem}));
    ::GetWindowRect(m_hDlg, &window);
    EXPECT_EQ(60, window.left);
    EXPECT_EQ(420, window.right - window.left);
    // Enter does not close it; Esc does.
    ::SendMessageA(m_hDlg, WM_COMMAND, IDOK, 0);
    EXPECT_TRUE(IsOpen());
    ::SendMessageA(m_hDlg, WM_COMMAND, IDCANCEL, 0);
    // Checked without pumping: the window must already be gone when the sent message returns.
    EXPECT_FALSE(IsOpen());
    m_pDlg = nullptr;
}

TEST_F(DownProp, MinimisedToTheTrayTheIconShowsThePercentWithATipThatFits)
{
    SetDnlPropMinToTray(TRUE);
    std::string longName(180, 'x');
    std::string url = FaultUrl(("/data/1000?disp=" + longName).c_str());
    // The URL comes to more than 240 characters, so the tip has to be cut.
    IDownloadItem* pItem = Add(url + "&pad=" + std::string(60, 'p'));
    ASSERT_TRUE(pItem && WaitUntil([&] { return pItem->IsFinished() != FALSE; }, 30000));
    ASSERT_TRUE(Open({pItem}));
    {
        std::lock_guard<std::mutex> lock(g_shellLock);
        // Drops calls made while opening, so that only those caused by minimising are looked at.
        g_shellCalls.clear();
    }
    ::SendMessageA(m_hDlg, WM_SYSCOMMAND, SC_MINIMIZE, 0);
    std::string tip;
    ASSERT_TRUE(PumpUntil([&] {
        // Held only while the condition is tested. RecordShellCall takes the same lock and may run
        // on this thread while messages are pumped, so holding it across the wait would block for
        // good.
        std::lock_guard<std::mutex> lock(g_shellLock);
        for (auto& call : g_shellCalls)
            if (call.first == NIM_ADD || call.first == NIM_MODIFY)
                tip = call.second;
        return !tip.empty();
    }, 10000));
    EXPECT_LE(tip.size(), static_cast<size_t>(CTrayIcon::kMaxTipLength));
    // The state " (100 %)" has 8 characters and must survive the cut. The size check keeps the
    // subtraction from wrapping round on a short tip.
    EXPECT_EQ(" (100 %)", tip.size() > 8 ? tip.substr(tip.size() - 8) : tip) << tip;
    // The cut is made at the end of the URL, so its first 40 characters are intact.
    EXPECT_EQ(0u, tip.find(url.substr(0, 40))) << tip;
    EXPECT_FALSE(::IsWindowVisible(m_hDlg));

    ::SendMessageA(m_hDlg, WM_COMMAND, ID_DOWNPROP_RESTORE, 0);
    ASSERT_TRUE(PumpUntil([&] { return ::IsIconic(m_hDlg) == FALSE; }, 10000));
    ASSERT_TRUE(PumpUntil([&] {
        std::lock_guard<std::mutex> lock(g_shellLock);
        // The last call must be the deletion, so an icon added again after the restore would fail
        // here.
        return !g_shellCalls.empty() && g_shellCalls.back().first == NIM_DELETE;
    }, 10000));
}

TEST_F(DownProp, WaitingDownloadsShowAnEmptyStatusAndTakeThePriorityChosen)
{
    // No download may run: both wait.
    SetModeRecord(TrafficFast, 0, 5, 64 * 1024 * 1024);
    // Added only after the record allows no running downloads; otherwise it could start at once.
    IDownloadItem* pFirst = Add(FaultUrl("/data/1000"));
    IDownloadItem* pSecond = Add(FaultUrl("/data/2000"));
    ASSERT_TRUE(pFirst && pSecond);
    // Lets the scheduler look at the downloads first, so that the waiting status is its decision
    // and not just the state before its first pass.
    WaitForSchedulePass(m_downloader->Get());
    ASSERT_EQ(StatusWaiting, pFirst->GetStatus()) << std::hex << pFirst->GetStatus();
    ASSERT_TRUE(Open({pFirst}));
    std::vector<std::string> details = Texts(Sheet()->GetDetailPage()->GetCtrl());
    // The two pages differ on purpose: Details leaves the status of a waiting download empty,
    // while General names it.
    EXPECT_EQ("", After(details, "Status"));
    EXPECT_EQ("Waiting", After(Texts(Sheet()->GetGeneralPage()->GetCtrl()), "Status"));
    // Nothing written yet: Min and Max are 0, and there is no connection row.
    std::vector<std::string> sections = Texts(Sheet()->GetSectionsPage()->GetCtrl());
    // These are the three summary texts, Min, Max and the percent, with no row after them.
    EXPECT_EQ((std::vector<std::string>{"0", "0", "0"}), sections);
    // Closed before the next Open, which overwrites m_pDlg and m_hDlg.
    m_pDlg->Close();

    ASSERT_TRUE(Open({pFirst, pSecond}));
    m_pDlg->SetPriorityAll(7);
    ASSERT_TRUE(WaitUntil([&] { return pFirst->GetPriority() == 7 && pSecond->GetPriority() == 7; }, 10000));
    // The priority events bring a refresh; the page's combo box then shows the common priority.
    ASSERT_TRUE(PumpUntil([&] { return Caption(m_hDlg) == "0%  - 2 downloads"; }));
    // Two refresh periods leave room for at least one full refresh after the caption matched, so
    // the picture shows the new priority.
    Pump(2 * CDownPropDlg::RefreshMs);
    SaveShot(m_hDlg, "downprop-waiting");
}

TEST_F(DownProp, ASiteThatIgnoresRangesShowsThatItBlocksResuming)
{
    IDownloadItem* pItem = Add(FaultUrl("/data/4000000?norange=1&slow=100"));
    ASSERT_NE(nullptr, pItem);
    // The resume state is known only after the server has answered without a range, so both that
    // and the size are awaited before opening.
    ASSERT_TRUE(WaitUntil([&] { return pItem->IsRangesReset() && pItem->GetSize() != 0; }, 30000));
    ASSERT_TRUE(Open({pItem}));
    std::vector<std::string> general = Texts(Sheet()->GetGeneralPage()->GetCtrl());
    ASSERT_GE(general.size(), 6u);
    // The same cell that reads "Site allows resuming" for a server that honours ranges.
    EXPECT_EQ("Site blocks resuming", general[5]);
    SaveShot(m_hDlg, "downprop-blocks-resuming");
    pItem->Pause();
}

TEST_F(DownProp, LosingTheActivationClosesTheWindowWhenAsked)
{
    IDownloadItem* pItem = Add(FaultUrl("/data/1000"));
    ASSERT_TRUE(pItem && WaitUntil([&] { return pItem->IsFinished() != FALSE; }, 30000));
    SetCloseDnlPropInactive(TRUE);
    ASSERT_TRUE(Open({pItem}));
    ::SetForegroundWindow(m_hDlg);
    // The window must really have the activation before it can lose it.
    ASSERT_TRUE(PumpUntil([&] { return ::GetForegroundWindow() == m_hDlg; }, 10000));
    HWND hOther = ::CreateWindowExA(0, "STATIC", "other", WS_POPUP | WS_VISIBLE, 600, 500, 100, 60, nullptr,
                                    nullptr, nullptr, nullptr);
    ASSERT_NE(nullptr, hOther);
    ::SetForegroundWindow(hOther);
    // Kept in a variable because a failed ASSERT leaves the test at once; the setting is put back
    // and the other window destroyed first.
    bool closed = PumpUntil([&] { return !IsOpen(); }, 10000);
    SetCloseDnlPropInactive(FALSE);
    ::DestroyWindow(hOther);
    ASSERT_TRUE(closed);
    EXPECT_EQ(1u, m_owner.removed.size());
    m_pDlg = nullptr;
}

// One call of TrayTip: the name, the state shown in brackets, the greatest length allowed and the
// tip expected.
struct TipCase
{
    std::string name, state;
    int max;
    std::string tip;
};

TEST(DownPropTrayTip, TipsAreCutToFitKeepingTheState)
{
    // " (45 %)" takes 7 characters and the dots 3, leaving 117 of 127 for the name. With " (100
    // %)" a name of 119 fits exactly, 119 + 8 = 127, while 120 is cut to 116 plus dots. When even
    // the state is too long for the limit, the name is dropped and the state itself is cut.
    const TipCase cases[] = {
        {"http://a/b", "45 %", 127, "http://a/b (45 %)"},
        {std::string(130, 'n'), "45 %", 127, std::string(127 - 7 - 3, 'n') + "... (45 %)"},
        {std::string(120, 'n'), "100 %", 127, std::string(127 - 8 - 3, 'n') + "... (100 %)"},
        {std::string(119, 'n'), "100 %", 127, std::string(119, 'n') + " (100 %)"},
        {"3 downloads", "Paused", 127, "3 downloads (Paused)"},
        {"name", "long state", 8, "long sta"},
    };
    for (const TipCase& c : cases) {
        CString tip = CDownPropDlg::TrayTip(c.name.c_str(), c.state.c_str(), c.max);
        EXPECT_EQ(c.tip, tip.GetString()) << c.name;
        EXPECT_LE(tip.GetLength(), c.max);
    }
}

TEST(DownPropTrayTip, IconsFollowThePercent)
{
    // The values agree with percent x 18 / 100 rounded down: 5 gives 0.9 and so icon 0, 6 gives
    // 1.08 and so icon 1, 99 gives 17.82 and so icon 17. Only a full 100 reaches icon 18.
    EXPECT_EQ(IDI_DOWNPROP_TRAY_0, CDownPropDlg::TrayIconForPercent(0));
    EXPECT_EQ(IDI_DOWNPROP_TRAY_0, CDownPropDlg::TrayIconForPercent(5));
    EXPECT_EQ(IDI_DOWNPROP_TRAY_1, CDownPropDlg::TrayIconForPercent(6));
    EXPECT_EQ(IDI_DOWNPROP_TRAY_9, CDownPropDlg::TrayIconForPercent(50));
    EXPECT_EQ(IDI_DOWNPROP_TRAY_17, CDownPropDlg::TrayIconForPercent(99));
    EXPECT_EQ(IDI_DOWNPROP_TRAY_18, CDownPropDlg::TrayIconForPercent(100));
}

// The program's own module holds the window's templates, icons, texts and its icon's menu.
TEST(DownPropProgramResources, TemplatesIconsTextsAndTheTrayMenu)
{
    // Loaded as data, so the program's resources can be read without running any of its code.
    HMODULE hProgram = ::LoadLibraryExA(tw_test::WinPath(TW_PROGRAM_EXE).c_str(), nullptr, LOAD_LIBRARY_AS_DATAFILE);
    ASSERT_NE(nullptr, hProgram) << TW_PROGRAM_EXE;
    for (int id : {IDD_DOWNPROP, IDD_DOWNPROP_GENERAL, IDD_DOWNPROP_DETAILS, IDD_DOWNPROP_SECTIONS})
        EXPECT_NE(nullptr, ::FindResourceA(hProgram, MAKEINTRESOURCEA(id), MAKEINTRESOURCEA(5))) << id;
    // These are looked up below as resource type 14, a group of icons; the dialog templates above
    // are type 5.
    std::vector<int> icons = {IDI_DOWNPROP_FILE, IDI_DOWNPROP_ONE, IDI_DOWNPROP_SEVERAL, IDI_DOWNPROP_ONE_BIG,
                              IDI_DOWNPROP_SEVERAL_BIG, IDI_DOWNPROP_TRAY_FAILED, IDI_DOWNPROP_TRAY_PAUSED};
    // Goes through all the percents, so no value can lead to an icon the program lacks; the
    // repeated ids do no harm.
    for (int percent = 0; percent <= 100; ++percent)
        icons.push_back(CDownPropDlg::TrayIconForPercent(percent));
    for (int id : icons)
        EXPECT_NE(nullptr, ::FindResourceA(hProgram, MAKEINTRESOURCEA(id), MAKEINTRESOURCEA(14))) << id;
    auto text = [&](UINT id) {
        char buf[256] = "";
        // Returns the length without the terminating null, or 0 for a missing text, which then
        // gives an empty string and fails the comparison.
        int n = ::LoadStringA(hProgram, id, buf, sizeof buf);
        return std::string(buf, n > 0 ? n : 0);
    };
    EXPECT_EQ("%d downloads", text(IDS_DOWNPROP_TIP_COUNT));
    EXPECT_EQ(" - %d downloads", text(IDS_DOWNPROP_CAPTION_COUNT));
    EXPECT_EQ("%s of %s is downloaded at %s/sec", text(IDS_DOWNPROP_PROGRESS));
    EXPECT_EQ("<redirected>", text(IDS_DOWNPROP_REDIRECTED));
    HMENU hMenu = ::LoadMenuA(hProgram, MAKEINTRESOURCEA(IDM_CONTEXT_MENUS));
    ASSERT_NE(nullptr, hMenu);
    // Picks the popup by position, not by command id, so reordering the menu's popups breaks it.
    // The popup belongs to hMenu and is destroyed with it.
    HMENU hTray = ::GetSubMenu(hMenu, IDM_DOWNPROP_TRAY_POPUP);
    ASSERT_NE(nullptr, hTray);
    char caption[64] = "";
    ::GetMenuStringA(hMenu, IDM_DOWNPROP_TRAY_POPUP, caption, sizeof caption, MF_BYPOSITION);
    EXPECT_STREQ("Tray (dnl prop)", caption);
    EXPECT_EQ(1, ::GetMenuItemCount(hTray));
    EXPECT_EQ(static_cast<UINT>(ID_DOWNPROP_RESTORE), ::GetMenuItemID(hTray, 0));
    ::DestroyMenu(hMenu);
    ::FreeLibrary(hProgram);
}

}  // namespace
