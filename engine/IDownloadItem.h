// IDownloadItem: one download, as the downloader, the connections and the user interface see it.
//
// Threads: every operation that changes state runs on the downloader's thread (the downloader's commands and
// timer, the connections' socket events). Operations that only post a request (Pause, Resume, Start, Restart,
// CancelAuthorization, Move, Overwrite, PostRequest) and the getters may be called from any thread: text
// getters return copies taken under the item lock, and GetSections copies under the same lock.
// GetParams returns the item's own record: read it on the downloader's thread only (or copy it there).
#pragma once

#include <winsock2.h>
#include <windows.h>
#include <unknwn.h>

#include "classlib/String.h"
#include "engine/ByteRange.h"
#include "engine/DownloadParams.h"

struct ITransferConnection;
struct IDownloadItem;
class CPropertyTree;
class CFindInfo;
class CViewFilterArray;
class CRelocationJob;

// {3AAF3CC3-5AEA-4C29-AB67-E396D8F98A5D}
inline const IID IID_IDownloadItem =
    {0x3AAF3CC3, 0x5AEA, 0x4C29, {0xAB, 0x67, 0xE3, 0x96, 0xD8, 0xF9, 0x8A, 0x5D}};
// {10BF84D3-4455-4D39-A5C8-AE03CB44917A}
inline const IID IID_IDownloadItemPersist =
    {0x10BF84D3, 0x4455, 0x4D39, {0xA5, 0xC8, 0xAE, 0x03, 0xCB, 0x44, 0x91, 0x7A}};

// Changes asked of a download from any thread, carried out on the downloader's thread (command 122).
enum ERequestType
{
    RequestSetLogin = 0,            // m_csUserName, m_csPassword
    RequestCancelAuthorization = 1,
    RequestPause = 2,
    RequestResume = 3,
    RequestStart = 4,               // m_dwValue != 0: only when the error is transient
    RequestDelete = 5,
    RequestMove = 6,                // m_csPath: the destination path
    RequestOverwrite = 7,
    RequestRestart = 8,             // from scratch: the file is deleted, the ranges dropped
    RequestHostResolved = 9,        // a name lookup's result, brought to the downloader's thread
};

class CDownloadRequest
{
public:
    // Holds a reference on the download (null allowed) until destroyed.
    CDownloadRequest(IDownloadItem* item, int type, DWORD value = 0);
    ~CDownloadRequest();
    CDownloadRequest(const CDownloadRequest&) = delete;
    CDownloadRequest& operator=(const CDownloadRequest&) = delete;

    // Replaces the held download (reference taken on the new one before the old one is released).
    void SetItem(IDownloadItem* item);

    IDownloadItem* m_pItem;
    int m_iType;              // ERequestType
    DWORD m_dwValue;
    CString m_csUserName;     // RequestSetLogin
    CString m_csPassword;     // RequestSetLogin
    CString m_csPath;         // RequestMove; RequestHostResolved: the host name looked up
    sockaddr_in m_address;    // RequestHostResolved: the resolved address (m_dwValue 1 on success)
};

struct IDownloadItem : public IUnknown
{
    // The URL as first given and the current one; neither shows the password of a login written in it.
    virtual CString GetOriginalURL() = 0;
    virtual CString GetURL() = 0;
    virtual CString GetServer() = 0;
    virtual CString GetFileName() = 0;
    virtual CString GetLocalPath() = 0;
    virtual CString GetLocalFolder() = 0;
    virtual CString GetObjectPath() = 0;
    virtual DWORD GetSize() = 0;                 // 0 while unknown
    virtual DWORD GetBytesDone() = 0;
    virtual DWORD GetSpeed() = 0;                // bytes per second
    virtual DWORD GetTimeLeft() = 0;             // seconds
    // Copies of the written ranges and of the running connections' {range start, range length}.
    virtual void GetSections(CByteRangeArray& written, CByteRangeArray& connections) = 0;
    virtual void ResetRanges() = 0;
    virtual BOOL IsRangesReset() = 0;
    virtual void FollowHtmlPage() = 0;
    virtual BOOL IsFinished() = 0;
    virtual BOOL HasError() = 0;
    virtual BOOL IsActive() = 0;
    virtual int GetConnectionCount() = 0;
    virtual BOOL GetConnection(int i, ITransferConnection** out) = 0;
    virtual void Stop() = 0;
    virtual void DropFinishedConnections() = 0;
    virtual void RemoveConnections(int n) = 0;
    virtual BOOL AddSection() = 0;
    virtual void Pause() = 0;
    virtual void Resume() = 0;
    virtual BOOL IsPaused() = 0;
    virtual BOOL CanPause() = 0;
    virtual BOOL IsPausedWithoutError() = 0;
    virtual BOOL NeedsConnection() = 0;
    virtual int GetClientID() = 0;
    virtual void Start(BOOL onlyIfTransient) = 0;
    virtual void Restart() = 0;
    virtual BOOL MatchesFind(CFindInfo* find) = 0;
    virtual void CancelAuthorization() = 0;
    virtual BOOL IsAuthorizationCancelled() = 0;
    virtual void SetRenameCancelled() = 0;
    virtual BOOL IsRenameCancelled() = 0;
    virtual void SetPriority(int priority) = 0;
    virtual int GetPriority() = 0;
    virtual void Notify(int event, DWORD_PTR arg1, DWORD_PTR arg2) = 0;
    // The resolved server (or proxy) address the connections go to; downloader's thread.
    virtual sockaddr_in* GetSockAddr() = 0;
    virtual void IncrementAttempt() = 0;
    virtual int GetAttempt() = 0;
    // The size a server reported. A size of 0xFFFFFFFF or more is refused with File is too big; a size that
    // differs from a known one drops the written ranges and starts the file again.
    virtual BOOL SetFileSize(ULONGLONG size) = 0;
    // A new target file name (made safe, see CDownloadParams::SetFileName); clears the overwrite flag and
    // sets Waiting. Callers taking a name from a server reply skip search downloads (ClientID 3).
    virtual void SetFileName(LPCSTR name) = 0;
    virtual BOOL IsFileOpen() = 0;
    virtual void DetectCategory() = 0;
    virtual int GetCategory() = 0;
    virtual void Redirect(LPCSTR location) = 0;
    virtual void SetStatus(DWORD code) = 0;
    virtual void SetSuperStatus(DWORD code) = 0;
    // The server sent a web page in place of the file: the size becomes unknown and the whole-file transfer
    // that follows ends by following the page.
    virtual void MarkHtmlPage() = 0;
    virtual DWORD GetPreviousStatus() = 0;
    virtual DWORD GetStatus() = 0;
    virtual DWORD GetSuperStatus() = 0;
    virtual int GetAddressState() = 0;
    virtual DWORD GetStatusTick() = 0;
    // A block received by a connection, written at its offset. FALSE tells the connection to stop.
    virtual BOOL WriteData(DWORD offset, const void* data, DWORD size) = 0;
    virtual CDownloadParams* GetParams() = 0;
    // A copy of the parameters taken under the item lock (any thread).
    virtual void CopyParams(CDownloadParams& out) = 0;
    virtual BOOL MatchesFilter(CViewFilterArray* filters) = 0;
    virtual int GetID() = 0;
    virtual void SetConnectionLimit(int limit) = 0;
    virtual int GetConnectionLimit() = 0;
    virtual void Shutdown() = 0;
    virtual void SetRelocationProgress(DWORD done, DWORD total) = 0;
    virtual void GetRelocationProgress(DWORD* done, DWORD* total) = 0;
    virtual void Move(LPCSTR path, BOOL isFolder) = 0;
    virtual void OnRelocationDone(CRelocationJob* job) = 0;
    virtual int GetListIndex() = 0;
    virtual void SetListIndex(int index) = 0;
    virtual void Overwrite() = 0;
    virtual void RequestAuthorization() = 0;
    virtual void SetOverwrite(BOOL overwrite) = 0;
    virtual BOOL IsPromptCancelled() = 0;
    virtual void SetPromptCancelled(BOOL cancelled) = 0;
    // Hands the request to the downloader's thread (command 122) and takes it over: the caller must not touch
    // it afterwards, also when wait is TRUE. wait must not be TRUE on the downloader's thread.
    virtual void PostRequest(CDownloadRequest* request, BOOL wait) = 0;
    // Downloader's thread only.
    virtual void ExecuteRequest(CDownloadRequest* request) = 0;
};

struct IDownloadItemPersist : public IUnknown
{
    // The download's "DNL" node of the list file (the current group of the tree).
    virtual BOOL Save(CPropertyTree& tree) = 0;
    virtual BOOL Load(CPropertyTree& tree) = 0;
};
