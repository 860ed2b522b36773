// Byte ranges and the choice of the next section.
#include <gtest/gtest.h>

#include "engine/ByteRange.h"
#include "engine/DownloadItem.h"

// Checks half-open byte ranges [start, start + size) and the arithmetic that hands out download
// sections, with no file or network involved. The range tests merge pairs and whole arrays. The
// section tests pass a file size, a section count and the covered ranges through Choose and
// compare the start and length that come back.
TEST(ByteRange, OverlapAdjacencyAndMerge)
{
    // As half-open ranges: a is 0..100, b is 100..150, c is 300..310 and d is 50..60, so a and b
    // touch without sharing a byte.
    CByteRange a(0, 100), b(100, 50), c(300, 10), d(50, 10);
    EXPECT_FALSE(a.Overlaps(&b));
    EXPECT_TRUE(a.IsAdjacent(&b));
    EXPECT_TRUE(b.IsAdjacent(&a));
    EXPECT_TRUE(a.Overlaps(&d));
    EXPECT_FALSE(a.Overlaps(nullptr));
    EXPECT_FALSE(a.Merge(&c));
    EXPECT_TRUE(a.Merge(&b));
    EXPECT_EQ(0u, a.m_dwStart);
    EXPECT_EQ(150u, a.m_dwSize);
    // top ends at 0xFFFFFFFF exclusive, the largest end a DWORD can hold, so its last byte is
    // 0xFFFFFFFE. below ends exactly where top starts.
    CByteRange top(0xFFFFFF00u, 0xFF), below(0xFFFFFE00u, 0x100);
    EXPECT_TRUE(top.Contains(0xFFFFFFFEull));
    EXPECT_FALSE(top.Contains(0xFFFFFFFFull));
    EXPECT_TRUE(top.Merge(&below));
    EXPECT_EQ(0xFFFFFE00u, top.m_dwStart);
    EXPECT_EQ(0x1FFu, top.m_dwSize);
}

TEST(ByteRange, MergeRangesCollapsesChains)
{
    CByteRangeArray ranges;
    ranges.Add(CByteRange(0, 100));
    ranges.Add(CByteRange(300, 10));
    ranges.Add(CByteRange(200, 100));
    ranges.Add(CByteRange(100, 50));
    ranges.Add(CByteRange(150, 50));
    ranges.Add(CByteRange(500, 0));
    MergeRanges(ranges);
    // The pieces 0..100, 100..150, 150..200, 200..300 and 300..310 join only through one another,
    // whatever their order in the array. The empty range at 500 must leave no entry.
    ASSERT_EQ(1, ranges.GetSize());
    EXPECT_EQ(0u, ranges[0].m_dwStart);
    EXPECT_EQ(310u, ranges[0].m_dwSize);
}

namespace {

struct Pick {
    bool ok;
    DWORD start, length;
};

Pick Choose(DWORD size, int sections, std::initializer_list<CByteRange> covered)
{
    CByteRangeArray array;
    for (const CByteRange& r : covered)
        array.Add(r);
    Pick p{false, 0, 0};
    p.ok = CDownloadItem::ChooseSection(size, sections, array, &p.start, &p.length);
    return p;
}

} // namespace

TEST(Sections, FirstSectionsOfAThousandBytes)
{
    Pick first = Choose(1000, 5, {});
    ASSERT_TRUE(first.ok);
    EXPECT_EQ(0u, first.start);
    EXPECT_EQ(200u, first.length);
    // The first section is under way: the next one starts in the middle of what is left.
    Pick second = Choose(1000, 5, {CByteRange(0, 200)});
    // Sections are 1000 / 5 = 200 bytes; the gap 200..1000 has its middle at 600.
    ASSERT_TRUE(second.ok);
    EXPECT_EQ(600u, second.start);
    EXPECT_EQ(200u, second.length);
}

TEST(Sections, LargestGapWinsAndGapsShrink)
{
    // Gaps {0,100} and {500,500}.
    Pick p = Choose(1000, 5, {CByteRange(100, 400)});
    ASSERT_TRUE(p.ok);
    EXPECT_GE(p.start, 500u);
    EXPECT_LE(p.start + p.length, 1000u);
    // Covered from the start of a gap: the gap keeps only what follows, and its size shrinks with it.
    Pick q = Choose(1000, 2, {CByteRange(0, 900)});
    ASSERT_TRUE(q.ok);
    EXPECT_EQ(900u, q.start);
    EXPECT_EQ(100u, q.length);
}

TEST(Sections, GapNoLargerThanASectionIsTakenWhole)
{
    Pick p = Choose(1000, 5, {CByteRange(0, 450), CByteRange(600, 400)});
    ASSERT_TRUE(p.ok);
    // The gap 450..600 holds 150 bytes, less than a section of 200, so it is not split.
    EXPECT_EQ(450u, p.start);
    EXPECT_EQ(150u, p.length);
}

TEST(Sections, NothingLeftOrNothingKnown)
{
    EXPECT_FALSE(Choose(1000, 5, {CByteRange(0, 1000)}).ok);
    EXPECT_FALSE(Choose(1000, 0, {}).ok);
    EXPECT_FALSE(Choose(0xFFFFFFFF, 5, {}).ok);
    EXPECT_FALSE(Choose(3, 5, {}).ok);   // sections of 0 bytes
}

TEST(Sections, NearTheTopOfTheSizeRange)
{
    DWORD size = 0xFFFFFFF0u;
    Pick p = Choose(size, 5, {CByteRange(0, 0x80000000u)});
    ASSERT_TRUE(p.ok);
    // Added in 64 bits, because a DWORD sum could wrap past zero and pass the check wrongly.
    EXPECT_LE((unsigned long long)p.start + p.length, (unsigned long long)size);
    EXPECT_GT(p.start, 0x80000000u);
}
