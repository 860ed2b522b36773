// IDownloadsView: the face through which the downloader reaches the downloads page (registered under
// SID_DownloadsPage) to hand it a new row set, and the row set itself.
//
// The downloader (command 117 and the end of every list load, on its own thread) asks the page for its
// window and a copy of its filters, builds a CDownloadItemArray of the downloads of ClientID 1 that pass
// them, and posts MsgDownloadRows (0x8068) to the window with the array as wParam. The page owns the array
// from then on and deletes it (releasing the downloads). When the post fails the downloader deletes it.
#pragma once

#include <windows.h>
#include <unknwn.h>

#include "classlib/Collections.h"
#include "engine/IDownloadItem.h"

class CViewFilterArray;

// {5B0E7C2A-8F41-4C1D-9E63-2A7D1F0B8C54}
inline const IID IID_IDownloadsView =
    {0x5B0E7C2A, 0x8F41, 0x4C1D, {0x9E, 0x63, 0x2A, 0x7D, 0x1F, 0x0B, 0x8C, 0x54}};

struct IDownloadsView : public IUnknown
{
    // The page's window, target of MsgDownloadRows. Any thread.
    virtual HWND GetWindow() = 0;
    // A new owning array of deep copies of the page's current filters; the caller deletes it. Any thread.
    virtual CViewFilterArray* GetFilters() = 0;
};

// Downloads in row order, one counted reference each, released when the array is destroyed.
class CDownloadItemArray
{
public:
    CDownloadItemArray() {}
    ~CDownloadItemArray() { RemoveAll(); }
    CDownloadItemArray(const CDownloadItemArray&) = delete;
    CDownloadItemArray& operator=(const CDownloadItemArray&) = delete;

    int GetSize() const { return m_items.GetSize(); }
    IDownloadItem* GetAt(int i) const { return m_items[i]; }   // no reference added
    int Add(IDownloadItem* item)
    {
        if (item)
            item->AddRef();
        return m_items.Add(item);
    }
    void RemoveAll()
    {
        for (int i = 0; i < m_items.GetSize(); ++i)
            if (m_items[i])
                m_items[i]->Release();
        m_items.RemoveAll();
    }

private:
    CArray<IDownloadItem*> m_items;
};
