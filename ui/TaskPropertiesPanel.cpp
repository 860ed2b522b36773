/*
 * Shows the name and regularity of the selected task in a section of the scheduler page, or a hint
 * when no task is selected. ShowTask rebuilds the body from a copy of the task's data. OnNotify
 * writes name edits to the task at once but hands a new regularity only to the editor; Store reads
 * combo and editor and writes type and values to the task. The panel holds counted references to
 * the task and to the elements it reads back, and Clear gives up those elements before the rows
 * are removed.
 */
#include <windows.h>

#include "scheduler/ISchedulerTask.h"
#include "scheduler/SchedulerLock.h"
#include "ui/RegularityEditor.h"
#include "ui/SchedulerPanels.h"
#include "ui/SchedulerPP.h"
#include "uikit/ColumnSet.h"
#include "uikit/HybridCtrl.h"
#include "uikit/HybridElements.h"
#include "uikit/IHybridItem.h"
#include "uikit/ItemSearch.h"

const char* const RegularityNames[6] = {"Choose the regularity", "Fixed date/time", "Hourly", "Daily", "Weekly",
                                        "Monthly"};

namespace
{
const char NoTaskHint[] =
    "Click \"New Task\" to start creating a task. Select a task to see the steps and properties.";
const char RefusedHint[] =
    "A time or date above cannot be stored: write times as hours:minutes from 0:00 to 23:59. The task keeps "
    "its last valid times until then.";
}

CTaskPropertiesPanel::CTaskPropertiesPanel(CSchedulerPP* pPage)
    : CExpandableSection("Task Properties", true, false), m_pPage(pPage), m_pTask(nullptr), m_pName(nullptr),
      m_pCombo(nullptr), m_pEditor(nullptr), m_pRefusal(nullptr), m_refused(false), m_showing(false)
{
}

CTaskPropertiesPanel::~CTaskPropertiesPanel()
{
    Clear();
    ReleaseCounted(m_pTask);
}

void STDMETHODCALLTYPE CTaskPropertiesPanel::OnAttach(CHybridCtrl* pCtrl, IHybridItem* pItem)
{
    CExpandableSection::OnAttach(pCtrl, pItem);
    // ShowTask remembers a task even while there is no control, so one chosen before attaching
    // appears now.
    ShowTask(m_pTask);
}

void CTaskPropertiesPanel::Clear()
{
    ReleaseCounted(m_pName);
    ReleaseCounted(m_pCombo);
    ReleaseCounted(m_pEditor);
    ReleaseCounted(m_pRefusal);
    // The refusal text goes away with the rows. Were the flag left true, ShowRefusal(true) would
    // see no change on the new rows and show nothing.
    m_refused = false;
    if (IHybridItem* pBody = GetBody())
        RemoveChildren(pBody);
}

void CTaskPropertiesPanel::ShowTask(ISchedulerTask* pTask)
{
    IHybridItem* pBody = GetBody();
    // Exchanged before the check for a control, so the choice is kept while the panel is not
    // attached. The same task may be passed again just to rebuild the rows.
    if (pTask != m_pTask)
        SetCounted(m_pTask, pTask);
    if (!m_pCtrl || !pBody)
        return;
    Clear();
    if (!m_pTask) {
        PrintMarkup(m_pCtrl, "C(%p){T(%t%S)}", &pBody, NoTaskHint, StyleMultiLine);
        m_pCtrl->RequestLayout();
        return;
    }
    CString name;
    int type = 0;
    CDWordArray values;
    {
        // One lock covers all three reads so that name, type and values belong together; they are
        // copied so that the lock is not held while the controls are built.
        CSchedulerLockScope lock;
        name = m_pTask->GetName();
        type = m_pTask->GetType();
        if (const CDWordArray* pValues = m_pTask->GetValues())
            values.Copy(*pValues);
    }
    CColumnSet* pSet = nullptr;
    // Made before the markup, which takes it as the listener of a row.
    m_pEditor = new CRegularityEditor;
    PrintMarkup(m_pCtrl,
                "H(%w%w%r)C(%p){C(%h%S){T(%t)E(%I%t%r)}C(%h%S){T(%t)c(%I%r)}C(%H)T(%t%S%r)}", 30, 70, &pSet, &pBody,
                &pSet, StylePercentColumns, "Task name:", NameEditId, name.GetString(), &m_pName, &pSet,
                StylePercentColumns, "Regularity:", RegularityComboId, &m_pCombo,
                static_cast<IItemListener*>(m_pEditor), "", StyleMultiLine, &m_pRefusal);
    if (pSet)
        pSet->Release();
    if (m_pCombo) {
        // While this is set OnNotify ignores combo changes. Otherwise filling in type 0 could be
        // taken for the user's choice and turned into 1.
        m_showing = true;
        for (const char* text : RegularityNames)
            m_pCombo->AddString(text);
        // A type outside 0 to 5 has no name in the list and selects nothing.
        m_pCombo->SetCurSel(type >= 0 && type < 6 ? type : -1);
        m_showing = false;
    }
    m_pEditor->SetKind(type);
    m_pEditor->ShowValues(values);
    m_pCtrl->RequestLayout();
}

void CTaskPropertiesPanel::ShowRefusal(bool refused)
{
    // Acts only on a change, so repeated calls with the same state cost no new layout.
    if (refused == m_refused || !m_pRefusal)
        return;
    m_refused = refused;
    m_pRefusal->SetText(refused ? RefusedHint : "");
    if (m_pCtrl)
        m_pCtrl->RequestLayout();
}

void CTaskPropertiesPanel::Store()
{
    if (!m_pTask || !m_pCombo || !m_pEditor)
        return;
    int type = m_pCombo->GetCurSel();
    CDWordArray values;
    bool complete = m_pEditor->ReadValues(values);
    // With no selection the index is -1 and the task keeps its type.
    if (type >= 0)
        m_pTask->SetType(type);
    // A row that cannot be stored is refused: the task keeps what it had.
    if (complete)
        m_pTask->SetValues(values);
    ShowRefusal(!complete);
}

bool STDMETHODCALLTYPE CTaskPropertiesPanel::OnNotify(int code, IHybridItem* pItem)
{
    CExpandableSection::OnNotify(code, pItem);
    int id = pItem ? pItem->GetId() : 0;
    if (code == NotifyEditKey && id == NameEditId && m_pName && m_pTask) {
        m_pTask->SetName(m_pName->GetText());
        // Keeps the name in the task list in step with each edit.
        m_pPage->RenameTaskRows();
        return true;
    }
    if (code == NotifyComboSelChanged && id == RegularityComboId && m_pCombo && m_pEditor && !m_showing) {
        int kind = m_pCombo->GetCurSel();
        // Entry 0 is the prompt "Choose the regularity" and no real kind, so picking it moves on
        // to 1, "Fixed date/time".
        if (kind == 0) {
            kind = 1;
            m_pCombo->SetCurSel(1);
        }
        m_pEditor->SetKind(kind);
        return true;
    }
    return false;
}

void CTaskPropertiesPanel::FocusName()
{
    IHybridItem* pBody = GetBody();
    IHybridItem* pName = nullptr;
    if (m_pCtrl && FindItemById(pBody, NameEditId, &pName)) {
        m_pCtrl->SetCurrentItem(pName, true);
        // The search hands out a reference, which is given back once the focus is set.
        pName->Release();
    }
}
