// One byte range of a target file: bytes start .. start + size - 1. Records written ranges and, in
// IDownloadItem::GetSections, the ranges that running connections fetch. Platform-free.
//
// All arithmetic is done in 64 bits, so a range that reaches the end of the 32-bit space never wraps.
#pragma once

#include "classlib/Types.h"
#include "classlib/Collections.h"

class CPropertyTree;

class CByteRange
{
public:
    CByteRange() : m_dwStart(0), m_dwSize(0) {}
    CByteRange(DWORD start, DWORD size) : m_dwStart(start), m_dwSize(size) {}
    explicit CByteRange(const CByteRange* other)
        : m_dwStart(other ? other->m_dwStart : 0), m_dwSize(other ? other->m_dwSize : 0) {}

    // Reads "Start" and "Size" of the current node; when either is missing both become 0xFFFFFFFF and the
    // caller drops the range (IsValid is false).
    void Load(CPropertyTree& tree);
    bool IsValid() const { return !(m_dwStart == 0xFFFFFFFF && m_dwSize == 0xFFFFFFFF); }

    // One past the last byte, in 64 bits.
    ULONGLONG End() const { return (ULONGLONG)m_dwStart + m_dwSize; }

    bool Contains(ULONGLONG offset) const { return m_dwSize && offset >= m_dwStart && offset < End(); }
    bool Overlaps(const CByteRange* other) const;
    bool IsAdjacent(const CByteRange* other) const;
    // Becomes the union with the other range when the two overlap or touch (true); else unchanged (false).
    bool Merge(const CByteRange* other);

    DWORD m_dwStart;
    DWORD m_dwSize;
};

// Ranges are copied by value: a caller's array never shares records with the download.
typedef CArray<CByteRange> CByteRangeArray;

// Collapses the ranges so that no two overlap or touch; empty ranges are dropped. Order of first
// appearance is kept.
void MergeRanges(CByteRangeArray& ranges);

// The written ranges of a download's list-file entry: a group "SECT_LIST" of the current group with one
// "SECT" group ("Start", "Size") per range. Load appends the ranges of the entry that have both numbers
// (nothing when there is no "SECT_LIST"); Save writes them all, TRUE when every number was written.
void LoadRangeList(CPropertyTree& tree, CByteRangeArray& ranges);
bool SaveRangeList(CPropertyTree& tree, const CByteRangeArray& ranges);
// Cuts the ranges to a file of fileSize bytes (0xFFFFFFFF: size unknown, the 32-bit space is the limit)
// and drops the ones left empty.
void ClipRanges(CByteRangeArray& ranges, DWORD fileSize);
