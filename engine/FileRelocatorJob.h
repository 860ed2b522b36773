// One move of a download's file: copied block by block by the file relocator's thread, then the source is
// deleted.
//
// Ownership: the download item creates the job and hands it to the relocator (IFileRelocator::AddJob).
// While it is queued the relocator's thread alone touches it. When it has ended (done or failed) it leaves
// the relocator's queue and is posted to the downloader (command 124), where the download reads it in
// OnRelocationDone and deletes it. A cancelled job is deleted by the relocator.
#pragma once

#include <windows.h>

#include "classlib/String.h"

struct IDownloadItem;
struct IEngine;

// Results of a job that failed; each carries the error class 1 in bits 16-19.
enum ERelocationError : DWORD
{
    RelocErrOpenSource = 0x10004,        // the source cannot be opened
    RelocErrRead = 0x10005,              // a read failed
    RelocErrCreateDestination = 0x10006, // the destination cannot be created
    RelocErrWrite = 0x10007,             // a write failed or wrote fewer bytes than read
    RelocErrDeleteSource = 0x10008,      // the source cannot be deleted after the copy
};

class CRelocationJob
{
public:
    enum EState : DWORD
    {
        StateNotStarted = 0,
        StateCopying = 1,
        StateDone = 2,
        // any other value: an error code (ERelocationError)
    };

    // Block size of one step.
    static const DWORD BlockSize = 409600;

    // Copies both paths. With an item: holds a reference on it and records its status and whether its
    // target file is open now (build the job before closing that file). Looks up the downloader
    // (SID_Downloader) and holds its IEngine face, which receives the job's reports. Any thread.
    CRelocationJob(const char* pszSource, const char* pszDestination, IDownloadItem* pItem);
    // Closes what is open; a failed job deletes the destination it had open (a partial copy). Releases the
    // item and the downloader.
    ~CRelocationJob();

    // One step of the copy (relocator thread): opens both files on the first step, then copies one block of
    // at most cbBuffer bytes; the last block closes both files and deletes the source. Errors end the job
    // with their code. Returns nothing: read GetState.
    void Step(void* pBuffer, DWORD cbBuffer);

    DWORD GetState() const { return m_dwState; }
    BOOL IsCopying() const { return m_dwState == StateCopying; }
    BOOL IsDone() const { return m_dwState == StateDone; }
    BOOL HasFailed() const { return m_dwState != StateNotStarted && m_dwState != StateCopying && m_dwState != StateDone; }
    // Marks a job that has nothing to copy as done (the download item's move of an unwritten file).
    void SetDone() { m_dwState = StateDone; }

    const CString& GetSource() const { return m_csSource; }
    const CString& GetDestination() const { return m_csDestination; }
    IDownloadItem* GetItem() const { return m_pItem; }       // no reference added
    IEngine* GetDownloader() const { return m_pDownloader; } // no reference added
    DWORD GetSavedStatus() const { return m_dwSavedStatus; }
    BOOL WasFileOpen() const { return m_bFileOpen; }
    // Sizes are 32-bit like every size of a download; a source of 4 GiB or more ends the job with
    // RelocErrOpenSource.
    DWORD GetTotalSize() const { return m_dwTotal; }
    DWORD GetBytesCopied() const { return m_dwCopied; }

private:
    CRelocationJob(const CRelocationJob&) = delete;
    CRelocationJob& operator=(const CRelocationJob&) = delete;

    void Open();
    void CopyBlock(void* pBuffer, DWORD cbBuffer);
    void CloseHandles();

    CString m_csSource;
    CString m_csDestination;
    IDownloadItem* m_pItem;
    DWORD m_dwState;
    DWORD m_dwSavedStatus;
    HANDLE m_hSource;
    HANDLE m_hDestination;
    DWORD m_dwTotal;
    DWORD m_dwCopied;
    BOOL m_bFileOpen;
    IEngine* m_pDownloader;
};
