/*
 * Stands between a node and the FTP engine. The engine is looked up on first use and then held,
 * and each queued command's id replaces the last one, so status and cancel concern the newest
 * command alone. The lookup itself, QueryFTPEngine, can also wait for the engine to appear.
 */
#include "ftpbrowser/FTPCommandClient.h"

#include "ftpbrowser/FTPCommand.h"
#include "core/IServiceRegistry.h"
#include "core/ServiceIds.h"
#include "ftpbrowser/IFTPEngine.h"

CFTPCommandClient::CFTPCommandClient(HWND hOwnerWnd, IFTPLogSink* pLogSink)
    : m_pEngine(nullptr), m_hOwnerWnd(hOwnerWnd), m_nLastId(-1), m_pLogSink(pLogSink)
{
    if (m_pLogSink != nullptr)
        m_pLogSink->AddRef();
}

// A copy shares the window and the log, but starts without an engine and without a command of its
// own.
CFTPCommandClient::CFTPCommandClient(const CFTPCommandClient& other)
    : m_pEngine(nullptr), m_hOwnerWnd(other.m_hOwnerWnd), m_nLastId(-1), m_pLogSink(other.m_pLogSink)
{
    if (m_pLogSink != nullptr)
        m_pLogSink->AddRef();
}

CFTPCommandClient::~CFTPCommandClient()
{
    if (m_pEngine != nullptr)
        m_pEngine->Release();
    if (m_pLogSink != nullptr)
        m_pLogSink->Release();
}

BOOL CFTPCommandClient::EnsureEngine()
{
    if (m_pEngine == nullptr)
        QueryFTPEngine(&m_pEngine, FALSE);
    return m_pEngine != nullptr;
}

BOOL CFTPCommandClient::Queue(CFTPCommand* pCommand)
{
    if (pCommand == nullptr)
        return FALSE;
    if (!EnsureEngine())
    {
        // The caller has handed the command over, and without an engine nobody else would delete
        // it.
        delete pCommand;
        return FALSE;
    }
    // Has to come before QueueCommand, after which the command belongs to the engine's thread.
    pCommand->SetLogSink(m_pLogSink);
    int nId = m_pEngine->QueueCommand(pCommand);
    // On refusal m_nLastId stays as it was, so GetStatus and Cancel still refer to the command
    // before.
    if (nId < 0)
        return FALSE;
    ::InterlockedExchange(&m_nLastId, nId);
    return TRUE;
}

int CFTPCommandClient::GetStatus(CString* pResult, int* pPercent)
{
    if (!EnsureEngine())
        return FTPStatusFailed;
    return m_pEngine->GetCommandStatus((int)m_nLastId, pResult, pPercent);
}

void CFTPCommandClient::Cancel()
{
    if (m_nLastId >= 0 && EnsureEngine())
        m_pEngine->CancelCommand((int)m_nLastId);
}

void QueryFTPEngine(IFTPEngine** ppEngine, BOOL bWait)
{
    if (ppEngine == nullptr)
        return;
    IServiceRegistry* pRegistry = nullptr;
    // Without a registry it returns at once, even with bWait.
    if (!GetServiceRegistry(&pRegistry))
        return;
    for (;;)
    {
        IEngine* pService = nullptr;
        if (pRegistry->GetService(SID_FTPEngine, &pService) && pService != nullptr)
        {
            IFTPEngine* pEngine = nullptr;
            HRESULT hr = pService->QueryInterface(IID_IFTPEngine, reinterpret_cast<void**>(&pEngine));
            // The service reference can go whatever the result, since a successful QueryInterface
            // added its own.
            pService->Release();
            if (SUCCEEDED(hr) && pEngine != nullptr)
            {
                *ppEngine = pEngine;
                return;
            }
        }
        if (!bWait)
            return;
        ::Sleep(1);
    }
}
