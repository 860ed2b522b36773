// CDownloadItem: moving the target file through the file relocator, and the relocator's commands to the
// downloader.
#include "engine/DownloadItem.h"
#include "engine/Downloader.h"

#include "core/IServiceRegistry.h"
#include "core/ServiceIds.h"

#include "engine/FileRelocator.h"

namespace {

// The caller gets its own reference and must release it. The result is null when the registry or
// the service is not available, or when the query yields no interface.
IFileRelocator* QueryRelocator()
{
    IServiceRegistry* registry = nullptr;
    IEngine* engine = nullptr;
    if (!GetServiceRegistry(&registry) || !registry->GetService(SID_FileRelocator, &engine))
        return nullptr;
    IFileRelocator* relocator = nullptr;
    engine->QueryInterface(IID_IFileRelocator, (void**)&relocator);
    engine->Release();
    return relocator;
}

} // namespace

void CDownloadItem::CancelRelocation()
{
    if (IFileRelocator* relocator = QueryRelocator()) {
        relocator->CancelJob(this, TRUE);
        relocator->Release();
    }
}

void CDownloadItem::StartMove(const CString& destination)
{
    CString source = GetLocalPath();
    if (destination.CompareNoCase(source) == 0)
        return;
    Stop();
    // The job notes whether the file is open, so it is made before the file is closed.
    CRelocationJob* job = new CRelocationJob(source, destination, this);
    // This must follow Stop, which may set StatusWaiting. OnRelocationDone later replaces it with
    // the status saved in the job.
    SetStatus(StatusMoving);
    if (m_dwBytesDone > 0) {
        IFileRelocator* relocator = QueryRelocator();
        if (!relocator) {
            // The job was not handed over, so it is deleted here. On the other paths
            // OnRelocationDone deletes it.
            delete job;
            SetStatus(StatusRelocationFailed);
            return;
        }
        CloseTargetFile();
        relocator->AddJob(job);
        relocator->Release();
    } else {
        // With no bytes done there is no data to move, so the job is finished at once and only the
        // path changes.
        job->SetDone();
        OnRelocationDone(job);
    }
}

// Takes over the job and deletes it whatever its state. A failed job leaves the old path in place.
void CDownloadItem::OnRelocationDone(CRelocationJob* job)
{
    if (!job)
        return;
    if (job->IsDone()) {
        {
            CDownloadItemLock l(&m_lock);
            m_params.SetLocalPath(job->GetDestination());
        }
        // The new path is set before this, so the file is reopened under its new name.
        if (job->WasFileOpen())
            CreateTargetFile(false);
        SetStatus(job->GetSavedStatus());
    } else if (job->HasFailed()) {
        SetStatus(StatusRelocationFailed);
    }
    delete job;
}

void DispatchRelocationCommand(int type, void* object)
{
    if (type == CmdRelocationDone)
        HandleRelocationDoneCommand(object);
    else if (type == CmdRelocationProgress)
        HandleRelocationProgressCommand(object);
}
