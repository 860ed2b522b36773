// The file relocator: moves a download's file to a new path on an engine thread of its own, one block per
// timer tick, so that moving a large file blocks no other thread.
//
// The main frame starts it with StartFileRelocator (suspended) and registers it under SID_FileRelocator;
// the download item reaches it through IFileRelocator. Jobs are copied one at a time, in order.
//
// Reports to the downloader (IEngine::PostCommand, no wait):
//   125 CmdRelocationProgress, object CRelocationProgress* (heap, the receiver frees it), after every block;
//   124 CmdRelocationDone, object CRelocationJob* (the receiver's download destroys it), when a job ended.
// The downloader passes them to HandleRelocationProgressCommand and HandleRelocationDoneCommand.
#pragma once

#include <windows.h>

#include <deque>
#include <new>

#include "core/Engine.h"
#include "engine/FileRelocatorJob.h"

struct IDownloadItem;

// {EB4BCB34-069A-4EBF-9872-D3EC4CFF4577}
inline const GUID IID_IFileRelocator = { 0xEB4BCB34, 0x069A, 0x4EBF, { 0x98, 0x72, 0xD3, 0xEC, 0x4C, 0xFF, 0x45, 0x77 } };

enum EFileRelocatorCommand
{
    CmdAddRelocationJob = 301,     // object CRelocationJob* (the relocator's queue takes it)
    CmdCancelRelocationJob = 302,  // object IDownloadItem* (compared by identity); param 1 when the poster
                                   // waits, 0 when the command holds a reference of its own to release
};

struct IFileRelocator : public IUnknown
{
    // Queues the job (command 301, no wait). The relocator owns it from here on: a finished job passes to
    // the downloader, a cancelled one is deleted. A null job is ignored. Any thread.
    virtual void STDMETHODCALLTYPE AddJob(CRelocationJob* pJob) = 0;
    // Deletes the first queued job of this download (command 302), waiting when asked; a cancelled job
    // posts no result and leaves a partial destination on disk. A null item is ignored. Any thread but the
    // relocator's own (a waiting call there runs at once).
    virtual void STDMETHODCALLTYPE CancelJob(IDownloadItem* pItem, BOOL bWait) = 0;
};

// A progress report: copies of the counts and a counted reference to the download, so the report stays
// valid when the job has ended before the downloader reads it.
class CRelocationProgress
{
public:
    CRelocationProgress(IDownloadItem* pItem, DWORD dwDone, DWORD dwTotal);  // holds a reference on pItem
    ~CRelocationProgress();                                                  // releases it

    // The download's SetRelocationProgress(done, total). Downloader thread.
    void Apply();

    IDownloadItem* GetItem() const { return m_pItem; }
    DWORD GetDone() const { return m_dwDone; }
    DWORD GetTotal() const { return m_dwTotal; }

private:
    CRelocationProgress(const CRelocationProgress&) = delete;
    CRelocationProgress& operator=(const CRelocationProgress&) = delete;

    IDownloadItem* m_pItem;
    DWORD m_dwDone;
    DWORD m_dwTotal;
};

// Command 125 on the downloader's thread: applies the report and frees it. Null does nothing.
void HandleRelocationProgressCommand(void* pObject);
// Command 124 on the downloader's thread: hands the job to its download's OnRelocationDone, which destroys
// it; a job without a download is destroyed here. Null does nothing.
void HandleRelocationDoneCommand(void* pObject);

class CFileRelocator : public CEngine, public IFileRelocator
{
    DECLARE_DYNCREATE(CFileRelocator)

public:
    CFileRelocator();
    ~CFileRelocator() override;   // queued jobs are dropped unfinished

    // IUnknown (both faces share the engine's count): IUnknown, IEngine, IFileRelocator.
    STDMETHODIMP QueryInterface(REFIID riid, void** ppv) override;
    STDMETHODIMP_(ULONG) AddRef() override;
    STDMETHODIMP_(ULONG) Release() override;

    // IFileRelocator
    void STDMETHODCALLTYPE AddJob(CRelocationJob* pJob) override;
    void STDMETHODCALLTYPE CancelJob(IDownloadItem* pItem, BOOL bWait) override;

protected:
    void OnCommand(int nType, void* pObject, DWORD dwParam) override;
    void OnDiscardCommand(int nType, void* pObject, DWORD dwParam) override;
    void OnTimer(CEngineTimer* pTimer) override;

private:
    void SetTimer();
    void PostToDownloader(CRelocationJob* pJob, int nType, void* pObject);

    std::deque<CRelocationJob*> m_jobs;   // relocator thread only
    CEngineTimer* m_pTimer;
};

// Creates the relocator's thread suspended and returns its IEngine face with the creation reference (null on
// failure). The caller registers it under SID_FileRelocator (which starts it), then releases that reference.
IEngine* StartFileRelocator();
