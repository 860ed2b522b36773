// CDownloader: the download manager engine. A CEngine thread that owns the download list, runs every change
// of the list and of the downloads on its own thread (commands 101-126), runs the scheduling pass over the
// eleven priority buckets within the traffic mode, watches connections for time-outs every 3 s, and
// broadcasts events to the advised listeners.
//
// Locks: the list lock guards the list pointer, its contents and the list path (the user interface reads
// them through GetCount/GetAt); the listener lock guards the listeners and is held while events are
// delivered. Neither is held while the other is taken by this class, and no command waits while holding one.
#pragma once

#include <atomic>

#include "classlib/Collections.h"
#include "classlib/Sync.h"
#include "core/Engine.h"
#include "engine/DownloadList.h"
#include "engine/IDownloader.h"

// Commands 124 and 125 of the file relocator (DownloadItemMove.cpp).
void DispatchRelocationCommand(int type, void* object);

// The application's main window (told MsgDownloadsDone), null when there is none.
HWND GetApplicationMainWindow();

class CDownloader : public CEngine, public IDownloader
{
    DECLARE_DYNCREATE(CDownloader)

public:
    CDownloader();
    ~CDownloader() override;

    // Before the engine is started: the list file loaded at start and saved at stop (the program folder's
    // "Default.twl" when not set).
    void SetDefaultListPath(LPCSTR path);

    // IUnknown (shared by the engine face and the downloader face)
    STDMETHODIMP QueryInterface(REFIID riid, void** ppv) override;
    STDMETHODIMP_(ULONG) AddRef() override;
    STDMETHODIMP_(ULONG) Release() override;

    // IDownloader
    int GetCount() override;
    int GetFinishedCount() override;
    int GetActiveCount() override;
    int GetPausedCount() override;
    int GetFailedCount() override;
    int GetConnectionCount() override;
    void Schedule() override;
    void Notify(int event, DWORD_PTR arg1, DWORD_PTR arg2) override;
    void LoadList(LPCSTR path) override;
    void SaveList(LPCSTR path) override;
    BOOL Advise(IDownloadEvents* sink) override;
    BOOL Unadvise(IDownloadEvents* sink) override;
    BOOL NeedsConnection() override;
    void ExportURLs(LPCSTR path) override;
    void ImportURLs(LPCSTR path) override;
    void AddConnection() override;
    void RemoveConnection() override;
    BOOL GetAt(int i, IDownloadItem** out) override;
    void AddDownload(CDownloadParams* params, int* outID, IDownloadItem** outItem) override;
    BOOL AddURL(LPCSTR url, BOOL paused) override;
    BOOL FindByID(int id, IDownloadItem** out) override;
    void RefreshView() override;
    int GetFreeID() override;
    CString GetListPath() override;
    BOOL HasList() override;

protected:
    void OnStart() override;
    void OnStop() override;
    void OnCommand(int nType, void* pObject, DWORD dwParam) override;
    void OnDiscardCommand(int nType, void* pObject, DWORD dwParam) override;
    void OnTimer(CEngineTimer* pTimer) override;

private:
    void Post(int type, void* object = nullptr, DWORD param = 0);
    void SchedulePass();
    void ExecuteAdd(CDownloadParams* params);
    void ExecuteLoadList(char* path);
    void ExecuteSaveList(char* path, DWORD release);
    void ExecuteImport(char* path);
    void ExecuteRequestCommand(CDownloadRequest* request);
    void ExecuteFindByID(IDownloadItem** out, int id);
    void ExecuteReorder(CReorderRequest* request);
    void ForEachItem(void (*fn)(IDownloadItem*, DWORD_PTR), DWORD_PTR context);
    void SnapshotItems(CArray<IDownloadItem*>& items);   // references taken; release with ReleaseItems
    static void ReleaseItems(CArray<IDownloadItem*>& items);
    void ShutdownList(CDownloadList* list);
    // Renames an unreadable list file to "<path>.bad" (or .bad1, ...) and logs it. TRUE when there is nothing
    // at the path or the file was set aside.
    bool SetAsideUnreadable(const CString& path);
    void LogText(LPCSTR text, int type);
    void TrySendRows();

    std::atomic<int> m_iFinished;
    std::atomic<int> m_iRunning;
    std::atomic<int> m_iPaused;
    std::atomic<int> m_iFailed;
    int m_iBlocked;
    CDownloadList* m_pList;                  // null until the first load command has run (list lock)
    CCriticalSection m_listLock;
    CArray<IDownloadEvents*> m_listeners;    // counted (listener lock)
    CCriticalSection m_listenerLock;
    CString m_csListPath;                    // list lock
    std::atomic<int> m_iConnections;
    std::atomic<bool> m_bNeedsConnection;
    CEngineTimer* m_pTimer;
    bool m_bRowsPending;                     // a row set is owed to the downloads page
};
