// CDownloadList: the ordered downloads of the downloader, with the list file and URL list formats.
//
// The list holds one reference on each download. Only the downloader's thread changes it; the downloader
// guards it with its list lock so that the user interface may read it (IDownloader::GetCount, GetAt).
//
// List file (property-tree text): root "TW" holds "DNL_LIST", which holds one "DNL" group per download of
// ClientID 1, in list order (the node layout is written by CDownloadParams::Save and CDownloadItem).
// URL list: one original URL per line, CR LF ended, passwords left out.
#pragma once

#include "classlib/Collections.h"
#include "engine/IDownloadItem.h"

struct IDownloader;

// A move of downloads within the list, built by the downloads page. Direction of the first entry is used
// for all: 0 up (each lands just before its target), 1 down (just after it).
class CReorderRequest
{
public:
    CReorderRequest() {}
    ~CReorderRequest();                       // releases the downloads
    CReorderRequest(const CReorderRequest&) = delete;
    CReorderRequest& operator=(const CReorderRequest&) = delete;

    void Add(IDownloadItem* item, int targetIndex, int direction);   // takes a reference

    CArray<IDownloadItem*> m_items;
    CArray<int> m_targets;
    CArray<int> m_directions;
};

class CDownloadList
{
public:
    CDownloadList() {}
    ~CDownloadList();                         // Clear
    CDownloadList(const CDownloadList&) = delete;
    CDownloadList& operator=(const CDownloadList&) = delete;

    int GetCount() const { return m_items.GetSize(); }
    // The download at i with a reference; FALSE for a null out or an index out of range.
    BOOL GetAt(int i, IDownloadItem** out) const;
    // The download at i without a reference (valid while the list holds it).
    IDownloadItem* ItemAt(int i) const { return m_items[i]; }
    int Add(IDownloadItem* item);             // takes a reference; -1 for null
    int IndexOf(IDownloadItem* item) const;
    void RemoveAt(int i);                     // releases the download
    // Sends EventItemRemoved for each download (through its Notify), then releases them all.
    void Clear();
    // Drops every download without events (for a list that was never shown).
    void Discard();

    // Reads a list file. The owner becomes the owner of the new downloads. FALSE when the file cannot be
    // read or parsed or has no "DNL_LIST"; entries that fail to load are skipped; an entry without an "ID"
    // gets the smallest ID not yet used in this list.
    BOOL Load(LPCSTR path, IDownloader* owner);
    // Writes the downloads of ClientID 1 (through a temporary file); the write's result.
    BOOL Save(LPCSTR path) const;
    // Writes every download's original URL, CR LF ended, without passwords.
    BOOL ExportURLs(LPCSTR path) const;
    // Applies a move and renumbers; entries whose download left the list are skipped. Does not notify.
    void Reorder(const CReorderRequest* request);
    void Renumber();
    // The smallest ID no download of this list has (IDs of -1 do not count).
    int GetFreeID() const;

private:
    CArray<IDownloadItem*> m_items;
};
