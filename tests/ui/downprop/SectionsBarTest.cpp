// The sections bar element in a HybridCtrl, painted into a memory DC and sampled: its three modes, sizes
// beyond 4 GiB, unknown sizes, tiny ranges, the selected background, and bars filled from real downloads of
// the fault server (one announcing more than 4 GiB, one sent without a length).
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "DownloaderTestSupport.h"
#include "core/Settings.h"
#include "engine/DownloadStatus.h"
#include "ui/DownloadSectionsBar.h"
#include "uikit/support/HybridTestSupport.h"

namespace {

const COLORREF kBkgnd = 0x303030;
const COLORREF kTotal = 0x0000C0;
const COLORREF kSections = 0x00B000;
const COLORREF kActive = 0xC00000;
const COLORREF kCell = 0xF0E0D0;

const ULONGLONG kGiB = 1024ull * 1024 * 1024;

bool Near(COLORREF a, COLORREF b)
{
    return abs(int(GetRValue(a)) - int(GetRValue(b))) <= 8 && abs(int(GetGValue(a)) - int(GetGValue(b))) <= 8 &&
           abs(int(GetBValue(a)) - int(GetBValue(b))) <= 8;
}

// One bar filling a row of a control 404 pixels wide; the bar's drawing area is then 400 pixels wide in
// modes 0 and 1 (2 pixels in from each side) and in mode 2 (the two frames).
class SectionsBar : public ::testing::Test
{
protected:
    void SetUp() override
    {
        GetProgressColors(&m_saved[0], &m_saved[1], &m_saved[2], &m_saved[3]);
        SetProgressColors(kBkgnd, kTotal, kSections, kActive);
        m_parent.reset(new CSpyParent(404, 40));
        m_bar = new CDownloadSectionsBar;
        m_bar->AddRef();
        PrintMarkup(&m_parent->Ctrl(), "U(%o%c%C)", static_cast<IHybridElement*>(m_bar), kCell, &m_item);
        m_parent->Settle();
    }
    void TearDown() override
    {
        if (m_item)
            m_item->Release();
        m_bar->Release();
        m_parent.reset();
        SetProgressColors(m_saved[0], m_saved[1], m_saved[2], m_saved[3]);
    }

    RECT Cell() { return ItemRect(m_item); }
    // The bar's area in modes 0 and 1 (16 pixels centred, 2 pixels in).
    RECT Bar()
    {
        RECT rc = Cell();
        int top = rc.top + (rc.bottom - rc.top - 16) / 2;
        return {rc.left + 2, top + 2, rc.right - 2, top + 14};
    }
    // x of the given fraction of the bar (per mille), sampled on rows away from the frames.
    int X(const RECT& bar, int perMille) { return bar.left + (bar.right - bar.left) * perMille / 1000; }
    int UpperRow(const RECT& bar) { return bar.top + 3; }
    int LowerRow(const RECT& bar) { return bar.bottom - 3; }

    std::unique_ptr<CSpyParent> m_parent;
    CDownloadSectionsBar* m_bar = nullptr;
    IHybridItem* m_item = nullptr;
    COLORREF m_saved[4] = {};
};

TEST_F(SectionsBar, PreferredHeightIsSixteenPixels)
{
    EXPECT_EQ(16, m_bar->GetHeight(400));
    EXPECT_EQ(16, Cell().bottom - Cell().top);
    IDownloadSectionsBar* face = nullptr;
    ASSERT_EQ(S_OK, m_bar->QueryInterface(IID_IDownloadSectionsBar, reinterpret_cast<void**>(&face)));
    EXPECT_EQ(static_cast<IDownloadSectionsBar*>(m_bar), face);
    face->Release();
}

TEST_F(SectionsBar, ProgressAndSectionsOfAFileAboveFourGiB)
{
    // 6 GiB announced: 3 GiB done (half), written 0 .. 3 GiB, one connection at 3 GiB .. 3.75 GiB.
    CByteRangeArray written, active;
    written.Add(CByteRange(0, DWORD(3 * kGiB)));
    active.Add(CByteRange(DWORD(3 * kGiB), DWORD(3 * kGiB / 4)));
    m_bar->SetSections(3 * kGiB, 6 * kGiB, written, active);
    CCapture shot(m_parent->Ctrl());
    shot.Save("sections-bar-6gib");
    RECT bar = Bar();
    EXPECT_EQ(kCell, shot.Pixel(Cell().left, Cell().top));
    // Upper half: the done part in the total colour up to the middle, the rest in the background colour.
    EXPECT_EQ(kTotal, shot.Pixel(X(bar, 250), UpperRow(bar)));
    EXPECT_EQ(kTotal, shot.Pixel(X(bar, 490), UpperRow(bar)));
    EXPECT_EQ(kBkgnd, shot.Pixel(X(bar, 510), UpperRow(bar)));
    // Lower half: written to the middle, the connection's range to 5/8, then nothing.
    EXPECT_EQ(kSections, shot.Pixel(X(bar, 100), LowerRow(bar)));
    EXPECT_EQ(kSections, shot.Pixel(X(bar, 490), LowerRow(bar)));
    EXPECT_EQ(kActive, shot.Pixel(X(bar, 560), LowerRow(bar)));
    EXPECT_EQ(kActive, shot.Pixel(X(bar, 615), LowerRow(bar)));
    EXPECT_EQ(kBkgnd, shot.Pixel(X(bar, 640), LowerRow(bar)));
    EXPECT_EQ(kBkgnd, shot.Pixel(X(bar, 950), LowerRow(bar)));
    // The raised frame of each half.
    EXPECT_EQ(0xFFFFFFu, shot.Pixel(X(bar, 300), bar.top));
    EXPECT_EQ(0u, shot.Pixel(X(bar, 700), bar.bottom - 1));
}

TEST_F(SectionsBar, UnknownSizeDrawsNothingProportional)
{
    CByteRangeArray written, active;
    written.Add(CByteRange(0, 500000));
    active.Add(CByteRange(500000, 0xFFFFFFFF - 500000));
    m_bar->SetSections(500000, 0, written, active);
    CCapture shot(m_parent->Ctrl());
    RECT bar = Bar();
    for (int perMille : {5, 250, 500, 750, 990}) {
        EXPECT_EQ(kBkgnd, shot.Pixel(X(bar, perMille), UpperRow(bar))) << perMille;
        EXPECT_EQ(kBkgnd, shot.Pixel(X(bar, perMille), LowerRow(bar))) << perMille;
    }

    m_bar->SetRange(nullptr, 0, 1000, 0);
    m_parent->Settle();
    CCapture range(m_parent->Ctrl());
    RECT cell = Cell();
    int middle = (cell.top + cell.bottom) / 2;
    EXPECT_TRUE(Near(0xFFFFFF, range.Pixel(cell.left + 10, middle)));
    EXPECT_TRUE(Near(HybridGrey, range.Pixel(cell.left + 10, cell.top + 2)));
}

TEST_F(SectionsBar, RangeOfAFileAboveFourGiBAtLeastOnePixel)
{
    // One byte at 5 GiB of a 6 GiB file: a gradient in the active colour one pixel wide at 5/6 of the bar.
    m_bar->SetRange(nullptr, 5 * kGiB, 1, 6 * kGiB);
    m_parent->Settle();
    CCapture shot(m_parent->Ctrl());
    shot.Save("sections-bar-range");
    RECT cell = Cell();
    RECT inner = {cell.left + 2, cell.top + 2, cell.right - 2, cell.bottom - 2};
    int x = inner.left + int((inner.right - inner.left) * 5 / 6);
    EXPECT_EQ(kCell, shot.Pixel(cell.left, cell.top + 5));
    EXPECT_EQ(kCell, shot.Pixel(cell.left + 5, cell.top));
    EXPECT_TRUE(Near(kActive, shot.Pixel(x, inner.top))) << std::hex << shot.Pixel(x, inner.top);
    EXPECT_TRUE(Near(HybridGrey, shot.Pixel(x - 1, inner.top)));
    EXPECT_TRUE(Near(HybridGrey, shot.Pixel(x + 1, inner.top)));
    // Towards the middle row the gradient turns to white.
    COLORREF middle = shot.Pixel(x, (inner.top + inner.bottom - 1) / 2);
    EXPECT_GT(GetGValue(middle), 0xC0) << std::hex << middle;
    // The sunken frame one pixel outside the inner rectangle.
    EXPECT_EQ(HybridLightGrey, shot.Pixel(x, cell.top + 1));
    EXPECT_EQ(HybridGrey, shot.Pixel(x, cell.bottom - 2));
}

TEST_F(SectionsBar, SelectionColoursTheBackgroundOfTheBarsButNotOfTheRange)
{
    CByteRangeArray written, active;
    m_bar->SetSections(10, 100, written, active);
    m_item->SetSelected(true);
    m_parent->Settle();
    {
        CCapture shot(m_parent->Ctrl());
        EXPECT_EQ(::GetSysColor(COLOR_HIGHLIGHT) & 0xFFFFFF, shot.Pixel(Cell().left, Cell().top));
    }
    m_bar->SetRange(nullptr, 10, 10, 100);
    m_parent->Settle();
    CCapture shot(m_parent->Ctrl());
    EXPECT_EQ(kCell, shot.Pixel(Cell().left, Cell().top));
}

struct SpanCase
{
    ULONGLONG start, length, total;
    int width;
    bool drawn;
    int from, to;
};

TEST(SectionsBarSpan, ProportionalSpansInSixtyFourBits)
{
    const SpanCase cases[] = {
        {0, 50, 100, 200, true, 0, 100},
        {50, 50, 100, 200, true, 100, 200},
        // a tiny range still gets a pixel, also at the very end
        {123456789, 1, 0xFFFFFFFE, 400, true, 11, 12},
        {0xFFFFFFFD, 1, 0xFFFFFFFE, 400, true, 399, 400},
        // sizes beyond 32 bits (start x width would overflow 32-bit arithmetic long before)
        {4 * kGiB, 4 * kGiB, 8 * kGiB, 400, true, 200, 400},
        {3 * kGiB, kGiB, 6 * kGiB, 600, true, 300, 400},
        // a range reaching past the end is cut at the end
        {90, 50, 100, 100, true, 90, 100},
        // nothing for an unknown size, an empty range or bar, a start past the end
        {0, 10, 0, 100, false, 0, 0},
        {10, 0, 100, 100, false, 0, 0},
        {10, 10, 100, 0, false, 0, 0},
        {100, 10, 100, 100, false, 0, 0},
    };
    for (const SpanCase& c : cases) {
        int from = -1, to = -1;
        bool drawn = CDownloadSectionsBar::Span(c.start, c.length, c.total, 10, c.width, &from, &to);
        EXPECT_EQ(c.drawn, drawn) << c.start << "+" << c.length << " of " << c.total;
        if (drawn && c.drawn) {
            EXPECT_EQ(10 + c.from, from) << c.start << "+" << c.length << " of " << c.total;
            EXPECT_EQ(10 + c.to, to) << c.start << "+" << c.length << " of " << c.total;
        }
    }
}

// Bars filled from downloads of the real downloader.
class SectionsBarDownload : public SectionsBar
{
protected:
    void SetUp() override
    {
        SectionsBar::SetUp();
        m_folder = ScratchFolder(::testing::UnitTest::GetInstance()->current_test_info()->name());
        m_downloader.reset(new CTestDownloader(m_folder + "list.twl"));
        ASSERT_TRUE(m_downloader->IsStarted());
    }
    void TearDown() override
    {
        if (m_download)
            m_download->Release();
        m_downloader->Stop();
        m_downloader.reset();
        SectionsBar::TearDown();
    }
    void Show()
    {
        m_bar->SetDownload(m_download);
        m_parent->Settle();
    }

    std::string m_folder;
    std::unique_ptr<CTestDownloader> m_downloader;
    IDownloadItem* m_download = nullptr;
};

TEST_F(SectionsBarDownload, AnnouncedSizeAboveFourGiBShowsAsUnknown)
{
    m_download = AddTestDownload(m_downloader->Get(), FaultUrl("/data/100000?length=5000000000"), m_folder);
    ASSERT_NE(nullptr, m_download);
    ASSERT_TRUE(WaitUntil([&] { return m_download->GetStatus() == StatusFileTooBig; }, 30000))
        << std::hex << m_download->GetStatus();
    Show();
    EXPECT_EQ(CDownloadSectionsBar::ModeSections, m_bar->GetMode());
    CCapture shot(m_parent->Ctrl());
    RECT bar = Bar();
    // Not a wrapped 705 MB size with a part done: nothing proportional at all.
    for (int perMille : {5, 100, 500, 900}) {
        EXPECT_EQ(kBkgnd, shot.Pixel(X(bar, perMille), UpperRow(bar))) << perMille;
        EXPECT_EQ(kBkgnd, shot.Pixel(X(bar, perMille), LowerRow(bar))) << perMille;
    }
}

TEST_F(SectionsBarDownload, RunningDownloadOfUnknownSize)
{
    m_download = AddTestDownload(m_downloader->Get(), FaultUrl("/data/2000000?nolength=1&slow=100"), m_folder);
    ASSERT_NE(nullptr, m_download);
    ASSERT_TRUE(WaitUntil([&] { return m_download->GetBytesDone() > 32768; }, 30000));
    EXPECT_EQ(0u, m_download->GetSize());
    Show();
    CCapture shot(m_parent->Ctrl());
    shot.Save("sections-bar-unknown");
    RECT bar = Bar();
    for (int perMille : {5, 100, 500, 900}) {
        EXPECT_EQ(kBkgnd, shot.Pixel(X(bar, perMille), UpperRow(bar))) << perMille;
        EXPECT_EQ(kBkgnd, shot.Pixel(X(bar, perMille), LowerRow(bar))) << perMille;
    }
    m_download->Pause();
}

TEST_F(SectionsBarDownload, RunningDownloadOfKnownSize)
{
    m_download = AddTestDownload(m_downloader->Get(), FaultUrl("/data/2000000?slow=100"), m_folder);
    ASSERT_NE(nullptr, m_download);
    ASSERT_TRUE(WaitUntil([&] { return m_download->GetBytesDone() > 400000 && m_download->GetSize() != 0; }, 30000));
    m_download->Pause();
    ASSERT_TRUE(WaitUntil([&] { return m_download->IsPaused() != FALSE; }, 30000));
    Show();
    CByteRangeArray written, active;
    m_download->GetSections(written, active);
    ASSERT_FALSE(written.IsEmpty());
    CByteRange largest;
    for (const CByteRange& range : written)
        if (range.m_dwSize > largest.m_dwSize)
            largest = range;
    CCapture shot(m_parent->Ctrl());
    shot.Save("sections-bar-paused");
    RECT bar = Bar();
    int from, to;
    ASSERT_TRUE(CDownloadSectionsBar::Span(largest.m_dwStart, largest.m_dwSize, m_download->GetSize(), bar.left,
                                           bar.right - bar.left, &from, &to));
    ASSERT_GT(to - from, 4);
    EXPECT_EQ(kSections, shot.Pixel((from + to) / 2, LowerRow(bar)));
    EXPECT_EQ(kTotal, shot.Pixel(bar.left + 1, UpperRow(bar)));
    EXPECT_EQ(kBkgnd, shot.Pixel(X(bar, 990), UpperRow(bar)));
    EXPECT_EQ(kBkgnd, shot.Pixel(X(bar, 990), LowerRow(bar)));
}

}  // namespace
