// The traffic history (cap, automatic maximum, heights) and the traffic bar's graph drawn into a memory DC
// and read back.
#include <winsock2.h>
#include <windows.h>

#include <gtest/gtest.h>

#include "UikitTestSupport.h"
#include "core/FormatUtils.h"
#include "core/Settings.h"
#include "resources/resource.h"
#include "uikit/DrawingUtils.h"
#include "ui/TrafficBar.h"

using namespace uikit_test;

namespace {

TEST(TrafficHistory, HeightsAreScaledIn64BitsRaisedToOneAndClippedAboveTheTop)
{
    struct Case { DWORD value; int height; DWORD max; int expected; } cases[] = {
        {0, 30, 1, 0},
        {1, 30, 1000000, 1},              // a single byte stays visible
        {20480, 30, 10240, 31},           // above the scale: one pixel over the top
        {10240, 30, 10240, 30},
        {5120, 30, 10240, 15},
        {4000000, 1000, 5000000, 800},    // 1000 x 4000000 does not fit 32 bits
        {3000000000u, 40, 4000000000u, 30},
        {7, 30, 0, 1},                    // no maximum: only the "not zero" rule
        {0, 30, 0, 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.expected, CTrafficHistory::HeightOf(c.value, c.height, c.max)) << c.value << " / " << c.max;
}

TEST(TrafficHistory, KeepsAtMost2999SamplesNewestFirstAndClearsToOneZero)
{
    CTrafficHistory h;
    EXPECT_EQ(1, h.GetCount());
    EXPECT_EQ(0u, h.GetLatestSample());
    for (DWORD i = 1; i <= 3100; ++i) {
        h.AddBytes(i);
        h.Tick(i * 1000);
    }
    EXPECT_EQ(CTrafficHistory::MaxSamples, h.GetCount());
    EXPECT_EQ(3100u, h.GetLatestSample());
    EXPECT_EQ(3100u - 2998u, h.GetSample(2998));
    EXPECT_EQ(0u, h.GetCurrent());
    EXPECT_EQ(3100u, h.GetSecond());
    h.Clear();
    EXPECT_EQ(1, h.GetCount());
    EXPECT_EQ(0u, h.GetLatestSample());
}

TEST(TrafficHistory, AutomaticMaximumIsTheLargestShownSamplePlusOne)
{
    CTrafficHistory h;
    EXPECT_EQ(1u, h.ComputeMaximum(300));   // no traffic
    h.AddBytes(90000);
    h.Tick(1000);   // will be the oldest sample
    for (int i = 0; i < 10; ++i) {
        h.AddBytes(100 * i);
        h.Tick(2000 + 1000 * i);
    }
    // 11 samples; a graph 40 pixels wide shows (40 - 20) / 2 = 10 of them: the 90000 is not among them.
    EXPECT_EQ(901u, h.ComputeMaximum(40));
    EXPECT_EQ(90001u, h.ComputeMaximum(42));
    EXPECT_EQ(90001u, h.GetEffectiveMaximum());
    h.SetScale(10240);
    EXPECT_EQ(10240u, h.ComputeMaximum(40));
}

class TrafficBarTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_host.Create("Traffic bar", 640, 120));
        ASSERT_TRUE(m_bar.Create(IDD_TRAFFIC_BAR, &m_host));
        m_bar.MoveWindow(0, 0, 600, 50);
        m_bar.ShowWindow(SW_SHOW);
        PumpPending();
    }
    void TearDown() override
    {
        m_bar.DestroyWindow();
        m_host.DestroyWindow();
        SetTrafficBar_TrafficLimit(CTrafficHistory::AutomaticScale);
    }
    // Does any pixel of the column, rows y0..y1, have the colour?
    static bool ColumnHas(const CPixelCanvas& c, int x, int y0, int y1, COLORREF color)
    {
        for (int y = y0; y <= y1; ++y)
            if (c.At(x, y) == color)
                return true;
        return false;
    }

    CHostWnd m_host;
    CTrafficBar m_bar;
};

TEST_F(TrafficBarTest, WithoutTrafficTheGraphLiesOnTheBottomAndTheRateIsZero)
{
    const int w = 600, h = 50;
    CPixelCanvas canvas(w, h, RGB(1, 2, 3));
    RECT rc = {0, 0, w, h};
    m_bar.DrawBar(canvas.dc(), rc);
    EXPECT_EQ(1u, m_bar.GetHistory().GetEffectiveMaximum());
    // Black background, dark green grid: the horizontal grid line on the bottom row, vertical ones every
    // 8 pixels from the right.
    int gx = w - 2 - 2 * static_cast<int>(m_bar.GetHistory().GetSecond() % 4);
    EXPECT_EQ(RGB(0, 0x50, 0), canvas.At(gx, 40));
    EXPECT_EQ(RGB(0, 0x50, 0), canvas.At(gx - 8, 40));
    EXPECT_EQ(RGB(0, 0, 0), canvas.At(gx - 4, 40));
    EXPECT_EQ(RGB(0, 0x50, 0), canvas.At(300, h - 1));
    // The label: white text "0 byte/sec" right of x 22 in the top band.
    bool white = false;
    for (int x = 22; x < 80 && !white; ++x)
        white = ColumnHas(canvas, x, 2, 16, RGB(255, 255, 255));
    EXPECT_TRUE(white);
    EXPECT_EQ("0 byte/sec", std::string(FormatFileSize(0)) + "/sec");
    SaveWindowShot(m_bar.m_hWnd, "traffic-bar-idle");
}

TEST_F(TrafficBarTest, SamplesAreDrawnToScaleClippedAndShadedTowardsTheLeftEdge)
{
    const int w = 600, h = 50;
    m_bar.SetScale(10240);
    EXPECT_EQ(10240u, GetTrafficBar_TrafficLimit());
    CTrafficHistory& history = m_bar.GetHistory();
    // Oldest first: a long run of 1024 (a tenth of the height, below the labels), then 20480 (over the
    // top), then a single byte.
    for (int i = 0; i < 400; ++i) {
        history.AddBytes(1024);
        history.Tick(1000 * i);
    }
    history.AddBytes(20480);
    history.Tick(401000);
    history.AddBytes(1);
    history.Tick(402000);
    CPixelCanvas canvas(w, h, RGB(1, 2, 3));
    RECT rc = {0, 0, w, h};
    m_bar.DrawBar(canvas.dc(), rc);
    const COLORREF green = RGB(0, 255, 0);
    // Newest sample (1 byte) at x = w - 24, one pixel high; the next (20480) reaches the top row.
    EXPECT_TRUE(ColumnHas(canvas, w - 24, h - 2, h - 1, green));
    bool top = false;
    for (int x = w - 27; x <= w - 24 && !top; ++x)
        top = canvas.At(x, 0) == green;
    EXPECT_TRUE(top);
    // Further left, in full green away from the edge, shaded within 200 pixels of it.
    int y = h - CTrafficHistory::HeightOf(1024, h, 10240);
    EXPECT_EQ(green, canvas.At(401, y));
    int x = 51;   // on the segment that ends at x = 50
    EXPECT_EQ(ShadeColor(green, 0 - 50 + 200), canvas.At(x, y));
    // Nothing is drawn within 2 pixels of the left edge.
    EXPECT_FALSE(ColumnHas(canvas, 1, 0, h - 1, green));

    // The running second: a white line at x = w - 22 as high as its bytes.
    history.AddBytes(5120);
    m_bar.DrawCurrent(canvas.dc(), rc);
    EXPECT_EQ(RGB(255, 255, 255), canvas.At(w - 22, h - 5));
    EXPECT_EQ(RGB(255, 255, 255), canvas.At(w - 22, h - CTrafficHistory::HeightOf(5120, h, 10240) + 1));
    SaveWindowShot(m_bar.m_hWnd, "traffic-bar-scaled");

    m_bar.ClearHistory();
    EXPECT_EQ(1, history.GetCount());
    EXPECT_EQ(0u, history.GetLatestSample());
}

TEST_F(TrafficBarTest, TheModeLabelTakesTheModesColour)
{
    struct Case { int mode; COLORREF color; } cases[] = {
        {0, RGB(0, 255, 0)}, {1, RGB(255, 255, 0)}, {2, RGB(255, 0, 0)}, {3, RGB(255, 0, 0)}};
    int saved = GetTrafficMode();
    for (const Case& c : cases) {
        SetTrafficMode(c.mode);
        const int w = 300, h = 50;
        CPixelCanvas canvas(w, h, RGB(1, 2, 3));
        RECT rc = {0, 0, w, h};
        m_bar.DrawBar(canvas.dc(), rc);
        int found = 0;
        for (int x = 22; x < 120; ++x)
            for (int y = 16; y < h; ++y)
                found += canvas.At(x, y) == c.color;
        EXPECT_GT(found, 10) << c.mode;
    }
    SetTrafficMode(saved);
}

}  // namespace
