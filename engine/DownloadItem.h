// CDownloadItem: one download. Reference counted (1 at construction), created and owned by the downloader,
// which keeps it in its list and calls it on its own thread.
//
// The object is split over three files: DownloadItem.cpp (faces, status rules, requests, address, redirect,
// persistence), DownloadItemSections.cpp (sections, connections, gaps) and DownloadItemFile.cpp (the target
// file, written data, completion, following a web page served in place of the file).
//
// Locking: the item lock guards the written ranges, the connection list and the text fields of the
// parameters (the user interface copies them from its own thread). It is never held while a connection,
// the file or a listener is called, except for the short connection range reads of GetSections.
#pragma once

#include <atomic>

#include "engine/HostLookup.h"
#include "engine/IDownloadItem.h"
#include "engine/IDownloader.h"

struct ITransferConnection;
class CPropertyTree;
class CDownloadItem;

// Holds a download's item lock for a scope.
class CDownloadItemLock
{
public:
    explicit CDownloadItemLock(CRITICAL_SECTION* cs) : m_cs(cs) { ::EnterCriticalSection(m_cs); }
    ~CDownloadItemLock() { ::LeaveCriticalSection(m_cs); }
    CDownloadItemLock(const CDownloadItemLock&) = delete;
    CDownloadItemLock& operator=(const CDownloadItemLock&) = delete;

private:
    CRITICAL_SECTION* m_cs;
};

// The item's IHostResolveSink and IDownloadItemPersist faces: they share the item's reference count.
class CHostResolveFace : public IHostResolveSink
{
public:
    explicit CHostResolveFace(CDownloadItem* owner) : m_pOwner(owner) {}
    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID riid, void** ppv) override;
    ULONG STDMETHODCALLTYPE AddRef() override;
    ULONG STDMETHODCALLTYPE Release() override;
    void STDMETHODCALLTYPE OnHostResolved(CHostResolveRequest* request) override;

private:
    CDownloadItem* m_pOwner;
};

class CDownloadPersistFace : public IDownloadItemPersist
{
public:
    explicit CDownloadPersistFace(CDownloadItem* owner) : m_pOwner(owner) {}
    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID riid, void** ppv) override;
    ULONG STDMETHODCALLTYPE AddRef() override;
    ULONG STDMETHODCALLTYPE Release() override;
    BOOL Save(CPropertyTree& tree) override;
    BOOL Load(CPropertyTree& tree) override;

private:
    CDownloadItem* m_pOwner;
};

class CDownloadItem final : public IDownloadItem
{
public:
    // A new download (the downloader's add command): copies the record, takes an ID from the owner and
    // sends EventItemAdded.
    CDownloadItem(IDownloader* owner, const CDownloadParams* params);
    // A download read from the list file (current node of the tree). IsLoaded() tells whether it succeeded;
    // the loader destroys one that did not. Sends no EventItemAdded.
    CDownloadItem(IDownloader* owner, CPropertyTree& tree);

    BOOL IsLoaded() const { return m_bLoaded != 0; }
    // Bytes received since the transfer last (re)started, the count that GetSpeed divides by the seconds
    // since then.
    DWORD GetBytesReceived() const { return m_dwReceived; }

    // IUnknown
    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID riid, void** ppv) override;
    ULONG STDMETHODCALLTYPE AddRef() override;
    ULONG STDMETHODCALLTYPE Release() override;

    // IDownloadItem
    CString GetOriginalURL() override;
    CString GetURL() override;
    CString GetServer() override;
    CString GetFileName() override;
    CString GetLocalPath() override;
    CString GetLocalFolder() override;
    CString GetObjectPath() override;
    DWORD GetSize() override;
    DWORD GetBytesDone() override;
    DWORD GetSpeed() override;
    DWORD GetTimeLeft() override;
    void GetSections(CByteRangeArray& written, CByteRangeArray& connections) override;
    void ResetRanges() override;
    BOOL IsRangesReset() override;
    void FollowHtmlPage() override;
    BOOL IsFinished() override;
    BOOL HasError() override;
    BOOL IsActive() override;
    int GetConnectionCount() override;
    BOOL GetConnection(int i, ITransferConnection** out) override;
    void Stop() override;
    void DropFinishedConnections() override;
    void RemoveConnections(int n) override;
    BOOL AddSection() override;
    void Pause() override;
    void Resume() override;
    BOOL IsPaused() override;
    BOOL CanPause() override;
    BOOL IsPausedWithoutError() override;
    BOOL NeedsConnection() override;
    int GetClientID() override;
    void Start(BOOL onlyIfTransient) override;
    void Restart() override;
    BOOL MatchesFind(CFindInfo* find) override;
    void CancelAuthorization() override;
    BOOL IsAuthorizationCancelled() override;
    void SetRenameCancelled() override;
    BOOL IsRenameCancelled() override;
    void SetPriority(int priority) override;
    int GetPriority() override;
    void Notify(int event, DWORD_PTR arg1, DWORD_PTR arg2) override;
    sockaddr_in* GetSockAddr() override;
    void IncrementAttempt() override;
    int GetAttempt() override;
    BOOL SetFileSize(ULONGLONG size) override;
    void SetFileName(LPCSTR name) override;
    BOOL IsFileOpen() override;
    void DetectCategory() override;
    int GetCategory() override;
    void Redirect(LPCSTR location) override;
    void SetStatus(DWORD code) override;
    void SetSuperStatus(DWORD code) override;
    void MarkHtmlPage() override;
    DWORD GetPreviousStatus() override;
    DWORD GetStatus() override;
    DWORD GetSuperStatus() override;
    int GetAddressState() override;
    DWORD GetStatusTick() override;
    BOOL WriteData(DWORD offset, const void* data, DWORD size) override;
    CDownloadParams* GetParams() override;
    void CopyParams(CDownloadParams& out) override;
    BOOL MatchesFilter(CViewFilterArray* filters) override;
    int GetID() override;
    void SetConnectionLimit(int limit) override;
    int GetConnectionLimit() override;
    void Shutdown() override;
    void SetRelocationProgress(DWORD done, DWORD total) override;
    void GetRelocationProgress(DWORD* done, DWORD* total) override;
    void Move(LPCSTR path, BOOL isFolder) override;
    void OnRelocationDone(CRelocationJob* job) override;
    int GetListIndex() override;
    void SetListIndex(int index) override;
    void Overwrite() override;
    void RequestAuthorization() override;
    void SetOverwrite(BOOL overwrite) override;
    BOOL IsPromptCancelled() override;
    void SetPromptCancelled(BOOL cancelled) override;
    void PostRequest(CDownloadRequest* request, BOOL wait) override;
    void ExecuteRequest(CDownloadRequest* request) override;

    // IDownloadItemPersist (through the persist face). A node without an "ID" loads with the ID -1.
    BOOL SaveToTree(CPropertyTree& tree);
    BOOL LoadFromTree(CPropertyTree& tree);
    // Sets the ID of a download that is not yet in a list (the list loader's).
    void SetID(int id) { m_iID = id; }

    // Sections and connections (downloader's thread).
    void RemoveConnection(int i);
    void AttachConnection(ITransferConnection* connection);
    ITransferConnection* CreateConnection(DWORD start, DWORD end);
    int GetRangeCount();
    BOOL GetRange(int i, DWORD* start, DWORD* size);
    // Both return true when the written ranges are the whole file and the download was handed on to
    // FollowHtmlPage (finished, or its page followed): the target file is closed then.
    bool CompactRanges();
    bool CheckComplete();
    BOOL OpenTargetFile();
    void CreateTargetFile(bool create);
    void CloseTargetFile();
    // Result of a name lookup, called on the socket engine's thread; the result is applied on the
    // downloader's thread, and only while the looked-up host is still the one wanted.
    void OnHostResolved(LPCSTR host, const sockaddr_in* address, BOOL resolved);

    // Gap selection of AddSection, kept separate so it can be checked on its own: the section to fetch next
    // in a file of fileSize bytes, given the covered (written or being fetched) ranges, or false.
    static bool ChooseSection(DWORD fileSize, int sectionsPerDownload, const CByteRangeArray& covered,
                              DWORD* start, DWORD* length);

private:
    ~CDownloadItem();
    void Construct(IDownloader* owner);
    void InitFromParams();
    void ResolveAddress();
    void ApplyHostResolved(CDownloadRequest* request);
    void StartOver();
    void CheckPartialFile();
    void DropRanges();
    void ClipLoadedRanges();
    void LogEntry(LPCSTR text, int type);
    void LogWithURL(int type);
    void DeleteTargetFile();
    // Moving the file (DownloadItemMove.cpp).
    void StartMove(const CString& destination);
    void CancelRelocation();
    bool IsDuplicateURL(const CString& url);

    CHostResolveFace m_resolveFace;
    CDownloadPersistFace m_persistFace;

    CByteRangeArray m_ranges;             // written ranges (item lock)
    CArray<ITransferConnection*> m_connections; // counted references (item lock)
    CDownloadParams m_params;             // text fields changed under the item lock
    HANDLE m_hFile;
    BYTE m_bLoaded;
    sockaddr_in m_address;
    DWORD m_dwFileSize;                   // 0xFFFFFFFF while unknown
    int m_iPhase;                         // 0 nothing asked, 1 size being learnt, 2 size known
    std::atomic<int> m_iAddressState;     // 0 not resolved, 1 resolving, 2 resolved
    std::atomic<DWORD> m_dwStatus;
    std::atomic<DWORD> m_dwPrevStatus;
    std::atomic<DWORD> m_dwSuperStatus;
    int m_iWebPage;
    DWORD m_dwStatusTick;
    CRITICAL_SECTION m_lock;
    DWORD m_dwTransferStart;              // 0xFFFFFFFF until the first data of a run
    DWORD m_dwReceived;
    DWORD m_dwElapsed;
    int m_iAuthorizationCancelled;
    int m_iRenameCancelled;
    int m_iAttempt;
    BYTE m_bWholeFile;
    DWORD m_dwBytesDone;
    IDownloader* m_pOwner;
    int m_iID;
    int m_iCategory;
    int m_iConnectionLimit;
    DWORD m_dwRelocDone;
    DWORD m_dwRelocTotal;
    int m_iListIndex;
    BYTE m_bOverwrite;
    BYTE m_bPromptCancelled;
    int m_iRedirects;                     // redirects and followed pages since the last start
    CString m_csResolving;                // host of the lookup under way
    std::atomic<long> m_lRefs;
};
