// CDownloader: faces, the IDownloader operations that post commands, the command dispatch and the timer.
#include "engine/Downloader.h"

#include <cstring>

#include "core/DownloadCategory.h"
#include "core/Guid.h"
#include "core/IServiceRegistry.h"
#include "core/ServiceIds.h"
#include "core/Settings.h"
#include "core/FileUtils.h"
#include "core/SettingsStore.h"
#include "engine/DownloadItem.h"
#include "engine/FileRelocator.h"
#include "engine/ITransferConnection.h"

// Runs the download manager as an engine thread with a command queue. Public calls either read
// shared state under a lock or from atomics, or post a command that OnCommand later carries out.
// Data sent with a command changes owner: the handler takes it over, OnDiscardCommand frees it if
// the command is dropped, and the poster frees it if posting fails. OnStart loads the list, a
// timer drives time-outs and retries, and OnStop saves and deletes the list. Work over all
// downloads uses a counted snapshot, so the list lock is not held while items are called.
IMPLEMENT_DYNCREATE(CDownloader, CEngine)

namespace {

const DWORD kTimerInterval = 3000;
// In milliseconds, like the timer interval. Since the age is tested only at a 3 s tick, a retry
// normally comes 30 to 33 s after the status was set.
const DWORD kTemporarilyUnavailableRetry = 30000;
const DWORD kAddURLWaitMs = 10000;

CString g_csDefaultListPathOverride;

} // namespace

// Gives a command its own copy, since the caller's string may be gone when the engine thread gets
// to it. Null stays null. The copy comes from new[], so it must go back through FreeCommandText.
char* DupCommandText(LPCSTR text)
{
    if (!text)
        return nullptr;
    size_t n = strlen(text);
    char* copy = new char[n + 1];
    memcpy(copy, text, n + 1);
    return copy;
}

void FreeCommandText(char* text)
{
    delete[] text;
}

CDownloader::CDownloader()
    : m_iFinished(0), m_iRunning(0), m_iPaused(0), m_iFailed(0), m_iBlocked(0), m_pList(nullptr),
      m_iConnections(0), m_bNeedsConnection(false), m_pTimer(nullptr), m_bRowsPending(false)
{
    if (!g_csDefaultListPathOverride.IsEmpty()) {
        m_csListPath = g_csDefaultListPathOverride;
    } else {
        // No separator is put between folder and name, so the folder text has to end with one.
        m_csListPath.Format("%sDefault.%s", (const char*)GetProgramFolder(), "twl");
    }
}

CDownloader::~CDownloader()
{
    // OnStop normally leaves this null; a list still here is given up in the same order as there,
    // Discard before delete.
    if (m_pList) {
        m_pList->Discard();
        delete m_pList;
        m_pList = nullptr;
    }
    // Drops the references Advise took for listeners that never called Unadvise.
    for (int i = 0; i < m_listeners.GetSize(); ++i)
        m_listeners[i]->Release();
    m_listeners.RemoveAll();
}

void CDownloader::SetDefaultListPath(LPCSTR path)
{
    CSingleLock lock(&m_listLock, TRUE);
    // Null is stored as an empty path, and LoadList and SaveList called without a path then do
    // nothing.
    m_csListPath = path ? path : "";
}

IEngine* StartDownloader()
{
    return StartDownloaderWithList(nullptr);
}

IEngine* StartDownloaderWithList(LPCSTR defaultListPath)
{
    // Created suspended so that the path can be set before OnStart reads it on the new thread.
    // This function does not resume the thread itself.
    CDownloader* downloader = (CDownloader*)AfxBeginThread(RUNTIME_CLASS(CDownloader), THREAD_PRIORITY_NORMAL, 0,
                                                           CREATE_SUSPENDED);
    if (!downloader)
        return nullptr;
    if (defaultListPath)
        downloader->SetDefaultListPath(defaultListPath);
    return downloader->GetEngineFace();
}

// ---------------------------------------------------------------------------------------------------------
// Faces

HRESULT CDownloader::QueryInterface(REFIID riid, void** ppv)
{
    if (!ppv)
        return E_INVALIDARG;
    // The cast matters: with two base classes the IDownloader part has its own address, which a
    // plain copy of this into a void* would miss.
    if (IsSameGuid(riid, IID_IDownloader)) {
        *ppv = static_cast<IDownloader*>(this);
        AddRef();
        return S_OK;
    }
    return CEngine::QueryInterface(riid, ppv);
}

ULONG CDownloader::AddRef() { return CEngine::AddRef(); }
ULONG CDownloader::Release() { return CEngine::Release(); }

// ---------------------------------------------------------------------------------------------------------
// IDownloader

int CDownloader::GetCount()
{
    CSingleLock lock(&m_listLock, TRUE);
    return m_pList ? m_pList->GetCount() : 0;
}

// These counters are atomics and are read without the list lock. Each value is sound by itself,
// but two calls may fall on either side of an update, so they need not add up to GetCount.
int CDownloader::GetFinishedCount() { return m_iFinished; }
int CDownloader::GetActiveCount() { return m_iRunning; }
int CDownloader::GetPausedCount() { return m_iPaused; }
int CDownloader::GetFailedCount() { return m_iFailed; }
int CDownloader::GetConnectionCount() { return m_iConnections; }
BOOL CDownloader::NeedsConnection() { return m_bNeedsConnection; }
// Calls must come in pairs with RemoveConnection; nothing here stops the count from going below
// zero.
void CDownloader::AddConnection() { ++m_iConnections; }
void CDownloader::RemoveConnection() { --m_iConnections; }

BOOL CDownloader::HasList()
{
    CSingleLock lock(&m_listLock, TRUE);
    return m_pList != nullptr;
}

CString CDownloader::GetListPath()
{
    CSingleLock lock(&m_listLock, TRUE);
    return m_csListPath;
}

void CDownloader::Post(int type, void* object, DWORD param)
{
    PostCommand(type, object, param, FALSE);
}

void CDownloader::Schedule()
{
    Post(CmdSchedule);
}

void CDownloader::RefreshView()
{
    Post(CmdRefreshView);
}

void CDownloader::Notify(int event, DWORD_PTR arg1, DWORD_PTR arg2)
{
    {
        // Listeners are called on the thread that raised the event, and pointers in the arguments
        // need only live until this loop ends. Unadvise from another thread waits for the loop, so
        // once it returns that sink gets no more events.
        CSingleLock lock(&m_listenerLock, TRUE);
        for (int i = 0; i < m_listeners.GetSize(); ++i)
            m_listeners[i]->OnEvent(event, arg1, arg2);
    }
    // The follow-up commands are posted after the listener lock is released.
    if (event == EventConnected)
        Post(CmdRetryNetworkErrors);
    else if (event == EventProxyChanged)
        Post(CmdRestartConnecting);
    else if (event == EventSettingsChanged && arg1 == 2)
        Post(CmdRedetectCategories);
}

BOOL CDownloader::Advise(IDownloadEvents* sink)
{
    if (!sink)
        return FALSE;
    CSingleLock lock(&m_listenerLock, TRUE);
    // A sink is held once at most, so it gets each event once and a single Unadvise removes it.
    for (int i = 0; i < m_listeners.GetSize(); ++i)
        if (m_listeners[i] == sink)
            return FALSE;
    sink->AddRef();
    m_listeners.Add(sink);
    return TRUE;
}

BOOL CDownloader::Unadvise(IDownloadEvents* sink)
{
    CSingleLock lock(&m_listenerLock, TRUE);
    for (int i = 0; i < m_listeners.GetSize(); ++i) {
        if (m_listeners[i] == sink) {
            m_listeners.RemoveAt(i);
            sink->Release();
            return TRUE;
        }
    }
    return FALSE;
}

void CDownloader::LoadList(LPCSTR path)
{
    CString target = path ? CString(path) : GetListPath();
    if (target.IsEmpty())
        return;
    char* copy = DupCommandText(target);
    // Once posted, the copy belongs to the command; it is freed here only when the engine did not
    // take it.
    if (!PostCommand(CmdLoadList, copy, 0, FALSE))
        FreeCommandText(copy);
}

void CDownloader::SaveList(LPCSTR path)
{
    if (!HasList())
        return;
    CString target = path ? CString(path) : GetListPath();
    if (target.IsEmpty())
        return;
    char* copy = DupCommandText(target);
    if (!PostCommand(CmdSaveList, copy, 0, FALSE))
        FreeCommandText(copy);
}

void CDownloader::ExportURLs(LPCSTR path)
{
    // Unlike SaveList there is no default path to fall back on, so a null or empty one ends the
    // call.
    if (!HasList() || !path || !*path)
        return;
    char* copy = DupCommandText(path);
    if (!PostCommand(CmdExportURLs, copy, 0, FALSE))
        FreeCommandText(copy);
}

void CDownloader::ImportURLs(LPCSTR path)
{
    if (!HasList() || !path || !*path)
        return;
    char* copy = DupCommandText(path);
    if (!PostCommand(CmdImportURLs, copy, 0, FALSE))
        FreeCommandText(copy);
}

BOOL CDownloader::GetAt(int i, IDownloadItem** out)
{
    if (!out)
        return FALSE;
    // The lock covers this call alone. The list can change between GetCount and GetAt, so a caller
    // looping over indexes must be ready for FALSE.
    CSingleLock lock(&m_listLock, TRUE);
    return m_pList ? m_pList->GetAt(i, out) : FALSE;
}

// Takes ownership of params in every case, so the caller must not touch the record afterwards.
// Asking for either result makes the call wait for the engine thread. If the command cannot be
// posted, outID and outItem are left unwritten.
void CDownloader::AddDownload(CDownloadParams* params, int* outID, IDownloadItem** outItem)
{
    if (!params)
        return;
    BOOL wait = outID || outItem;
    if (!PostCommand(CmdAddDownload, params, 0, wait)) {
        delete params;   // the engine has ended: the record stays ours
        return;
    }
    if (!wait)
        return;
    if (outID)
        *outID = params->m_iResultID;
    if (outItem) {
        *outItem = params->m_pResultItem;
        // The caller needs a reference of its own, because deleting params drops the one the
        // record holds.
        if (*outItem)
            (*outItem)->AddRef();
    }
    delete params;
}

// TRUE means the URL was accepted and handed on, not that the download is in the list, since the
// add runs later without a result.
BOOL CDownloader::AddURL(LPCSTR url, BOOL paused)
{
    if (!url)
        return FALSE;
    DWORD start = ::GetTickCount();
    // Right after start the list may not be loaded yet, so other threads poll for up to 10 s. The
    // engine thread must not wait, because it is the one that loads the list. The unsigned
    // subtraction stays right when the tick count wraps to zero.
    while (!HasList()) {
        if (IsEngineThread() || ::GetTickCount() - start >= kAddURLWaitMs)
            return FALSE;
        ::Sleep(10);
    }
    CString text = url;
    int dot = text.ReverseFind('.');
    if (dot < 0)
        return FALSE;
    // The text after the last dot picks the category folder: "file.tar.gz" is looked up as "gz".
    CString ext = text.Mid(dot + 1);
    CDownloadParams* params = new CDownloadParams;
    CDownloadCategory category;
    if (FindCategoryByExtension(ext, &category) >= 0)
        params->m_csLocalFolder = category.m_csFolder;
    else
        params->m_csLocalFolder = GetDefDownloadFolder();
    params->m_csOriginalURL = text;
    if (!params->SetURL(text)) {
        delete params;
        return FALSE;
    }
    params->m_iClientID = ClientUser;
    params->m_iStartMode = paused ? StartPaused : StartNormal;
    AddDownload(params, nullptr, nullptr);
    return TRUE;
}

BOOL CDownloader::FindByID(int id, IDownloadItem** out)
{
    if (!out)
        return FALSE;
    // The command writes to this local through its address, so the post has to wait; without
    // waiting the function could return before the engine thread writes.
    IDownloadItem* found = nullptr;
    if (!PostCommand(CmdFindByID, &found, (DWORD)id, TRUE))
        return FALSE;
    if (!found)
        return FALSE;
    *out = found;
    return TRUE;
}

int CDownloader::GetFreeID()
{
    CSingleLock lock(&m_listLock, TRUE);
    return m_pList ? m_pList->GetFreeID() : 0;
}

// ---------------------------------------------------------------------------------------------------------
// Engine hooks

void CDownloader::OnStart()
{
    m_pTimer = CreateTimer(kTimerInterval);
    CString path = GetListPath();
    // Called directly, as this already is the engine thread. The path is duplicated because
    // ExecuteLoadList takes the same kind of text as a CmdLoadList command carries.
    ExecuteLoadList(DupCommandText(path));
}

void CDownloader::OnStop()
{
    if (m_pTimer) {
        KillTimer(m_pTimer);
        m_pTimer = nullptr;
    }
    CDownloadList* list;
    {
        CSingleLock lock(&m_listLock, TRUE);
        list = m_pList;
    }
    if (!list)
        return;
    // Shutdown and saving run without the list lock, so other threads can still read the list
    // meanwhile.
    ShutdownList(list);
    CString path = GetListPath();
    if (list->Save(path))
        LogText(path, LogTypeListSaved);
    {
        // The pointer is cleared under the lock before the list is deleted, so a concurrent
        // GetCount or GetAt either finishes first or finds null.
        CSingleLock lock(&m_listLock, TRUE);
        m_pList = nullptr;
    }
    list->Discard();
    delete list;
}

void CDownloader::OnTimer(CEngineTimer* pTimer)
{
    if (pTimer != m_pTimer)
        return;
    // A row set that could not be sent earlier is tried again at each tick while the flag stays
    // set.
    if (m_bRowsPending)
        TrySendRows();
    CArray<IDownloadItem*> items;
    SnapshotItems(items);
    DWORD now = ::GetTickCount();
    for (int i = 0; i < items.GetSize(); ++i) {
        IDownloadItem* item = items[i];
        for (int c = 0; c < item->GetConnectionCount(); ++c) {
            ITransferConnection* connection = nullptr;
            // A connection may go between the count and this call, so only one actually handed out
            // is checked and released.
            if (item->GetConnection(c, &connection)) {
                connection->CheckTimeout();
                connection->Release();
            }
        }
        if (item->GetStatus() == StatusTemporarilyUnavailable && now - item->GetStatusTick() > kTemporarilyUnavailableRetry)
            item->Start(FALSE);
    }
    ReleaseItems(items);
}

void CDownloader::OnCommand(int nType, void* pObject, DWORD dwParam)
{
    switch (nType) {
    case CmdAddDownload:
        ExecuteAdd(static_cast<CDownloadParams*>(pObject));
        break;
    case CmdReorderDownloads:
        ExecuteReorder(static_cast<CReorderRequest*>(pObject));
        break;
    case CmdRetryNetworkErrors:
        ForEachItem([](IDownloadItem* item, DWORD_PTR) {
            // Both tests are needed: StatusTimeout (0x151000B) is an error with the network flag
            // and restarts, StatusForbidden (0x101000E) lacks the flag, and StatusConnecting
            // (0x320008) has it but is no error.
            if (IsErrorStatus(item->GetStatus()) && (item->GetStatus() & StatusFlagNeedsNetwork))
                item->Start(FALSE);
        }, 0);
        break;
    case CmdSchedule:
        SchedulePass();
        break;
    case CmdRedetectCategories:
        ForEachItem([](IDownloadItem* item, DWORD_PTR) { item->DetectCategory(); }, 0);
        // Notify posts this command only for a settings event with 2, so a 1 arriving there does
        // not start the detection again.
        NotifySettingsChanged(1);
        break;
    case CmdImportURLs:
        ExecuteImport(static_cast<char*>(pObject));
        break;
    case CmdLoadList:
        ExecuteLoadList(static_cast<char*>(pObject));
        break;
    case CmdSaveList:
        ExecuteSaveList(static_cast<char*>(pObject), dwParam);
        break;
    case CmdExportURLs:
        {
            char* path = static_cast<char*>(pObject);
            CDownloadList* list = m_pList;
            // ExportURLs checked for a list when posting, but it may be gone by now. The path is
            // freed either way.
            if (list && path)
                list->ExportURLs(path);
            FreeCommandText(path);
        }
        break;
    case CmdRefreshView:
        // Set before the attempt, so that OnTimer can repeat it if the rows stay owed.
        m_bRowsPending = true;
        TrySendRows();
        break;
    case CmdRestartConnecting:
        // The proxy changed: connections under way go to the old address, so they start again.
        ForEachItem([](IDownloadItem* item, DWORD_PTR) {
            if (item->GetStatus() == StatusConnecting)
                item->Start(FALSE);
        }, 0);
        break;
    case CmdCancelPrompts:
        ForEachItem([](IDownloadItem* item, DWORD_PTR) {
            // The class is not tested, so a download still connecting is marked as well as one
            // that timed out.
            if (item->GetStatus() & StatusFlagNeedsNetwork)
                item->SetPromptCancelled(TRUE);
        }, 0);
        break;
    case CmdExecuteRequest:
        ExecuteRequestCommand(static_cast<CDownloadRequest*>(pObject));
        break;
    case CmdFindByID:
        ExecuteFindByID(static_cast<IDownloadItem**>(pObject), (int)dwParam);
        break;
    case CmdRelocationDone:
    case CmdRelocationProgress:
        DispatchRelocationCommand(nType, pObject);
        break;
    case CmdDeleteFinishedOrFailed:
        // Here pObject is a flag and no pointer: zero deletes the finished downloads, anything
        // else those with an error. The lambda captures nothing, as ForEachItem takes a plain
        // function pointer, so the flag travels as the context.
        ForEachItem([](IDownloadItem* item, DWORD_PTR failed) {
            if (failed ? item->HasError() : item->IsFinished())
                item->PostRequest(new CDownloadRequest(item, RequestDelete), FALSE);
        }, (DWORD_PTR)pObject);
        break;
    default:
        break;
    }
}

// Must match the ownership in OnCommand: a new command that carries a heap object needs a case
// here too. The casts let the right destructor run.
void CDownloader::OnDiscardCommand(int nType, void* pObject, DWORD)
{
    switch (nType) {
    case CmdAddDownload:
        delete static_cast<CDownloadParams*>(pObject);   // with its reference on a result item
        break;
    case CmdImportURLs:
    case CmdLoadList:
    case CmdSaveList:
    case CmdExportURLs:
        FreeCommandText(static_cast<char*>(pObject));
        break;
    case CmdExecuteRequest:
        delete static_cast<CDownloadRequest*>(pObject);   // with its reference on the download
        break;
    case CmdRelocationDone:
        delete static_cast<CRelocationJob*>(pObject);
        break;
    case CmdRelocationProgress:
        delete static_cast<CRelocationProgress*>(pObject);
        break;
    // CmdFindByID ends here as well, and its pointer is a local of the waiting caller;
    // CmdDeleteFinishedOrFailed has only a flag. Neither may be freed.
    default:
        break;   // the reorder request belongs to the downloads page; the others carry no object
    }
}

// ---------------------------------------------------------------------------------------------------------
// Helpers

void CDownloader::SnapshotItems(CArray<IDownloadItem*>& items)
{
    CSingleLock lock(&m_listLock, TRUE);
    if (!m_pList)
        return;
    for (int i = 0; i < m_pList->GetCount(); ++i) {
        IDownloadItem* item = m_pList->ItemAt(i);
        // The reference is taken under the lock, so the item outlives its removal from the list
        // until ReleaseItems.
        item->AddRef();
        items.Add(item);
    }
}

void CDownloader::ReleaseItems(CArray<IDownloadItem*>& items)
{
    for (int i = 0; i < items.GetSize(); ++i)
        items[i]->Release();
    items.RemoveAll();
}

// fn runs without the list lock and may change the list. It can still meet an item that left the
// list after the snapshot, and it misses those added since.
void CDownloader::ForEachItem(void (*fn)(IDownloadItem*, DWORD_PTR), DWORD_PTR context)
{
    CArray<IDownloadItem*> items;
    SnapshotItems(items);
    for (int i = 0; i < items.GetSize(); ++i)
        fn(items[i], context);
    ReleaseItems(items);
}

void CDownloader::LogText(LPCSTR text, int type)
{
    // The text goes out as a bare pointer, so a listener that keeps it must copy it during the
    // event.
    Notify(EventLog, (DWORD_PTR)text, (DWORD_PTR)type);
}
