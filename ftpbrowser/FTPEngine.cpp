/*
 * Moves FTP commands through three arrays, waiting, running and finished, and hands the front of
 * the waiting one to the session when it is not busy. Queueing, cancelling and completion are
 * posted as engine commands, so OnCommand changes the arrays on the engine thread, while
 * GetCommandStatus reads them directly under m_lock. A command ends through OnCommandDone and
 * MoveToFinished, or by a cancel or stop, and stays readable by id until the destructor deletes
 * it.
 */
#include <winsock2.h>

#include "ftpbrowser/FTPEngine.h"

#include "core/IServiceRegistry.h"
#include "core/ServiceIds.h"
#include "ftpbrowser/FTPSession.h"
#include "ftpbrowser/IFTPListSink.h"

IMPLEMENT_DYNCREATE(CFTPEngine, CEngine)

namespace {

const DWORD StepInterval = 100;
const DWORD TimeoutInterval = 1000;

}  // namespace

CFTPEngine::CFTPEngine()
    : m_pSession(nullptr), m_nLastId(0), m_pStepTimer(nullptr), m_pTimeoutTimer(nullptr)
{
}

CFTPEngine::~CFTPEngine()
{
    // After OnStop the session is already null and the waiting and running arrays are empty, so
    // this matters for an engine that never got that far.
    if (m_pSession != nullptr)
    {
        m_pSession->Close();
        m_pSession->Release();
        m_pSession = nullptr;
    }
    // Commands still queued (the engine never ran, or stopped before they ran) go with the finished ones.
    for (CFTPCommand* p : m_waiting)
        delete p;
    for (CFTPCommand* p : m_running)
        delete p;
    for (CFTPCommand* p : m_finished)
        delete p;
}

STDMETHODIMP CFTPEngine::QueryInterface(REFIID riid, void** ppv)
{
    if (ppv == nullptr)
        return E_INVALIDARG;
    if (IsEqualIID(riid, IID_IFTPEngine))
        *ppv = static_cast<IFTPEngine*>(this);
    else if (IsEqualIID(riid, IID_IFTPLogSink))
        *ppv = static_cast<IFTPLogSink*>(this);
    else
        return CEngine::QueryInterface(riid, ppv);
    AddRef();
    return S_OK;
}

int STDMETHODCALLTYPE CFTPEngine::QueueCommand(CFTPCommand* pCommand)
{
    if (pCommand == nullptr)
        return -1;
    // TRUE makes the post wait until OnCommand has handled the command, which is what lets the
    // return below read the m_nId given there.
    if (!PostCommand(CmdQueueFTPCommand, pCommand, 0, TRUE))
    {
        // The caller gives up the pointer with the call: a command that reached no array is
        // deleted here, the others by the destructor.
        delete pCommand;
        return -1;
    }
    // The command now sits in one of the arrays, which keep it until the engine is destroyed.
    return pCommand->m_nId;
}

void STDMETHODCALLTYPE CFTPEngine::CancelCommand(int nId)
{
    PostCommand(CmdCancelFTPCommand, nullptr, (DWORD)nId, FALSE);
}

int STDMETHODCALLTYPE CFTPEngine::GetCommandStatus(int nId, CString* pResult, int* pPercent)
{
    // One lock spans the three searches, so a command on its way from one array to the next cannot
    // be missed. A waiting command is reported as running, with both outputs left untouched; a
    // running one fills in the percentage but no result.
    CSingleLock lock(&m_lock, TRUE);
    int i = FindById(m_finished, nId);
    if (i >= 0)
    {
        CFTPCommand* p = m_finished[i];
        if (pResult != nullptr)
            *pResult = p->m_csResult;
        if (pPercent != nullptr)
            *pPercent = (int)p->m_nPercent;
        return (int)p->m_nStatus;
    }
    i = FindById(m_running, nId);
    if (i >= 0)
    {
        if (pPercent != nullptr)
            *pPercent = (int)m_running[i]->m_nPercent;
        return FTPStatusRunning;
    }
    if (FindById(m_waiting, nId) >= 0)
        return FTPStatusRunning;
    return FTPStatusUnknown;
}

void STDMETHODCALLTYPE CFTPEngine::OnCommandDone(CFTPCommand* pCommand)
{
    // Posted without waiting, so the caller is out of its own work before MoveToFinished drops the
    // owner and StartNextCommand uses the session again.
    PostCommand(CmdFTPCommandDone, pCommand, 0, FALSE);
}

void STDMETHODCALLTYPE CFTPEngine::WriteLog(const char*, int)
{
}

void CFTPEngine::OnStart()
{
    m_pStepTimer = CreateTimer(StepInterval);
    m_pTimeoutTimer = CreateTimer(TimeoutInterval);
}

void CFTPEngine::OnStop()
{
    if (m_pStepTimer != nullptr)
        KillTimer(m_pStepTimer);
    if (m_pTimeoutTimer != nullptr)
        KillTimer(m_pTimeoutTimer);
    m_pStepTimer = m_pTimeoutTimer = nullptr;
    // The session is closed before the arrays are emptied, so that it is not still working on a
    // command that is marked cancelled below.
    if (m_pSession != nullptr)
    {
        m_pSession->Close();
        m_pSession->Release();
        m_pSession = nullptr;
    }
    // Nothing runs any more: what is left ends as cancelled, and its owner node is let go.
    CSingleLock lock(&m_lock, TRUE);
    while (!m_running.IsEmpty())
    {
        CFTPCommand* p = m_running[0];
        m_running.RemoveAt(0);
        ::InterlockedExchange(&p->m_nStatus, FTPStatusCancelled);
        p->OnFinish();
        p->ReleaseOwner();
        m_finished.Add(p);
    }
    while (!m_waiting.IsEmpty())
    {
        CFTPCommand* p = m_waiting[0];
        m_waiting.RemoveAt(0);
        ::InterlockedExchange(&p->m_nStatus, FTPStatusCancelled);
        p->OnFinish();
        p->ReleaseOwner();
        m_finished.Add(p);
    }
}

void CFTPEngine::OnDiscardCommand(int nType, void* pObject, DWORD)
{
    // Queued FTP commands are waited for by their posters, and a finished one is still in the engine's
    // lists; a lookup result is ours.
    if (nType == CmdFTPHostResolved)
        delete static_cast<CFTPResolveResult*>(pObject);
}

void CFTPEngine::OnCommand(int nType, void* pObject, DWORD dwParam)
{
    switch (nType)
    {
    case CmdQueueFTPCommand:
    {
        CFTPCommand* p = static_cast<CFTPCommand*>(pObject);
        if (p == nullptr)
            return;
        {
            CSingleLock lock(&m_lock, TRUE);
            // Ids start at 1, because the counter starts at 0 and is raised first; QueueCommand's
            // -1 therefore never looks like an early id.
            p->m_nId = ++m_nLastId;
            // With commands 1 and 2 waiting, a listing with id 3 gives the order 3, 1, 2. Of two
            // waiting listings the later one runs first.
            if (p->m_nType == FTPCommandList)
                m_waiting.InsertAt(0, p);
            else
                m_waiting.Add(p);
        }
        // Posted rather than called, so the thread waiting in QueueCommand is let go before the
        // session starts its work.
        PostCommand(CmdStartNextFTPCommand, nullptr, 0, FALSE);
        break;
    }
    case CmdFTPCommandDone:
        MoveToFinished(static_cast<CFTPCommand*>(pObject));
        StartNextCommand();
        break;
    case CmdFTPHostResolved:
    {
        // The result goes to the session it names, not to m_pSession, and is deleted here even
        // when it names none.
        CFTPResolveResult* pResult = static_cast<CFTPResolveResult*>(pObject);
        if (pResult != nullptr && pResult->m_pSession != nullptr)
            pResult->m_pSession->OnHostResolvedHere(*pResult);
        delete pResult;
        break;
    }
    case CmdStartNextFTPCommand:
        StartNextCommand();
        break;
    case CmdCancelFTPCommand:
    {
        // A waiting command is ended here, since the session has not seen it yet. Any other id
        // goes to the session, including one that is already finished or was never given out.
        int nId = (int)dwParam;
        CFTPCommand* pWaiting = nullptr;
        {
            CSingleLock lock(&m_lock, TRUE);
            int i = FindById(m_waiting, nId);
            if (i >= 0)
            {
                pWaiting = m_waiting[i];
                m_waiting.RemoveAt(i);
                ::InterlockedExchange(&pWaiting->m_nStatus, FTPStatusCancelled);
                pWaiting->OnFinish();
                m_finished.Add(pWaiting);
            }
        }
        if (pWaiting != nullptr)
            pWaiting->ReleaseOwner();
        else if (m_pSession != nullptr)
            m_pSession->Cancel(nId);
        break;
    }
    default:
        break;
    }
}

void CFTPEngine::OnTimer(CEngineTimer* pTimer)
{
    if (pTimer == m_pStepTimer)
    {
        if (m_pSession != nullptr)
            m_pSession->Step();
        // Tried again at each step, so the queue moves on once the session is free, even if an
        // earlier attempt found it busy.
        StartNextCommand();
    }
    else if (pTimer == m_pTimeoutTimer)
    {
        if (m_pSession != nullptr)
            m_pSession->CheckTimeout();
    }
}

void CFTPEngine::EnsureSession()
{
    if (m_pSession == nullptr)
        m_pSession = new CFTPSession;
}

void CFTPEngine::StartNextCommand()
{
    // Tested before EnsureSession, which would otherwise create a session for an engine that is
    // not running.
    if (!IsEngineRunning())
        return;
    EnsureSession();
    if (m_pSession->IsBusy())
        return;
    CFTPCommand* p = nullptr;
    {
        // The command is in the running array before Start is called, so MoveToFinished finds it
        // even if it ends at once. Start itself runs outside the lock and does not hold up
        // GetCommandStatus.
        CSingleLock lock(&m_lock, TRUE);
        if (m_waiting.IsEmpty())
            return;
        p = m_waiting[0];
        m_waiting.RemoveAt(0);
        m_running.Add(p);
    }
    m_pSession->Start(p);
}

void CFTPEngine::MoveToFinished(CFTPCommand* pCommand)
{
    if (pCommand == nullptr)
        return;
    {
        CSingleLock lock(&m_lock, TRUE);
        int i = FindCommand(m_running, pCommand);
        if (i >= 0)
            m_running.RemoveAt(i);
        else
        {
            i = FindCommand(m_waiting, pCommand);
            // In neither array means the command has already ended, for instance in OnStop. Adding
            // it again would make the destructor delete it twice.
            if (i < 0)
                return;
            m_waiting.RemoveAt(i);
        }
        m_finished.Add(pCommand);
    }
    // The node may go away with its last reference: outside the lock.
    pCommand->ReleaseOwner();
}

int CFTPEngine::FindById(const CArray<CFTPCommand*>& commands, int nId)
{
    for (int i = 0; i < commands.GetSize(); ++i)
        if (commands[i]->m_nId == nId)
            return i;
    return -1;
}

int CFTPEngine::FindCommand(const CArray<CFTPCommand*>& commands, const CFTPCommand* pCommand)
{
    for (int i = 0; i < commands.GetSize(); ++i)
        if (commands[i] == pCommand)
            return i;
    return -1;
}

IEngine* StartFTPEngine()
{
    CFTPEngine* p = static_cast<CFTPEngine*>(
        AfxBeginThread(RUNTIME_CLASS(CFTPEngine), THREAD_PRIORITY_NORMAL, 0, CREATE_SUSPENDED));
    if (p == nullptr)
        return nullptr;
    return p->GetEngineFace();
}
