/*
 * Shows and edits the download IDs of a type 5 scheduler step. Additions go into m_ids, Store
 * copies them to the step and RebuildRows recreates the rows; a removal lets the step delete the
 * entry and reads the list back through Attach. A row's position in m_ids gives its button ID,
 * from which OnNotify finds the entry again, so the rows must be rebuilt whenever the list
 * changes. Taking in a paused download and removing a row also set the download's super status,
 * which decides whether the paused list offers it.
 */
#include <winsock2.h>
#include <windows.h>

#include "ui/ScheduledDownloadsPanel.h"

#include "classlib/MessageBox.h"
#include "engine/DownloadStatus.h"
#include "engine/IDownloader.h"
#include "resources/resource.h"
#include "scheduler/ISchedulerStep.h"
#include "scheduler/SchedulerLock.h"
#include "ui/NewDownloadDlg.h"
#include "ui/SchedulePausedDlg.h"
#include "uikit/ColumnSet.h"
#include "uikit/HybridCtrl.h"
#include "uikit/IHybridItem.h"
#include "uikit/ItemSearch.h"

CScheduledDownloadsPanel::CScheduledDownloadsPanel()
    : CExpandableSection("Scheduled downloads", false, false), m_pStep(nullptr), m_pRows(nullptr)
{
}

CScheduledDownloadsPanel::~CScheduledDownloadsPanel()
{
    ReleaseCounted(m_pStep);
    ReleaseCounted(m_pRows);
}

HRESULT STDMETHODCALLTYPE CScheduledDownloadsPanel::QueryInterface(REFIID riid, void** ppv)
{
    if (ppv && IsEqualIID(riid, IID_INewDownloadCallback)) {
        *ppv = static_cast<INewDownloadCallback*>(this);
        AddRef();
        return S_OK;
    }
    return CExpandableSection::QueryInterface(riid, ppv);
}

void STDMETHODCALLTYPE CScheduledDownloadsPanel::OnAttach(CHybridCtrl* pCtrl, IHybridItem* pItem)
{
    CExpandableSection::OnAttach(pCtrl, pItem);
    IHybridItem* pBody = GetBody();
    if (!pCtrl || !pBody)
        return;
    // The rows change with the step: the body opens at once rather than sliding to a height that the
    // rows added next would outgrow.
    pBody->Expand(false, false);
    pBody->SetStyle(pBody->GetStyle() & ~StyleAnimated);
    pBody->Expand(true, false);
    ReleaseCounted(m_pRows);
    PrintMarkup(pCtrl, "C(%p){C(%h){T(%t%S%I)T(%t%S%I)}C(%C)}", &pBody, reinterpret_cast<CColumnSet**>(-1),
                "Add new download", StyleAlternate, AddNewId, "Add paused download", StyleAlternate, AddPausedId,
                &m_pRows);
    // Attach may have run before the control existed; RebuildRows then returned early, and the
    // rows appear now.
    RebuildRows();
}

void CScheduledDownloadsPanel::Attach(ISchedulerStep* pStep)
{
    SetCounted(m_pStep, pStep);
    m_ids.RemoveAll();
    if (pStep && pStep->GetType() == 5) {
        // GetDownloadIDs returns a pointer, so the list is copied under the scheduler lock. The
        // lock ends with this block, before RebuildRows can open a message box.
        CSchedulerLockScope lock;
        if (const CDWordArray* pIds = pStep->GetDownloadIDs())
            m_ids.Copy(*pIds);
    }
    RebuildRows();
    // Reading the flag clears it, so attaching the same step again, as RemoveAt does, does not
    // reopen the dialog.
    if (pStep && pStep->GetType() == 5 && pStep->GetAndClearModified())
        OpenNewDownloadDialog(TRUE, nullptr, this);
}

void CScheduledDownloadsPanel::Store(ISchedulerStep* pStep)
{
    if (pStep && pStep->GetType() == 5)
        pStep->SetDownloadIDs(m_ids);
}

void CScheduledDownloadsPanel::RebuildRows()
{
    if (!m_pRows || !m_pCtrl)
        return;
    RemoveChildren(m_pRows);
    IDownloader* pDownloader = nullptr;
    if (!QueryDownloader(&pDownloader, FALSE))
        pDownloader = nullptr;
    bool dropped = false;
    CColumnSet* pSet = nullptr;
    PrintMarkup(m_pCtrl, "H(%w%w%r)", 100, 24, &pSet);
    // The index moves on only past a kept entry, because RemoveAt shifts the rest down: with 7, 8,
    // 9 and 8 not found, 9 moves to index 1 and is tried next. The step itself keeps the dropped
    // ID until the next Store.
    for (int i = 0; i < m_ids.GetSize();) {
        IDownloadItem* pItem = nullptr;
        if (!pDownloader || !pDownloader->FindByID(static_cast<int>(m_ids[i]), &pItem) || !pItem) {
            m_ids.RemoveAt(i);
            dropped = true;
            continue;
        }
        CString url = pItem->GetURL();
        pItem->Release();
        // Row 0 gets button ID 50100 and row 99 gets 50199; from row 100 on the ID is 0, which
        // OnNotify does not take for a removal.
        PrintMarkup(m_pCtrl, "C(%p){C(%h%S%c){T(%t)B(%B%t%I)}}", &m_pRows, &pSet,
                    StylePercentColumns | StyleFixedLast, i % 2 == 0 ? 0xF0F0F0 : 0xFFFFFF, url.GetString(),
                    IDB_SCHEDULER_REMOVE, 0xFFFFFF, "Remove URL", i + FirstRemoveId <= LastRemoveId ? i + FirstRemoveId : 0);
        i++;
    }
    if (pSet)
        pSet->Release();
    if (pDownloader)
        pDownloader->Release();
    m_pCtrl->RequestLayout();
    // Shown last, when the references are released and the rows complete, because a message box
    // runs its own message loop.
    if (dropped)
        AfxMessageBox("Some downloads have not been found and will be removed.", MB_OK | MB_ICONINFORMATION);
}

void CScheduledDownloadsPanel::AddPausedDownloads()
{
    CSchedulePausedDlg dlg(m_pCtrl ? CWnd::FromHandle(::GetAncestor(m_pCtrl->m_hWnd, GA_ROOT)) : nullptr);
    if (dlg.DoModal() != IDOK)
        return;
    IDownloader* pDownloader = nullptr;
    if (!QueryDownloader(&pDownloader, FALSE))
        pDownloader = nullptr;
    bool skipped = false;
    const CDWordArray& chosen = dlg.GetChosenIDs();
    for (int i = 0; i < chosen.GetSize(); i++) {
        DWORD id = chosen[i];
        bool listed = false;
        // An ID is listed at most once by this path: with 4 and 6 listed, choosing 6 and 9 adds 9
        // and reports 6 as already scheduled.
        for (int k = 0; k < m_ids.GetSize() && !listed; k++)
            listed = m_ids[k] == id;
        if (listed) {
            skipped = true;
            continue;
        }
        IDownloadItem* pItem = nullptr;
        if (pDownloader && pDownloader->FindByID(static_cast<int>(id), &pItem) && pItem) {
            pItem->SetSuperStatus(StatusScheduled);
            pItem->Release();
        }
        m_ids.Add(id);
    }
    if (pDownloader)
        pDownloader->Release();
    Store(m_pStep);
    RebuildRows();
    if (skipped)
        AfxMessageBox("Some of the downloads are already scheduled.", MB_OK | MB_ICONINFORMATION);
}

void CScheduledDownloadsPanel::RemoveAt(int index)
{
    if (index < 0 || index >= m_ids.GetSize())
        return;
    DWORD id = m_ids[index];
    if (m_pStep) {
        // The step removes by position, so its list must first match the panel's. If the step has
        // 7, 8, 9 and RebuildRows dropped 8, row 1 shows 9 while the step's index 1 would still be
        // 8.
        Store(m_pStep);
        m_pStep->RemoveDownloadAt(index);
        ISchedulerStep* pStep = m_pStep;
        // Attach replaces m_pStep; the extra reference keeps the step alive through the call.
        pStep->AddRef();
        Attach(pStep);
        pStep->Release();
    } else {
        m_ids.RemoveAt(index);
        RebuildRows();
    }
    IDownloader* pDownloader = nullptr;
    if (QueryDownloader(&pDownloader, FALSE) && pDownloader) {
        IDownloadItem* pItem = nullptr;
        if (pDownloader->FindByID(static_cast<int>(id), &pItem) && pItem) {
            pItem->SetSuperStatus(StatusNone);
            pItem->Release();
        }
        pDownloader->Release();
    }
}

void CScheduledDownloadsPanel::OnDownloadCreated(IDownloadItem* item)
{
    if (!item)
        return;
    m_ids.Add(static_cast<DWORD>(item->GetID()));
    // The editor may have closed while the dialog was open: the step gets the download all the same.
    Store(m_pStep);
    RebuildRows();
}

bool STDMETHODCALLTYPE CScheduledDownloadsPanel::OnNotify(int code, IHybridItem* pItem)
{
    if (CExpandableSection::OnNotify(code, pItem))
        return true;
    int id = pItem ? pItem->GetId() : 0;
    if (code == NotifyLinkClicked && id == AddNewId) {
        OpenNewDownloadDialog(TRUE, nullptr, this);
        return true;
    }
    if (code == NotifyLinkClicked && id == AddPausedId) {
        AddPausedDownloads();
        return true;
    }
    if (code == NotifyButtonClicked && id >= FirstRemoveId && id <= LastRemoveId) {
        // RemoveAt destroys the row whose button sent this notification and may show a message
        // box; the extra reference keeps the panel alive until it returns.
        AddRef();
        RemoveAt(id - FirstRemoveId);
        Release();
        return true;
    }
    return false;
}
