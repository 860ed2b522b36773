/*
 * Connects the scheduler engine's tasks to two item controls and keeps one current task that both
 * panes follow. OnInitDialog creates the controls, finds the engine and registers the component,
 * whose Start builds the left sections. Selecting a row leads to SetCurrentTask, which closes the
 * old step editors, swaps the counted task pointer and creates new editors and rows. A timer
 * refreshes the clock and stores pending edits. Teardown goes through StopComponent or, if that
 * has not run, through OnDestroy; m_stopped keeps the two from doing the same work twice.
 */
#include <winsock2.h>
#include <windows.h>

#include "ui/SchedulerPP.h"

#include "classlib/CmdUI.h"
#include "core/IServiceRegistry.h"
#include "core/ServiceIds.h"
#include "core/Settings.h"
#include "resources/resource.h"
#include "scheduler/ISchedulerEngine.h"
#include "scheduler/ISchedulerStep.h"
#include "scheduler/ISchedulerTask.h"
#include "scheduler/SchedulerIds.h"
#include "scheduler/SchedulerStep.h"
#include "scheduler/SchedulerTask.h"
#include "ui/NewTaskWizard.h"
#include "ui/SchedulerPanels.h"
#include "ui/ServiceLookUp.h"
#include "ui/StepEditor.h"
#include "uikit/ColumnSet.h"
#include "uikit/DontShowAgainDlg.h"
#include "uikit/IHybridItem.h"

namespace
{
const int SplitterStart = 320;
}

CSchedulerPP::CSchedulerPP()
    : CMainPage(IDD_SCHEDULER_PAGE), m_pEngine(nullptr), m_pTasks(nullptr), m_pProperties(nullptr),
      m_pInfo(nullptr), m_pCurrentTask(nullptr), m_pStepColumns(nullptr), m_registered(false), m_stopped(false)
{
    m_component.m_pOwner = this;
}

CSchedulerPP::~CSchedulerPP()
{
    // Editors and step rows go first, while the task whose steps they edit is still referenced.
    CloseEditors();
    ReleaseCounted(m_pCurrentTask);
    ReleaseCounted(m_pTasks);
    ReleaseCounted(m_pProperties);
    ReleaseCounted(m_pInfo);
    ReleaseCounted(m_pStepColumns);
    ReleaseCounted(m_pEngine);
}

UINT CSchedulerPP::GetMenuID() { return IDM_PAGE_SCHEDULER; }

BOOL CSchedulerPP::OnInitDialog()
{
    CMainPage::OnInitDialog();
    COLORREF face = ::GetSysColor(COLOR_BTNFACE);
    m_steps.Create(this, IDC_SCHEDULER_STEPS);
    m_steps.SetBackgroundColor(face);
    m_steps.SetSingleSelection(true);
    m_panels.Create(this, IDC_SCHEDULER_PANELS);
    m_panels.SetBackgroundColor(face);
    m_panels.SetSingleSelection(true);
    m_panels.SetFocus();
    m_splitter.SubclassDlgItem(IDC_SCHEDULER_SPLITTER, this);
    m_splitter.SetPanes(&m_panels, &m_steps);
    m_splitter.SetPosition(SplitterStart, FALSE);

    IServiceRegistry* pRegistry = nullptr;
    if (GetServiceRegistry(&pRegistry)) {
        // The engine has to be in hand before RegisterService: BuildPanels passes m_pEngine to the
        // tasks panel, which would otherwise be given null.
        m_pEngine = LookUpService<ISchedulerEngine>(pRegistry, SID_SchedulerEngine, IID_ISchedulerEngine);
        // Registration starts the component, which builds the panels.
        m_registered = pRegistry->RegisterService(SID_SchedulerPage, &m_component);
    }
    // Without a registry, or when it refuses the component, the panels are built directly. A
    // second call would do no harm, since BuildPanels returns once m_pTasks is set.
    if (!m_registered)
        BuildPanels();
    if (m_pEngine)
        m_pEngine->SetNotifyWindow(m_hWnd);
    SetTimer(StoreTimerId, 500);
    // Lays the page out by hand, because an OnSize that came before the splitter was subclassed
    // skipped RecalcLayout.
    RECT rc;
    GetClientRect(&rc);
    OnSize(SIZE_RESTORED, rc.right, rc.bottom);
    // FALSE tells the dialog manager to leave the focus where it was put above, on the panels
    // control.
    return FALSE;
}

HRESULT STDMETHODCALLTYPE CSchedulerPP::CComponent::QueryInterface(REFIID riid, void** ppv)
{
    if (!ppv)
        return E_INVALIDARG;
    // There is no AddRef here because the component's AddRef and Release do not count: it is a
    // member of the page and lives exactly as long as the page.
    if (IsEqualIID(riid, IID_IUnknown) || IsEqualIID(riid, IID_IEngine)) {
        *ppv = static_cast<IEngine*>(this);
        return S_OK;
    }
    *ppv = nullptr;
    return E_NOINTERFACE;
}

BOOL STDMETHODCALLTYPE CSchedulerPP::CComponent::Start()
{
    if (m_pOwner)
        m_pOwner->BuildPanels();
    return TRUE;
}

void STDMETHODCALLTYPE CSchedulerPP::CComponent::Stop()
{
    // OnDestroy clears the owner when the page goes without a stop, and a Stop arriving after that
    // has nothing to do.
    if (!m_pOwner)
        return;
    HWND hWnd = m_pOwner->m_hWnd;
    // The panels belong to the page's thread: a stop asked for on another thread is carried out there.
    if (hWnd && ::GetWindowThreadProcessId(hWnd, nullptr) != ::GetCurrentThreadId())
        ::PostMessageA(hWnd, MsgStopComponent, 0, 0);
    else
        m_pOwner->StopComponent();
}

void CSchedulerPP::BuildPanels()
{
    // m_pTasks doubles as the mark that the sections exist, so both Start and OnInitDialog may
    // call this.
    if (m_pTasks)
        return;
    // The 10/90 column set is kept for the page's lifetime, since SetCurrentTask reuses it for the
    // number line of the steps.
    PrintMarkup(&m_steps, "H(%w%w%r)h(%t%s)", 10, 90, &m_pStepColumns, "Task Steps", 2);
    m_pTasks = new CTasksPanel(this, m_pEngine);
    m_pProperties = new CTaskPropertiesPanel(this);
    m_pInfo = new CSchedulerInfoPanel;
    PrintMarkup(&m_panels, "C(%H)C(%H)C(%H)", static_cast<IItemListener*>(m_pTasks),
                static_cast<IItemListener*>(m_pProperties), static_cast<IItemListener*>(m_pInfo));
    // One bit per section: 1 for Tasks, 2 for Task Properties, 4 for Info. A value of 5 opens
    // Tasks and Info and leaves Task Properties closed. StopComponent writes the same bits back.
    DWORD states = GetSchedulerGroupStates();
    m_pTasks->SetExpanded((states & 1) != 0);
    m_pProperties->SetExpanded((states & 2) != 0);
    m_pInfo->SetExpanded((states & 4) != 0);
    m_pProperties->ShowTask(nullptr);
    m_pInfo->Refresh();
    // The rows must exist before the first can be selected; that selection then loads its task
    // into the right pane.
    m_pTasks->RebuildRows();
    m_pTasks->SelectRow(0);
}

void CSchedulerPP::StopComponent()
{
    if (m_stopped)
        return;
    // Set before the work starts, so a repeated stop returns at once and OnDestroy later skips its
    // own storing and unregistering.
    m_stopped = true;
    KillTimer(StoreTimerId);
    if (m_pTasks) {
        DWORD states = (m_pTasks->IsExpanded() ? 1 : 0) | (m_pProperties->IsExpanded() ? 2 : 0) |
                       (m_pInfo->IsExpanded() ? 4 : 0);
        SetSchedulerGroupStates(states);
    }
    // The order matters: the properties are stored while their task is still shown, then the step
    // editors close, then the section lets go of the task, and last the page drops its own
    // reference.
    if (m_pProperties)
        m_pProperties->Store();
    CloseEditors();
    if (m_pProperties)
        m_pProperties->ShowTask(nullptr);
    ReleaseCounted(m_pCurrentTask);
    IServiceRegistry* pRegistry = nullptr;
    IServiceStopSink* pSink = nullptr;
    // The stop is reported at the end, once the edits are in the task objects. Stop may only have
    // posted a message from another thread, so its return does not mean that the work is done;
    // this call does.
    if (GetServiceRegistry(&pRegistry) &&
        SUCCEEDED(pRegistry->QueryInterface(IID_IServiceStopSink, reinterpret_cast<void**>(&pSink))) && pSink) {
        pSink->OnServiceStopped(&m_component);
        pSink->Release();
    }
}

void CSchedulerPP::OnDestroy()
{
    KillTimer(StoreTimerId);
    if (!m_stopped) {
        // Without a shutdown (a page destroyed with its sheet in tests): keep the edits all the same.
        if (m_pProperties)
            m_pProperties->Store();
        CloseEditors();
    }
    // The engine must not go on notifying a window handle that is about to become invalid.
    if (m_pEngine)
        m_pEngine->SetNotifyWindow(nullptr);
    if (m_registered && !m_stopped) {
        IServiceRegistry* pRegistry = nullptr;
        if (GetServiceRegistry(&pRegistry))
            pRegistry->UnregisterService(SID_SchedulerPage);
    }
    // Cut after UnregisterService; from here on Start and Stop of the component no longer touch
    // the page.
    if (!m_stopped)
        m_component.m_pOwner = nullptr;
    CMainPage::OnDestroy();
}

void CSchedulerPP::OnSize(UINT nType, int cx, int cy)
{
    CMainPage::OnSize(nType, cx, cy);
    if (m_splitter.m_hWnd)
        m_splitter.RecalcLayout(0, cy);
}

void CSchedulerPP::CloseEditors()
{
    for (CStepEditor* pEditor : m_editors) {
        pEditor->Close();
        pEditor->Release();
    }
    m_editors.clear();
    for (IHybridItem* pRow : m_stepRows) {
        // When this runs from the destructor the control's window may be gone. The row is then not
        // removed from it, but the page's reference is still given back.
        if (m_steps.m_hWnd)
            m_steps.RemoveItem(pRow);
        pRow->Release();
    }
    m_stepRows.clear();
}

void CSchedulerPP::SetCurrentTask(ISchedulerTask* pTask)
{
    // Choosing the task already shown, even through another pointer to the same object, keeps its
    // editors. Null while nothing is shown also ends here. A caller that wants the editors rebuilt
    // must pass null first, as MsgStepsChanged does.
    if (pTask == m_pCurrentTask || (pTask && m_pCurrentTask && IsSameObject(pTask, m_pCurrentTask)))
        return;
    CloseEditors();
    SetCounted(m_pCurrentTask, pTask);
    if (m_pCurrentTask && m_steps.m_hWnd) {
        int count = m_pCurrentTask->GetStepCount();
        for (int i = 0; i < count; i++) {
            ISchedulerStep* pStep = nullptr;
            // A step that cannot be fetched gets no editor, yet the numbering follows its
            // position: if the second of three fails, the rows read 1 and 3 and m_editors holds
            // two entries.
            if (!m_pCurrentTask->GetStep(i, &pStep) || !pStep)
                continue;
            char number[16];
            wsprintfA(number, "%d", i + 1);
            CStepEditor* pEditor = new CStepEditor(m_hWnd, true);
            IHybridItem* pRow = nullptr;
            // The step number above its editor (a column row would not grow with the editor's options).
            PrintMarkup(&m_steps, "C(%C){C(%h%S){T(%t%s)T()}C(%c%H%e)}", &pRow, &m_pStepColumns,
                        StylePercentColumns, number, 3, ::GetSysColor(COLOR_WINDOW),
                        static_cast<IItemListener*>(pEditor), 0x04040404);
            pEditor->Attach(pStep);
            pStep->Release();
            m_editors.push_back(pEditor);
            // The row's reference is kept so that CloseEditors can remove exactly this row later.
            if (pRow)
                m_stepRows.push_back(pRow);
        }
    }
    // Runs for null too, which switches the properties section to its state without a task.
    if (m_pProperties)
        m_pProperties->ShowTask(m_pCurrentTask);
    m_steps.RequestLayout();
}

void CSchedulerPP::SelectTaskAt(int index)
{
    ISchedulerTask* pTask = nullptr;
    if (m_pEngine && m_pEngine->GetTask(index, &pTask) && pTask) {
        SetCurrentTask(pTask);
        // Gives back the reference from GetTask; SetCurrentTask has put its own counted one into
        // m_pCurrentTask.
        pTask->Release();
    }
}

void CSchedulerPP::StoreEdits()
{
    if (m_pProperties && m_pCurrentTask)
        m_pProperties->Store();
    for (CStepEditor* pEditor : m_editors)
        pEditor->Store();
}

void CSchedulerPP::OnTimer(UINT_PTR nIDEvent)
{
    if (nIDEvent != StoreTimerId) {
        CMainPage::OnTimer(nIDEvent);
        return;
    }
    // The 500 ms tick also drives the clock, so its seconds normally lag by no more than about
    // half a second.
    if (m_pInfo)
        m_pInfo->Refresh();
    StoreEdits();
}

void CSchedulerPP::NewTask()
{
    if (!m_pEngine || !m_pTasks)
        return;
    CNewTaskWizard wizard(m_pEngine, this);
    if (wizard.DoModal() != IDOK)
        return;
    ISchedulerTask* pTask = nullptr;
    if (!wizard.GetTask(&pTask) || !pTask)
        return;
    m_pEngine->AddTask(pTask);
    pTask->Release();
    m_pTasks->RebuildRows();
    // The rows count from 0, so with three of them this selects index 2, the last.
    m_pTasks->SelectRow(m_pTasks->GetRowCount() - 1);
    // The new task is named and given its regularity next: the keyboard starts at its name.
    m_panels.SetFocus();
    if (m_pProperties)
        m_pProperties->FocusName();
}

void CSchedulerPP::ScheduleDownload()
{
    if (!m_pEngine || !m_pTasks)
        return;
    CSchedulerTask* pNew = new CSchedulerTask;
    ISchedulerTask* pTask = pNew;
    // This reference holds the task while its steps are added and is given back by the Release
    // below.
    pTask->AddRef();
    pTask->SetName("Schedule Download");
    // Read once, so that the two dial-up steps come as a pair: with an active dial-up the task is
    // dial, download, hang up; without one it is the download alone.
    bool dialUp = !GetActiveDialUp().IsEmpty();
    auto addStep = [&](int kind, bool modified) {
        ISchedulerStep* pStep = new CSchedulerStep(pTask);
        pStep->AddRef();
        pStep->SetType(kind);
        if (modified)
            pStep->SetModified();
        pTask->AddStep(pStep);
        pStep->Release();
    };
    if (dialUp)
        addStep(StepDialUp, false);
    addStep(StepPerformDownload, true);
    if (dialUp)
        addStep(StepHangUp, false);
    // A task the engine refuses is emptied of its steps before the local reference goes.
    if (!m_pEngine->AddTask(pTask))
        pTask->ReleaseSteps();
    pTask->Release();
    m_pTasks->RebuildRows();
    m_pTasks->SelectRow(m_pTasks->GetRowCount() - 1);
}

void CSchedulerPP::RemoveTaskAt(int index)
{
    // Checked before the question is asked, so the -1 that GetFocusedRow gives when no row has the
    // focus ends here without a message box.
    if (!m_pEngine || !m_pTasks || index < 0 || index >= m_pEngine->GetTaskCount())
        return;
    if (DontShowAgainMessageBox("Do you want to remove the task?", MB_YESNO | MB_ICONQUESTION) != IDYES)
        return;
    // The removed task's editors store into it before it goes.
    SetCurrentTask(nullptr);
    m_pEngine->RemoveTask(index);
    m_pTasks->RebuildRows();
    // With no task left nothing is selected, and the right pane stays as empty as
    // SetCurrentTask(nullptr) made it.
    if (m_pTasks->GetRowCount() > 0)
        m_pTasks->SelectRow(0);
}

void CSchedulerPP::RenameTaskRows()
{
    if (m_pTasks)
        m_pTasks->RenameRows();
}

void CSchedulerPP::RemoveFocusedTask()
{
    if (m_pTasks)
        RemoveTaskAt(m_pTasks->GetFocusedRow());
}

BOOL CSchedulerPP::OnCommandId(UINT nID)
{
    switch (nID) {
    case ID_SCHEDULER_NEW_ACTION:
        NewTask();
        return TRUE;
    case ID_SCHEDULER_DELETE_ACTION:
        RemoveFocusedTask();
        return TRUE;
    case ID_SCHEDULER_NEW_DOWNLOAD:
        ScheduleDownload();
        return TRUE;
    default:
        return CMainPage::OnCommandId(nID);
    }
}

BOOL CSchedulerPP::OnUpdateCommand(CCmdUI* pCmdUI)
{
    switch (pCmdUI->m_nID) {
    case ID_SCHEDULER_NEW_ACTION:
    case ID_SCHEDULER_NEW_DOWNLOAD:
        pCmdUI->Enable(m_pEngine != nullptr);
        return TRUE;
    case ID_SCHEDULER_DELETE_ACTION:
        // Matches RemoveFocusedTask, which has nothing to remove without a focused row.
        pCmdUI->Enable(m_pTasks && m_pTasks->GetFocusedRow() >= 0);
        return TRUE;
    default:
        return CMainPage::OnUpdateCommand(pCmdUI);
    }
}

LRESULT CSchedulerPP::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case MsgStepsChanged: {
        // A step was added or deleted: the editors are rebuilt from the task.
        ISchedulerTask* pTask = m_pCurrentTask;
        if (pTask) {
            // SetCurrentTask(nullptr) drops the page's reference, which could be the last one, so
            // the task is held here across both calls. The detour through null is needed because
            // setting the same task again returns early.
            pTask->AddRef();
            SetCurrentTask(nullptr);
            SetCurrentTask(pTask);
            pTask->Release();
        }
        return 0;
    }
    case MsgSchedGetEditedTask:
        // The pointer is handed out without an AddRef; a receiver that keeps it must take its own
        // reference.
        return reinterpret_cast<LRESULT>(m_pCurrentTask);
    case MsgSchedShowTaskSteps:
        // A zero wParam clears the pane, so the properties are stored while their task is still
        // current.
        if (wParam == 0 && m_pProperties && m_pCurrentTask)
            m_pProperties->Store();
        // wParam carries a bare pointer, so the task must stay alive until this call has returned.
        SetCurrentTask(reinterpret_cast<ISchedulerTask*>(wParam));
        return 0;
    case MsgStepEditorNotified:
        return 0;
    case MsgStopComponent:
        StopComponent();
        return 0;
    case MsgHybridNotify:
        return 0;
    default:
        return CMainPage::WindowProc(message, wParam, lParam);
    }
}
