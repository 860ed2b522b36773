// CDownloadSectionsBar: the caller-made HybridCtrl element (markup U with %o) that draws a download's
// progress and sections, in the Graphic column of the downloads list and on the properties window's
// Sections page. Three modes:
//   0 the relocation progress of a file being moved (amount of total),
//   1 the progress (upper half) over the sections (lower half: active ranges, then written ranges),
//   2 one range of a file over a grey gradient, after the download's written ranges.
// Positions, lengths and sizes are kept in 64 bits, so a bar for a file of more than 4 GiB keeps its
// proportions; a total of 0 (size unknown) draws nothing proportional. A range that is not empty is at least
// one pixel wide. The colours are read from the settings at every paint. User-interface thread only.
#pragma once

#include "engine/ByteRange.h"
#include "uikit/HybridElementBase.h"

struct IDownloadItem;

// {6C1F0B52-1E43-4F0B-9A7D-2C5B8E41D903}
inline const IID IID_IDownloadSectionsBar =
    {0x6C1F0B52, 0x1E43, 0x4F0B, {0x9A, 0x7D, 0x2C, 0x5B, 0x8E, 0x41, 0xD9, 0x03}};

struct IDownloadSectionsBar : public IHybridElement
{
    // Mode 0 while the download is being moved, else mode 1 with its sections, size and bytes done; then a
    // repaint. Nothing for null.
    virtual void STDMETHODCALLTYPE SetDownload(IDownloadItem* pItem) = 0;
    // Mode 2: the range start .. start + length - 1 of a file of total bytes, with the download's written
    // ranges behind it when a download is given; then a repaint.
    virtual void STDMETHODCALLTYPE SetRange(IDownloadItem* pItem, ULONGLONG start, ULONGLONG length,
                                            ULONGLONG total) = 0;
};

class CDownloadSectionsBar : public CHybridElementBase<IDownloadSectionsBar>
{
public:
    enum EMode { ModeRelocation = 0, ModeSections = 1, ModeRange = 2 };
    static const int kPreferredHeight = 16;

    void STDMETHODCALLTYPE Paint(CDC* pDC, int left, int top, int right, int bottom) override;
    int STDMETHODCALLTYPE GetHeight(int width) override { return kPreferredHeight; }
    void STDMETHODCALLTYPE SetDownload(IDownloadItem* pItem) override;
    void STDMETHODCALLTYPE SetRange(IDownloadItem* pItem, ULONGLONG start, ULONGLONG length,
                                    ULONGLONG total) override;

    // Mode 1 from values rather than a download (the downloads list fills its rows this way as well).
    void SetSections(ULONGLONG done, ULONGLONG total, const CByteRangeArray& written,
                     const CByteRangeArray& active);

    int GetMode() const { return m_mode; }

    // The pixel span [*pFrom, *pTo) of bytes start .. start + length - 1 in a bar of the given width for a
    // file of total bytes; a range that is not empty gets at least one pixel (within the bar). False when
    // nothing is to be drawn (total 0, an empty range or bar, a range past the end).
    static bool Span(ULONGLONG start, ULONGLONG length, ULONGLONG total, int left, int width, int* pFrom,
                     int* pTo);

protected:
    bool IsTypedIid(REFIID riid) override { return IsEqualIID(riid, IID_IDownloadSectionsBar) != 0; }

private:
    void PaintBars(HDC hDC, RECT rc);
    void PaintRange(HDC hDC, RECT rc);

    int m_mode = ModeSections;
    ULONGLONG m_start = 0;
    ULONGLONG m_amount = 0;
    ULONGLONG m_total = 0;
    CByteRangeArray m_written;
    CByteRangeArray m_active;
};
