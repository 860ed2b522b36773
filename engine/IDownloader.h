// IDownloader: the downloads service, found in the service registry under SID_Downloader.
//
// The list and the downloads are changed only on the downloader's thread; the methods below post commands
// to it. GetCount, GetAt and the counters may be called from any thread (the list is read under the list
// lock). AddDownload with outputs and FindByID wait for the downloader: never call them on its thread.
#pragma once

#include <winsock2.h>
#include <windows.h>
#include <unknwn.h>

#include "engine/DownloadEvents.h"
#include "engine/IDownloadItem.h"

class CDownloadParams;
class CWinThread;

// {BCFEFFDA-84FC-4A58-B72D-0F33B057A7A3}
inline const IID IID_IDownloader =
    {0xBCFEFFDA, 0x84FC, 0x4A58, {0xB7, 0x2D, 0x0F, 0x33, 0xB0, 0x57, 0xA7, 0xA3}};

// Commands of the downloader engine (IEngine::PostCommand), object and param as listed.
enum EDownloaderCommand
{
    CmdAddDownload = 101,             // CDownloadParams* (freed here unless the poster waits)
    CmdReorderDownloads = 102,        // CReorderRequest* (freed by the downloads page)
    CmdRetryNetworkErrors = 105,
    CmdSchedule = 106,
    CmdRedetectCategories = 107,
    CmdImportURLs = 113,              // path: heap copy made with DupCommandText, freed here
    CmdLoadList = 114,                // path (heap, freed here)
    CmdSaveList = 115,                // path (heap, freed here); param: 1 destroys the list afterwards
    CmdExportURLs = 116,              // path (heap, freed here)
    CmdRefreshView = 117,
    CmdRestartConnecting = 118,
    CmdCancelPrompts = 121,
    CmdExecuteRequest = 122,          // CDownloadRequest* (destroyed here)
    CmdFindByID = 123,                // IDownloadItem** out; param: the ID
    CmdRelocationDone = 124,          // CRelocationJob* (engine/FileRelocator.h)
    CmdRelocationProgress = 125,      // CRelocationProgress* (engine/FileRelocator.h): copies of the counts
                                      // and a counted reference to the download, never the job
    CmdDeleteFinishedOrFailed = 126,  // object 0 finished, 1 failed
};

// Heap copy of a path for the commands that take one (113-116); freed with FreeCommandText.
char* DupCommandText(LPCSTR text);
void FreeCommandText(char* text);

// Window message posted to the application's main window when no download is left running.
const UINT MsgDownloadsDone = 0x80DE;
// Window message posted to the downloads page with a rebuilt row array (wParam: CDownloadItemArray*,
// engine/IDownloadsView.h).
const UINT MsgDownloadRows = 0x8068;

struct IDownloader : public IUnknown
{
    virtual int GetCount() = 0;
    virtual int GetFinishedCount() = 0;
    virtual int GetActiveCount() = 0;
    virtual int GetPausedCount() = 0;
    virtual int GetFailedCount() = 0;
    virtual int GetConnectionCount() = 0;
    virtual void Schedule() = 0;
    virtual void Notify(int event, DWORD_PTR arg1, DWORD_PTR arg2) = 0;
    virtual void LoadList(LPCSTR path) = 0;
    virtual void SaveList(LPCSTR path) = 0;
    virtual BOOL Advise(IDownloadEvents* sink) = 0;
    virtual BOOL Unadvise(IDownloadEvents* sink) = 0;
    virtual BOOL NeedsConnection() = 0;
    virtual void ExportURLs(LPCSTR path) = 0;
    virtual void ImportURLs(LPCSTR path) = 0;
    virtual void AddConnection() = 0;
    virtual void RemoveConnection() = 0;
    virtual BOOL GetAt(int i, IDownloadItem** out) = 0;
    // Takes over the heap record. With outID or outItem it waits, stores the results and deletes the record;
    // without outputs it returns at once and the downloader deletes the record.
    virtual void AddDownload(CDownloadParams* params, int* outID, IDownloadItem** outItem) = 0;
    // Adds a URL with the defaults (category folder or default folder). Waits at most 10 s for the first
    // list to exist (FALSE when it still does not); never call it on the downloader's thread.
    virtual BOOL AddURL(LPCSTR url, BOOL paused) = 0;
    virtual BOOL FindByID(int id, IDownloadItem** out) = 0;
    virtual void RefreshView() = 0;
    virtual int GetFreeID() = 0;
    // The path of the list file loaded last (the default list path until then).
    virtual CString GetListPath() = 0;
    virtual BOOL HasList() = 0;
};

// Creates the downloader engine suspended (register it under SID_Downloader to start it). Returns the
// engine's IEngine face with the creator's reference, or null.
struct IEngine;
IEngine* StartDownloader();
// The same with another list file loaded at start and saved at stop (tests, tools); null: the default.
IEngine* StartDownloaderWithList(LPCSTR defaultListPath);

// The downloader's interface (with a reference) from the service registry. With wait, polls every 1 ms
// until it is registered, for at most timeoutMs; the out pointer is left unchanged when it is not found.
BOOL QueryDownloader(IDownloader** out, BOOL wait, DWORD timeoutMs = 10000);
