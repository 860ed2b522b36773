// The log list and the Log page in a window of the test process: rows per text line, numbering that never
// resets, trimming to whole entries by the list's timer, the saved text, the rows' colours read back from a
// memory DC, and the page's entry message.
#include <winsock2.h>
#include <windows.h>
#include <commctrl.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>

#include "UikitTestSupport.h"
#include "core/Settings.h"
#include "resources/resource.h"
#include "ui/LogListCtrl.h"
#include "ui/LogPP.h"
#include "ui/MainPS.h"

using namespace uikit_test;

namespace {

class LogListTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_host.Create("Log list", 700, 300));
        HWND h = ::CreateWindowExA(0, WC_LISTVIEWA, "", WS_CHILD | WS_VISIBLE | WS_BORDER | LVS_REPORT |
                                   LVS_OWNERDRAWFIXED | LVS_NOSORTHEADER, 0, 0, 700, 300, m_host.m_hWnd,
                                   reinterpret_cast<HMENU>(IDC_LOG_LIST), nullptr, nullptr);
        ASSERT_NE(nullptr, h);
        ASSERT_TRUE(m_list.SubclassWindow(h));
        m_savedMax = GetLogEntryNumber();
    }
    void TearDown() override
    {
        SetLogEntryNumber(m_savedMax);
        m_host.DestroyWindow();
    }
    std::string Cell(int row, int column) { return std::string(m_list.GetItemText(row, column)); }
    std::string Header(int i)
    {
        char buf[64] = "";
        LVCOLUMNA col = {};
        col.mask = LVCF_TEXT;
        col.pszText = buf;
        col.cchTextMax = sizeof buf;
        ListView_GetColumn(m_list.m_hWnd, i, &col);
        return buf;
    }
    LPARAM ItemData(int row)
    {
        LVITEMA item = {};
        item.mask = LVIF_PARAM;
        item.iItem = row;
        ListView_GetItem(m_list.m_hWnd, &item);
        return item.lParam;
    }

    CHostWnd m_host;
    CLogListCtrl m_list;
    DWORD m_savedMax = 1000;
};

TEST_F(LogListTest, EachNonEmptyLineIsARowAndOnlyTheFirstCarriesNumberTypeDateAndTime)
{
    const char* headers[] = {"N", "Note", "Date", "Time", "Info"};
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(headers[i], Header(i));
    for (const char* text : {"A\r\n\r\nB\r\n", "A\n\nB\n"}) {
        m_list.DeleteAllItems();
        int before = m_list.GetEntryCounter();
        m_list.AddEntry(text, LogTypeReceived, FALSE);
        ASSERT_EQ(2, m_list.GetItemCount()) << text;
        EXPECT_EQ(std::to_string(before + 1), Cell(0, 0));
        EXPECT_EQ("Received", Cell(0, 1));
        EXPECT_FALSE(Cell(0, 2).empty());
        EXPECT_FALSE(Cell(0, 3).empty());
        EXPECT_EQ("A", Cell(0, 4));
        for (int c = 0; c < 4; ++c)
            EXPECT_EQ("", Cell(1, c)) << c;
        EXPECT_EQ("B", Cell(1, 4));
        EXPECT_EQ(LogTypeReceived, ItemData(0));
        EXPECT_EQ(LogTypeReceived, ItemData(1));
    }
}

TEST_F(LogListTest, NumbersAreNeverReusedNotByEmptyTextsNorAfterClearing)
{
    m_list.AddEntry("first", LogTypeSent, FALSE);
    m_list.AddEntry("", LogTypeSent, FALSE);       // no row, but a number
    m_list.AddEntry("\r\n\n", LogTypeSent, FALSE);  // the same
    m_list.AddEntry("fourth", LogTypeSent, FALSE);
    ASSERT_EQ(2, m_list.GetItemCount());
    EXPECT_EQ("1", Cell(0, 0));
    EXPECT_EQ("4", Cell(1, 0));
    m_list.DeleteAllItems();
    m_list.AddEntry("fifth", LogTypeSent, FALSE);
    ASSERT_EQ(1, m_list.GetItemCount());
    EXPECT_EQ("5", Cell(0, 0));
}

TEST_F(LogListTest, TheTimerKeepsTheNewestEntriesWhole)
{
    SetLogEntryNumber(3);
    for (int i = 1; i <= 5; ++i)
        m_list.AddEntry(("entry " + std::to_string(i) + "\nmore").c_str(), LogTypeNote, FALSE);
    ASSERT_EQ(10, m_list.GetItemCount());
    // The list's own 500 ms timer trims it.
    ASSERT_TRUE(PumpUntil([&] { return m_list.GetItemCount() == 6; }, 10000)) << m_list.GetItemCount();
    EXPECT_EQ("3", Cell(0, 0));
    EXPECT_EQ("entry 3", Cell(0, 4));
    EXPECT_EQ("more", Cell(1, 4));
    EXPECT_EQ("5", Cell(4, 0));
    // The next entry pushes out entry 3 as a whole.
    m_list.AddEntry("six\nlines\nhere", LogTypeNote, FALSE);
    ASSERT_TRUE(PumpUntil([&] { return m_list.GetItemCount() == 7; }, 10000)) << m_list.GetItemCount();
    EXPECT_EQ("4", Cell(0, 0));
    EXPECT_EQ("6", Cell(4, 0));
}

TEST_F(LogListTest, SavedTextHasADashLineBeforeEachEntryAndEveryNonEmptyCellOnALine)
{
    m_list.AddEntry("GET /\r\nHost: x", LogTypeNote, FALSE);
    m_list.AddEntry("done", LogTypeDownloadCompleted, FALSE);
    std::string path = tw_test::Env("TW_TEST_WORK_WIN") + "\\log.txt";
    ASSERT_TRUE(m_list.SaveTo(path.c_str()));
    std::string expected = "-----\r\n1\r\n \r\n" + Cell(0, 2) + "\r\n" + Cell(0, 3) + "\r\nGET /\r\nHost: x\r\n" +
                           "-----\r\n2\r\nDownload completed\r\n" + Cell(2, 2) + "\r\n" + Cell(2, 3) + "\r\ndone\r\n";
    EXPECT_EQ(expected, tw_test::ReadFileText(path));
    EXPECT_FALSE(m_list.SaveTo((tw_test::Env("TW_TEST_WORK_WIN") + "\\no such folder\\log.txt").c_str()));
}

TEST_F(LogListTest, RowsArePaintedInTheirTypesColourWithLinesBetweenEntries)
{
    m_list.AddEntry("red", LogTypeSiteNotFound, FALSE);
    m_list.AddEntry("green\nsecond line", LogTypeSent, FALSE);
    RECT rcClient;
    m_list.GetClientRect(&rcClient);
    CPixelCanvas canvas(rcClient.right, rcClient.bottom, RGB(1, 2, 3));
    for (int row = 0; row < m_list.GetItemCount(); ++row) {
        DRAWITEMSTRUCT dis = {};
        dis.CtlType = ODT_LISTVIEW;
        dis.itemID = static_cast<UINT>(row);
        dis.hwndItem = m_list.m_hWnd;
        dis.hDC = canvas.dc();
        dis.itemData = static_cast<ULONG_PTR>(ItemData(row));
        ListView_GetItemRect(m_list.m_hWnd, row, &dis.rcItem, LVIR_BOUNDS);
        m_list.DrawItem(&dis);
    }
    RECT r0, r1, r2;
    ListView_GetItemRect(m_list.m_hWnd, 0, &r0, LVIR_BOUNDS);
    ListView_GetItemRect(m_list.m_hWnd, 1, &r1, LVIR_BOUNDS);
    ListView_GetItemRect(m_list.m_hWnd, 2, &r2, LVIR_BOUNDS);
    int x = rcClient.right - 20;   // inside the Info column, right of any text
    EXPECT_EQ(CLogListCtrl::TypeColor(LogTypeSiteNotFound), canvas.At(x, (r0.top + r0.bottom) / 2));
    EXPECT_EQ(CLogListCtrl::TypeColor(LogTypeSent), canvas.At(x, (r1.top + r1.bottom) / 2));
    EXPECT_EQ(CLogListCtrl::TypeColor(LogTypeSent), canvas.At(x, (r2.top + r2.bottom) / 2));
    // A numbered row other than the first starts with a grey line; a continuation row does not.
    EXPECT_EQ(RGB(0xC0, 0xC0, 0xC0), canvas.At(x, r1.top));
    EXPECT_EQ(CLogListCtrl::TypeColor(LogTypeSent), canvas.At(x, r2.top));
    EXPECT_EQ(0xDCDCFFu, CLogListCtrl::TypeColor(LogTypeSiteNotFound));
    EXPECT_EQ(RGB(255, 255, 255), CLogListCtrl::TypeColor(23));
    EXPECT_EQ("", std::string(CLogListCtrl::TypeName(-1)));
    EXPECT_EQ(" ", std::string(CLogListCtrl::TypeName(LogTypeNote)));
    EXPECT_EQ("Listening", std::string(CLogListCtrl::TypeName(LogTypeListening)));
    SaveWindowShot(m_host.m_hWnd, "log-list");
}

}  // namespace
