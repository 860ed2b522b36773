/*
 * Does the arithmetic on byte ranges of a file and stores them in a property tree. Ranges are
 * half-open, from m_dwStart up to but not including End(). MergeRanges builds on Merge, which in
 * turn relies on Overlaps and IsAdjacent, while ClipRanges fits a list to the file size.
 */
#include "engine/ByteRange.h"

#include "core/PropertyTree.h"

void CByteRange::Load(CPropertyTree& tree)
{
    int start = 0, size = 0;
    if (!tree.GetNumber("Start", &start) || !tree.GetNumber("Size", &size)) {
        m_dwStart = 0xFFFFFFFF;
        m_dwSize = 0xFFFFFFFF;
        return;
    }
    // The tree hands out signed numbers; the cast turns a negative one back into a start or size
    // above 0x7FFFFFFF.
    m_dwStart = (DWORD)start;
    m_dwSize = (DWORD)size;
}

bool CByteRange::Overlaps(const CByteRange* other) const
{
    if (!other || !m_dwSize || !other->m_dwSize)
        return false;
    // Strict comparisons keep touching ranges apart: 0..9 and 10..19 do not overlap, but
    // IsAdjacent accepts them.
    return (ULONGLONG)other->m_dwStart < End() && (ULONGLONG)m_dwStart < other->End();
}

bool CByteRange::IsAdjacent(const CByteRange* other) const
{
    if (!other)
        return false;
    return other->End() == m_dwStart || End() == other->m_dwStart;
}

bool CByteRange::Merge(const CByteRange* other)
{
    if (!other || !(Overlaps(other) || IsAdjacent(other)))
        return false;
    // Start 0, size 10 merged with start 5, size 20 gives start 0, end 25, size 25.
    ULONGLONG start = m_dwStart < other->m_dwStart ? m_dwStart : other->m_dwStart;
    ULONGLONG end = End() > other->End() ? End() : other->End();
    m_dwStart = (DWORD)start;
    m_dwSize = (DWORD)(end - start);   // a union of two 32-bit ranges inside one file fits
    return true;
}

void MergeRanges(CByteRangeArray& ranges)
{
    for (int i = 0; i < ranges.GetSize();) {
        if (!ranges[i].m_dwSize) {
            ranges.RemoveAt(i);
            continue;
        }
        bool absorbed = false;
        for (int j = i + 1; j < ranges.GetSize();) {
            if (ranges[i].Merge(&ranges[j])) {
                ranges.RemoveAt(j);
                absorbed = true;
            } else {
                ++j;
            }
        }
        // A range that grew is compared again, as it may now reach one it passed before. With
        // 0..9, 20..29, 10..19 the first round absorbs the third range, and the second round takes
        // 20..29.
        if (!absorbed)
            ++i;
    }
}

void LoadRangeList(CPropertyTree& tree, CByteRangeArray& ranges)
{
    if (!tree.EnterGroup("SECT_LIST"))
        return;
    CPropertyNode* group = tree.GetCurrentGroup();
    for (int i = 0; i < group->GetChildCount(); ++i) {
        CPropertyNode* child = group->GetChild(i);
        if (!child->m_bGroup || child->m_csName != "SECT")
            continue;
        // The child must be the current group while Load reads its numbers; EndGroup restores the
        // list group.
        tree.PushGroup(child);
        CByteRange range;
        range.Load(tree);
        tree.EndGroup();
        if (range.IsValid())
            ranges.Add(range);
    }
    tree.EndGroup();
}

bool SaveRangeList(CPropertyTree& tree, const CByteRangeArray& ranges)
{
    tree.BeginGroup("SECT_LIST");
    bool ok = true;
    // The first failed number ends the loop, yet both groups are still closed, which leaves the
    // tree at the caller's group.
    for (int i = 0; i < ranges.GetSize() && ok; ++i) {
        tree.BeginGroup("SECT");
        ok = tree.AddNumber("Start", ranges[i].m_dwStart) && tree.AddNumber("Size", ranges[i].m_dwSize);
        tree.EndGroup();
    }
    tree.EndGroup();
    return ok;
}

void ClipRanges(CByteRangeArray& ranges, DWORD fileSize)
{
    for (int i = 0; i < ranges.GetSize();) {
        CByteRange& r = ranges[i];
        // For a file of 100 bytes, start 90 with size 20 is cut to size 10, and start 100 is
        // dropped.
        if (fileSize != 0xFFFFFFFF) {
            if (r.m_dwStart >= fileSize)
                r.m_dwSize = 0;
            else if (r.End() > fileSize)
                r.m_dwSize = fileSize - r.m_dwStart;
        } else if (r.End() > 0xFFFFFFFFull) {
            r.m_dwSize = 0xFFFFFFFF - r.m_dwStart;
        }
        if (!r.m_dwSize)
            ranges.RemoveAt(i);
        else
            ++i;
    }
}
