/*
 * Lists the scheduler's tasks as rows with a remove button, below links for making a new task and
 * scheduling a download. RebuildRows recreates the list from the engine and fills m_rows and
 * m_names, whose positions serve as task indices in selecting, renaming and finding rows. OnNotify
 * turns clicks and selection changes into calls on the page, passing such an index where a task is
 * meant. The panel holds counted references to the engine, the rows and the name elements.
 */
#include <winsock2.h>
#include <windows.h>

#include "core/SystemUtils.h"
#include "resources/resource.h"
#include "scheduler/ISchedulerEngine.h"
#include "scheduler/ISchedulerTask.h"
#include "ui/SchedulerPanels.h"
#include "ui/SchedulerPP.h"
#include "uikit/ColumnSet.h"
#include "uikit/HybridCtrl.h"
#include "uikit/HybridElements.h"
#include "uikit/IHybridItem.h"
#include "uikit/ItemSearch.h"

CTasksPanel::CTasksPanel(CSchedulerPP* pPage, ISchedulerEngine* pEngine)
    : CExpandableSection("Tasks", true, true), m_pPage(pPage), m_pEngine(pEngine)
{
    if (m_pEngine)
        m_pEngine->AddRef();
}

CTasksPanel::~CTasksPanel()
{
    ClearRows();
    ReleaseCounted(m_pEngine);
}

void STDMETHODCALLTYPE CTasksPanel::OnAttach(CHybridCtrl* pCtrl, IHybridItem* pItem)
{
    CExpandableSection::OnAttach(pCtrl, pItem);
    RebuildRows();
}

void CTasksPanel::ClearRows()
{
    for (IHybridItem* pRow : m_rows)
        pRow->Release();
    m_rows.clear();
    // Entries may be null, as RebuildRows stores a name element even when the markup returned
    // none.
    for (ITextElement* pName : m_names)
        if (pName)
            pName->Release();
    m_names.clear();
}

void CTasksPanel::RebuildRows()
{
    IHybridItem* pBody = GetBody();
    // Nothing can be built before the panel is attached; OnAttach calls this again then.
    if (!m_pCtrl || !pBody)
        return;
    ClearRows();
    RemoveChildren(pBody);
    PrintMarkup(m_pCtrl, "C(%p){C(%h){T(%t%S%I)T(%t%S%I)}}", &pBody, reinterpret_cast<CColumnSet**>(-1), "New Task",
                StyleAlternate, NewTaskId, "Schedule Download", StyleAlternate, ScheduleDownloadId);
    int count = m_pEngine ? m_pEngine->GetTaskCount() : 0;
    CColumnSet* pSet = nullptr;
    PrintMarkup(m_pCtrl, "H(%w%w%r)", 100, 24, &pSet);
    for (int i = 0; i < count; i++) {
        ISchedulerTask* pTask = nullptr;
        // A task that cannot be fetched ends the list instead of being skipped, since a gap would
        // shift the later rows against their task indices.
        if (!m_pEngine->GetTask(i, &pTask) || !pTask)
            break;
        CString name = pTask->GetName();
        // The name is already held in a string of its own, so the task need not be kept while the
        // row is built.
        pTask->Release();
        IHybridItem* pRow = nullptr;
        ITextElement* pName = nullptr;
        // The button's id carries the index: row 3 gets FirstRemoveId + 3, and OnNotify subtracts
        // FirstRemoveId to get 3 back. Rows past the range get 0, so their ids do not run on
        // beyond LastRemoveId.
        int removeId = FirstRemoveId + i <= LastRemoveId ? FirstRemoveId + i : 0;
        PrintMarkup(m_pCtrl, "C(%p){C(%h%S%C){T(%t%r)B(%B%t%I)}}", &pBody, &pSet,
                    StylePercentColumns | StyleFixedLast | StyleFramed, &pRow, name.GetString(), &pName,
                    IDB_SCHEDULER_REMOVE, 0xFFFFFF, "Remove Task", removeId);
        if (pRow)
            m_rows.push_back(pRow);
        // Added even when null, so that entry i still belongs to task i when RenameRows walks the
        // list.
        m_names.push_back(pName);
    }
    if (pSet)
        pSet->Release();
    m_pCtrl->RequestLayout();
}

void CTasksPanel::SelectRow(int index)
{
    // An index of -1, the "no row" result of RowIndex and GetFocusedRow, is ignored here.
    if (!m_pCtrl || index < 0 || index >= static_cast<int>(m_rows.size()))
        return;
    m_pCtrl->SetCurrentItem(m_rows[static_cast<size_t>(index)], false);
    m_pCtrl->EnsureVisible(m_rows[static_cast<size_t>(index)]);
}

int CTasksPanel::RowIndex(IHybridItem* pItem)
{
    for (size_t i = 0; i < m_rows.size(); i++)
        if (pItem && IsSameObject(m_rows[i], pItem))
            return static_cast<int>(i);
    // The item is no task row, for instance one of the links above the list.
    return -1;
}

int CTasksPanel::GetFocusedRow()
{
    if (!m_pCtrl)
        return -1;
    IHybridItem* pItem = nullptr;
    int index = -1;
    if (m_pCtrl->GetCurrentItem(&pItem) && pItem) {
        index = RowIndex(pItem);
        // GetCurrentItem hands out a reference, which is returned here whether or not the item was
        // a row.
        pItem->Release();
    }
    return index;
}

void CTasksPanel::RenameRows()
{
    if (!m_pEngine)
        return;
    for (size_t i = 0; i < m_names.size(); i++) {
        ISchedulerTask* pTask = nullptr;
        if (!m_names[i] || !m_pEngine->GetTask(static_cast<int>(i), &pTask) || !pTask)
            continue;
        CString name = pTask->GetName();
        pTask->Release();
        // Texts are changed in place and only where they differ, so the rows stay as they are,
        // unlike in RebuildRows.
        if (!(name == m_names[i]->GetText()))
            m_names[i]->SetText(name);
    }
    if (m_pCtrl)
        m_pCtrl->InvalidateAll(FALSE);
}

bool STDMETHODCALLTYPE CTasksPanel::OnNotify(int code, IHybridItem* pItem)
{
    CExpandableSection::OnNotify(code, pItem);
    int id = pItem ? pItem->GetId() : 0;
    switch (code) {
    case NotifyLinkClicked:
        if (id == NewTaskId)
            m_pPage->NewTask();
        else if (id == ScheduleDownloadId)
            m_pPage->ScheduleDownload();
        else if (id == HelpLinkId)
            ShowHelpTopic("TWHelp.chm::/sch_Task.html", m_pCtrl ? m_pCtrl->m_hWnd : nullptr);
        else
            return false;
        return true;
    case NotifyButtonClicked:
        if (id < FirstRemoveId || id > LastRemoveId)
            return false;
        // Removing a task runs page code that may let go of this panel; the extra reference keeps
        // it alive until the call has returned.
        AddRef();
        m_pPage->RemoveTaskAt(id - FirstRemoveId);
        Release();
        return true;
    case NotifyCurrentChanged: {
        int index = RowIndex(pItem);
        // The current item lies outside the task rows, so the notification is left unhandled.
        if (index < 0)
            return false;
        m_pPage->SelectTaskAt(index);
        return true;
    }
    default:
        return false;
    }
}
