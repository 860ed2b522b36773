// Size, duration and percentage texts; trailing characters; byte order.
#include <gtest/gtest.h>

#include "core/FormatUtils.h"

TEST(FormatFileSize, Table)
{
    struct Case { LONGLONG n; int style; const char* text; };
    const Case cases[] = {
        { 0, 0, "0 byte" },          { 1023, 0, "1023 byte" },     { -5, 0, "-5 byte" },
        { 1024, 0, "1.00 KB" },      { 1048575, 0, "1024.00 KB" }, { 1048576, 0, "1.00 MB" },
        { 1073741823, 0, "1024.00 MB" }, { 1073741824, 0, "1.00 GB" },
        { 5368709120LL, 0, "5.00 GB" },  // above 4 GiB: no 32-bit wrap
        { 1536, 1, "1K" },           { 1023, 1, "1023b" },         { 3145728, 1, "3M" },
        { 6442450944LL, 1, "6G" },   { 1024, 2, "" },              { 1024, -1, "" },
    };
    for (const Case& c : cases)
        EXPECT_STREQ(FormatFileSize(c.n, c.style), c.text) << c.n << " style " << c.style;
}

TEST(FormatDuration, Table)
{
    struct Case { UINT s; const char* text; };
    const Case cases[] = { { 0, "0 sec" }, { 59, "59 sec" }, { 60, "1.0 min" }, { 90, "1.5 min" },
                           { 3599, "60.0 min" }, { 3600, "1.0 hours" }, { 86399, "24.0 hours" },
                           { 86400, "1.0 days" }, { 4000000000u, "46296.3 days" } };
    for (const Case& c : cases)
        EXPECT_STREQ(FormatDuration(c.s), c.text) << c.s;
}

TEST(CalcPercent, SixtyFourBitAndZeroTotal)
{
    EXPECT_EQ(CalcPercent(0, 5), 0);
    EXPECT_EQ(CalcPercent(3, 1), 33);
    EXPECT_EQ(CalcPercent(100, 100), 100);
    // part * 100 overflows 32 bits above ~42 MB
    EXPECT_EQ(CalcPercent(6000000000LL, 3000000000LL), 50);
}

TEST(TextHelpers, TrailingCharAndByteSwap)
{
    CString s;
    EnsureTrailingBackslash(s);
    EXPECT_STREQ(s, "\\");
    s = "C:\\dir";
    EnsureTrailingBackslash(s);
    EnsureTrailingBackslash(s);
    EXPECT_STREQ(s, "C:\\dir\\");
    s = "a";
    EnsureTrailingChar(s, '/');
    EXPECT_STREQ(s, "a/");
    EXPECT_EQ(ByteSwap32(0x11223344u), 0x44332211u);
    EXPECT_EQ(ByteSwap32(0xFF000000u), 0x000000FFu);
}
