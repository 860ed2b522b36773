#include "engine/FileRelocator.h"

#include "classlib/Thread.h"
#include "core/Guid.h"
#include "engine/IDownloadItem.h"

namespace {

// Commands of the downloader that the relocator posts.
const int kCmdRelocationDone = 124;
const int kCmdRelocationProgress = 125;

// The one copy buffer; used only on the relocator's thread (one relocator per process).
BYTE g_copyBuffer[CRelocationJob::BlockSize];

// The item's identity for comparisons: its IUnknown face.
IUnknown* Identity(IDownloadItem* pItem)
{
    if (!pItem)
        return nullptr;
    IUnknown* pUnk = nullptr;
    if (FAILED(pItem->QueryInterface(IID_IUnknown, (void**)&pUnk)) || !pUnk)
        return pItem;
    pUnk->Release();   // the item outlives the comparison: its job or the poster holds it
    return pUnk;
}

}  // namespace

// ---- reports ----

CRelocationProgress::CRelocationProgress(IDownloadItem* pItem, DWORD dwDone, DWORD dwTotal)
    : m_pItem(pItem), m_dwDone(dwDone), m_dwTotal(dwTotal)
{
    if (m_pItem)
        m_pItem->AddRef();
}

CRelocationProgress::~CRelocationProgress()
{
    if (m_pItem)
        m_pItem->Release();
}

void CRelocationProgress::Apply()
{
    if (m_pItem)
        m_pItem->SetRelocationProgress(m_dwDone, m_dwTotal);
}

void HandleRelocationProgressCommand(void* pObject)
{
    CRelocationProgress* pReport = (CRelocationProgress*)pObject;
    if (!pReport)
        return;
    pReport->Apply();
    delete pReport;
}

void HandleRelocationDoneCommand(void* pObject)
{
    CRelocationJob* pJob = (CRelocationJob*)pObject;
    if (!pJob)
        return;
    IDownloadItem* pItem = pJob->GetItem();
    if (!pItem) {
        delete pJob;
        return;
    }
    pItem->AddRef();                 // the job's own reference goes with the job
    pItem->OnRelocationDone(pJob);   // destroys the job
    pItem->Release();
}

// ---- engine ----

IMPLEMENT_DYNCREATE(CFileRelocator, CEngine)

CFileRelocator::CFileRelocator() : m_pTimer(nullptr) {}

CFileRelocator::~CFileRelocator()
{
    for (CRelocationJob* pJob : m_jobs)
        delete pJob;
    m_jobs.clear();
}

STDMETHODIMP CFileRelocator::QueryInterface(REFIID riid, void** ppv)
{
    if (!ppv)
        return E_INVALIDARG;
    if (IsSameGuid(riid, IID_IFileRelocator)) {
        *ppv = static_cast<IFileRelocator*>(this);
        AddRef();
        return S_OK;
    }
    return CEngine::QueryInterface(riid, ppv);
}

STDMETHODIMP_(ULONG) CFileRelocator::AddRef() { return CEngine::AddRef(); }
STDMETHODIMP_(ULONG) CFileRelocator::Release() { return CEngine::Release(); }

void STDMETHODCALLTYPE CFileRelocator::AddJob(CRelocationJob* pJob)
{
    if (!pJob)
        return;
    if (!PostCommand(CmdAddRelocationJob, pJob, 0, FALSE))
        delete pJob;   // the relocator has stopped: the job would never run
}

void STDMETHODCALLTYPE CFileRelocator::CancelJob(IDownloadItem* pItem, BOOL bWait)
{
    if (!pItem)
        return;
    if (!bWait)
        pItem->AddRef();   // the command outlives the call: it holds the item until it has run
    if (!PostCommand(CmdCancelRelocationJob, pItem, bWait ? 1 : 0, bWait) && !bWait)
        pItem->Release();
}

void CFileRelocator::OnCommand(int nType, void* pObject, DWORD dwParam)
{
    switch (nType) {
    case CmdAddRelocationJob:
        if (pObject)
            m_jobs.push_back((CRelocationJob*)pObject);
        SetTimer();
        break;
    case CmdCancelRelocationJob: {
        IDownloadItem* pItem = (IDownloadItem*)pObject;
        IUnknown* pKey = Identity(pItem);
        for (auto it = m_jobs.begin(); it != m_jobs.end(); ++it) {
            if (Identity((*it)->GetItem()) == pKey) {
                CRelocationJob* pJob = *it;
                m_jobs.erase(it);
                delete pJob;
                break;
            }
        }
        if (pItem && dwParam == 0)
            pItem->Release();   // the reference taken for a poster that did not wait
        SetTimer();
        break;
    }
    default:
        break;
    }
}

void CFileRelocator::OnDiscardCommand(int nType, void* pObject, DWORD dwParam)
{
    if (nType == CmdAddRelocationJob)
        delete (CRelocationJob*)pObject;
    else if (nType == CmdCancelRelocationJob && pObject && dwParam == 0)
        ((IDownloadItem*)pObject)->Release();
}

void CFileRelocator::SetTimer()
{
    if (!m_jobs.empty()) {
        if (!m_pTimer)
            m_pTimer = CreateTimer(1);
    } else if (m_pTimer) {
        KillTimer(m_pTimer);
        m_pTimer = nullptr;
    }
}

void CFileRelocator::OnTimer(CEngineTimer* pTimer)
{
    if (m_jobs.empty())
        return;
    CRelocationJob* pJob = m_jobs.front();
    pJob->Step(g_copyBuffer, sizeof(g_copyBuffer));

    // Every block written is reported, the last one too (also when the source then stays).
    DWORD dwState = pJob->GetState();
    if (dwState == CRelocationJob::StateCopying || dwState == CRelocationJob::StateDone ||
        dwState == RelocErrDeleteSource) {
        CRelocationProgress* pReport =
            new (std::nothrow) CRelocationProgress(pJob->GetItem(), pJob->GetBytesCopied(), pJob->GetTotalSize());
        if (pReport)
            PostToDownloader(pJob, kCmdRelocationProgress, pReport);
    }
    if (pJob->IsCopying())
        return;

    // The job has ended: it leaves the queue before the downloader can see it.
    m_jobs.pop_front();
    SetTimer();
    PostToDownloader(pJob, kCmdRelocationDone, pJob);
}

void CFileRelocator::PostToDownloader(CRelocationJob* pJob, int nType, void* pObject)
{
    IEngine* pDownloader = pJob->GetDownloader();
    BOOL bPosted = pDownloader && pDownloader->PostCommand(nType, pObject, 0, FALSE);
    if (bPosted)
        return;
    if (nType == kCmdRelocationProgress)
        delete (CRelocationProgress*)pObject;
    else
        delete (CRelocationJob*)pObject;
}

IEngine* StartFileRelocator()
{
    CFileRelocator* pEngine = (CFileRelocator*)AfxBeginThread(RUNTIME_CLASS(CFileRelocator),
                                                              THREAD_PRIORITY_NORMAL, 0, CREATE_SUSPENDED);
    return pEngine ? pEngine->GetEngineFace() : nullptr;
}
