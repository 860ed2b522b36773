/*
 * Carries a command from its settings to its end. Finish publishes the status, lets the command
 * clean up through OnFinish and then reports to the engine found in the service registry. The
 * owner and log sink are counted references, which the destructor gives back.
 */
#include "ftpbrowser/FTPCommand.h"

#include "core/IServiceRegistry.h"
#include "core/ServiceIds.h"
#include "ftpbrowser/IFTPListSink.h"

CFTPCommand::CFTPCommand(int nType)
    : m_nType(nType), m_nStatus(FTPStatusUnknown), m_nPort(21), m_pOwner(nullptr), m_pLogSink(nullptr), m_nId(-1),
      m_nPercent(0)
{
}

CFTPCommand::~CFTPCommand()
{
    ReleaseOwner();
    SetLogSink(nullptr);
}

CString CFTPCommand::GetName() const
{
    return CString();
}

void CFTPCommand::OnFinish()
{
}

void CFTPCommand::Finish(int nStatus)
{
    ::InterlockedExchange(&m_nStatus, nStatus);
    // Runs before the engine is told, so an upload's file is already closed when OnCommandDone is
    // called.
    OnFinish();
    IServiceRegistry* pRegistry = nullptr;
    IEngine* pService = nullptr;
    if (!GetServiceRegistry(&pRegistry) || !pRegistry->GetService(SID_FTPEngine, &pService) || pService == nullptr)
        return;
    IFTPEngine* pEngine = nullptr;
    if (SUCCEEDED(pService->QueryInterface(IID_IFTPEngine, reinterpret_cast<void**>(&pEngine))) && pEngine)
    {
        pEngine->OnCommandDone(this);
        pEngine->Release();
    }
    pService->Release();
}

void CFTPCommand::SetOwner(IFTPListSink* pOwner)
{
    // Referencing the new owner first keeps it alive when it is the same as the old one.
    if (pOwner != nullptr)
        pOwner->AddRef();
    ReleaseOwner();
    m_pOwner = pOwner;
}

void CFTPCommand::ReleaseOwner()
{
    IFTPListSink* pOwner = m_pOwner;
    // Cleared before the release, so nothing that runs during it finds the old pointer.
    m_pOwner = nullptr;
    if (pOwner != nullptr)
        pOwner->Release();
}

void CFTPCommand::SetLogSink(IFTPLogSink* pSink)
{
    if (pSink != nullptr)
        pSink->AddRef();
    if (m_pLogSink != nullptr)
        m_pLogSink->Release();
    m_pLogSink = pSink;
}

CString CFTPDeleteCommand::GetName() const
{
    return "delete";
}

CString CFTPRenameCommand::GetName() const
{
    return "rename";
}

CString CFTPListCommand::GetName() const
{
    return "list";
}

CString CFTPCreateFolderCommand::GetName() const
{
    return "create folder";
}

CFTPUploadCommand::~CFTPUploadCommand()
{
    // Closes the file of an upload that never reached Finish; after Finish the handle is already
    // INVALID_HANDLE_VALUE and nothing happens.
    OnFinish();
}

CString CFTPUploadCommand::GetName() const
{
    return "upload";
}

void CFTPUploadCommand::OnFinish()
{
    if (m_hFile != INVALID_HANDLE_VALUE)
    {
        ::CloseHandle(m_hFile);
        m_hFile = INVALID_HANDLE_VALUE;
    }
}
