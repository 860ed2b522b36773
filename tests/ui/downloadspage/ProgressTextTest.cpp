// The progress column's text: done and size with the percent, in 64-bit arithmetic (a size above 42 MB
// overflows done x 100 in 32 bits), and a size not known yet written as unknown.
#include <winsock2.h>
#include <windows.h>

#include <gtest/gtest.h>

#include "ui/DownloadsPP.h"

TEST(DownloadsPageProgressText, DoneAndSizeWithThePercentAndAnUnknownSizeAsUnknown)
{
    const struct
    {
        ULONGLONG done, total;
        const char* text;
    } cases[] = {
        {0, 0, "0 byte (0%)"},
        {300000, 300000, "292.97 KB (100%)"},
        {163840, 8000000, "160.00 KB / 7.63 MB (2%)"},
        {3000000000ull, 4000000000ull, "2.79 GB / 3.73 GB (75%)"},
        {50000000, 100000000, "47.68 MB / 95.37 MB (50%)"},
        {12345, 0, "12.06 KB / unknown"},
    };
    for (const auto& c : cases)
        EXPECT_STREQ(c.text, CDownloadsPP::FormatProgress(c.done, c.total, "unknown").GetString()) << c.done;
}
