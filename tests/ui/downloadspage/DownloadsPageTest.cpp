// The downloads page in a window of the test process, fed by the real downloader with downloads from nginx:
// rows come for user downloads only and show their state; Move Up and Move Down move the selected rows past
// the unselected ones (and nothing when there is none to pass), and a new row set keeps the chosen rows; an
// Unauthorized status with the login prompt switched off asks nothing but plays the failure sound; with the
// properties window set to open and close by itself, a running download gets one that goes when it finishes.
#include <winsock2.h>
#include <windows.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "DownloaderTestSupport.h"
#include "RecordingSoundPlayer.h"
#include "UikitTestSupport.h"
#include "classlib/PropertySheet.h"
#include "classlib/WinApp.h"
#include "core/Settings.h"
#include "engine/DownloadStatus.h"
#include "engine/IDownloader.h"
#include "engine/IDownloadsView.h"
#include "resources/resource.h"
#include "ui/DownloadsPP.h"
#include "uikit/IHybridItem.h"

using namespace uikit_test;

namespace {

CWinApp g_app("UiDownloadsPageInProcessTest");

IUnknown* Id(IUnknown* p)
{
    IUnknown* unknown = nullptr;
    p->QueryInterface(IID_IUnknown, reinterpret_cast<void**>(&unknown));
    unknown->Release();
    return unknown;
}

class DownloadsPageTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        m_folder = ScratchFolder(::testing::UnitTest::GetInstance()->current_test_info()->name());
        m_pDownloader.reset(new CTestDownloader(m_folder + "list.twl"));
        ASSERT_TRUE(m_pDownloader->IsStarted());
        ASSERT_TRUE(m_host.Create("Downloads page", 900, 420));
        m_pSheet.reset(new CPropertySheet("Sheet", &m_host, 0));
        m_pSheet->AddPage(&m_page);
        ASSERT_TRUE(m_pSheet->Create(&m_host));
        m_pSheet->MoveWindow(0, 0, 900, 420);
        ASSERT_NE(nullptr, m_page.m_hWnd);
        PumpPending();
    }

    void TearDown() override
    {
        m_pSheet->DestroyWindow();
        m_host.DestroyWindow();
        m_pDownloader->Stop();
    }

    IDownloadItem* Add(const std::string& name, int client = ClientUser, int start = StartNormal)
    {
        return AddUrl(HttpUrl(name.c_str()), client, start);
    }

    IDownloadItem* AddUrl(const std::string& url, int client = ClientUser, int start = StartNormal)
    {
        CDownloadParams* params = new CDownloadParams;
        params->m_csOriginalURL = url.c_str();
        params->SetURL(url.c_str());
        params->m_csLocalFolder = m_folder.c_str();
        params->m_iClientID = client;
        params->m_iStartMode = start;
        int id = -1;
        IDownloadItem* item = nullptr;
        (*m_pDownloader)->AddDownload(params, &id, &item);
        if (item)
            m_items.push_back(item);
        return item;
    }

    int RowOf(IDownloadItem* item)
    {
        for (int i = 0; i < m_page.GetRowCount(); ++i)
            if (m_page.GetRowDownload(i) && Id(m_page.GetRowDownload(i)) == Id(item))
                return i;
        return -1;
    }

    // Clicks a row; with Ctrl held the click adds it to the selection.
    void ClickRow(int index, bool control)
    {
        CHybridCtrl& rows = m_page.GetRowsCtrl();
        int height = rows.GetContentHeight() / m_page.GetRowCount();
        LPARAM at = MAKELPARAM(60, index * height + height / 2 - rows.GetScrollPos());
        WPARAM flags = MK_LBUTTON | (control ? MK_CONTROL : 0);
        rows.SendMessage(WM_LBUTTONDOWN, flags, at);
        rows.SendMessage(WM_LBUTTONUP, control ? MK_CONTROL : 0, at);
    }

    void Command(UINT id) { m_page.SendMessage(WM_COMMAND, id, 0); }

    ~DownloadsPageTest() override
    {
        for (IDownloadItem* item : m_items)
            item->Release();
    }

    std::string m_folder;
    std::unique_ptr<CTestDownloader> m_pDownloader;
    CHostWnd m_host;
    std::unique_ptr<CPropertySheet> m_pSheet;
    CDownloadsPP m_page;
    std::vector<IDownloadItem*> m_items;
};

TEST_F(DownloadsPageTest, RowsShowUserDownloadsOnlyAndMoveUpAndDownPassTheUnselectedRows)
{
    ASSERT_TRUE(WritePatternFile(HttpRootPath("dp-a.bin"), 40000));
    ASSERT_TRUE(WritePatternFile(HttpRootPath("dp-b.bin"), 40000));
    ASSERT_TRUE(WritePatternFile(HttpRootPath("dp-c.bin"), 40000));
    ASSERT_TRUE(WritePatternFile(HttpRootPath("dp-hidden.bin"), 40000));
    // A download of the Internet search is finished first; it never gets a row.
    IDownloadItem* hidden = Add("dp-hidden.bin", ClientSearch);
    ASSERT_NE(nullptr, hidden);
    ASSERT_TRUE(PumpUntil([&] { return hidden->IsFinished() != FALSE; }, 20000));
    IDownloadItem* a = Add("dp-a.bin");
    IDownloadItem* b = Add("dp-b.bin");
    IDownloadItem* c = Add("dp-c.bin");
    ASSERT_TRUE(a && b && c);
    ASSERT_TRUE(PumpUntil([&] {
        return m_page.GetRowCount() == 3 && RowOf(c) == 2 && m_page.GetCellText(2, 3) == "Finished" &&
               m_page.GetCellText(0, 3) == "Finished" && m_page.GetCellText(1, 3) == "Finished";
    }, 30000));
    EXPECT_EQ(-1, RowOf(hidden));
    EXPECT_EQ("dp-a.bin", std::string(m_page.GetCellText(0, 1)));
    EXPECT_EQ("39.06 KB (100%)", std::string(m_page.GetCellText(0, 4)));
    SaveWindowShot(m_host.m_hWnd, "downloads-page-three-rows");

    // Rows 2 and 3 selected, row 1 not: both go before row 1, in their order.
    ClickRow(1, false);
    ClickRow(2, true);
    Command(ID_DL_MOVE_UP);
    ASSERT_TRUE(PumpUntil([&] { return RowOf(b) == 0 && RowOf(c) == 1 && RowOf(a) == 2; }, 20000))
        << RowOf(a) << RowOf(b) << RowOf(c);
    EXPECT_LT(b->GetListIndex(), c->GetListIndex());
    EXPECT_LT(c->GetListIndex(), a->GetListIndex());
    SaveWindowShot(m_host.m_hWnd, "downloads-page-moved-up");
    // At the top there is nothing to pass: Move Up asks nothing of the downloader, so the Move Down that
    // follows finds the order unchanged and takes both below row 3.
    Command(ID_DL_MOVE_UP);
    Command(ID_DL_MOVE_DOWN);
    ASSERT_TRUE(PumpUntil([&] { return RowOf(a) == 0 && RowOf(b) == 1 && RowOf(c) == 2; }, 20000))
        << RowOf(a) << RowOf(b) << RowOf(c);

    // A whole new row set from the downloader (the first one comes a moment after the start, when rows
    // may already be chosen) keeps the chosen rows: Move Up still takes b and c.
    CDownloadItemArray* rows = new CDownloadItemArray;
    for (IDownloadItem* item : {a, b, c})
        rows->Add(item);
    m_page.SendMessage(MsgDownloadRows, reinterpret_cast<WPARAM>(rows), 0);
    CUnknownArray chosen;
    m_page.GetRowsCtrl().GetSelectedItems(chosen);
    EXPECT_EQ(2, chosen.GetSize());
    Command(ID_DL_MOVE_UP);
    EXPECT_TRUE(PumpUntil([&] { return RowOf(b) == 0 && RowOf(c) == 1 && RowOf(a) == 2; }, 20000))
        << RowOf(a) << RowOf(b) << RowOf(c);
}

TEST_F(DownloadsPageTest, AnUnauthorizedStatusWithTheLoginPromptOffAsksNothingButPlaysTheFailureSound)
{
    CRecordingSoundPlayer sounds;
    BOOL savedShow = GetShowAuthorization();
    CString savedFile;
    BOOL savedEnable = GetSound(2, &savedFile);
    SetShowAuthorization(FALSE);
    SetSound(2, TRUE, "failure.wav");
    ASSERT_TRUE(WritePatternFile(HttpRootPath("auth\\dp-locked.bin"), 1000));
    IDownloadItem* locked = Add("auth/dp-locked.bin");
    ASSERT_NE(nullptr, locked);
    // The row shows the state once the events are applied; a prompt request would have been posted before.
    EXPECT_TRUE(PumpUntil([&] {
        return RowOf(locked) >= 0 && m_page.GetCellText(RowOf(locked), 3).Find("Unauthorized") >= 0;
    }, 20000)) << m_page.GetCellText(RowOf(locked), 3).GetString();
    PumpPending();
    EXPECT_EQ(0, m_page.GetPromptQueue().GetCount());
    bool failed = false;
    for (const std::string& file : CRecordingSoundPlayer::Played())
        failed = failed || file == "failure.wav";
    EXPECT_TRUE(failed);
    SetSound(2, savedEnable, savedFile);
    SetShowAuthorization(savedShow);
}

TEST_F(DownloadsPageTest, APropertiesWindowOpensWhenADownloadStartsAndClosesWhenItFinishes)
{
    const BOOL savedOpen = GetDnlPropAutoOpen(), savedClose = GetDnlPropAutoClose();
    SetDnlPropAutoOpen(TRUE);
    SetDnlPropAutoClose(TRUE);
    // A body sent slowly, so that the download is seen running.
    IDownloadItem* item = AddUrl(FaultUrl("/data/262144?slow=150"));
    ASSERT_NE(nullptr, item);
    EXPECT_TRUE(PumpUntil([&] { return m_page.GetPropertiesWindowCount() == 1; }, 30000));
    EXPECT_TRUE(PumpUntil([&] { return item->IsFinished() && m_page.GetPropertiesWindowCount() == 0; }, 60000))
        << m_page.GetPropertiesWindowCount();
    SetDnlPropAutoOpen(savedOpen);
    SetDnlPropAutoClose(savedClose);
}

}  // namespace
