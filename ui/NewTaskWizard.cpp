/*
 * Walks the user through the steps of one task: a single editor shows the step at m_index, and
 * Next and Back store its content before ShowStep attaches another step. A timer stores it in
 * between, and messages from the editor make UpdateControls refresh the caption and the buttons.
 * OnInitDialog has to run first, because Next and Back use the task and the editor unchecked. The
 * interface pointers in the members are counted references, which the destructor gives up at the
 * latest.
 */
#include <winsock2.h>
#include <windows.h>

#include "ui/NewTaskWizard.h"

#include "resources/resource.h"
#include "scheduler/ISchedulerEngine.h"
#include "scheduler/ISchedulerStep.h"
#include "scheduler/ISchedulerTask.h"
#include "scheduler/SchedulerStep.h"
#include "scheduler/SchedulerTask.h"
#include "ui/StepEditor.h"
#include "uikit/IHybridItem.h"

namespace
{
// The returned step carries a reference for the caller, who releases it once AddStep has put the
// step into the task.
ISchedulerStep* NewStep(ISchedulerTask* pTask)
{
    ISchedulerStep* pStep = new CSchedulerStep(pTask);
    pStep->AddRef();
    return pStep;
}
}

CNewTaskWizard::CNewTaskWizard(ISchedulerEngine* pEngine, CWnd* pParent)
    : CDialog(IDD_NEWTASK_WIZARD, pParent), m_pEngine(pEngine), m_pEditor(nullptr), m_pTask(nullptr),
      m_pStep(nullptr), m_index(0)
{
    if (m_pEngine)
        m_pEngine->AddRef();
}

CNewTaskWizard::~CNewTaskWizard()
{
    ReleaseCounted(m_pEditor);
    ReleaseCounted(m_pStep);
    ReleaseCounted(m_pTask);
    ReleaseCounted(m_pEngine);
}

bool CNewTaskWizard::GetTask(ISchedulerTask** ppTask)
{
    if (!ppTask || !m_pTask)
        return false;
    // The caller gets a reference of its own, so the task outlives the wizard's release of
    // m_pTask.
    m_pTask->AddRef();
    *ppTask = m_pTask;
    return true;
}

BOOL CNewTaskWizard::OnInitDialog()
{
    CDialog::OnInitDialog();
    RECT rc = {};
    HWND hFrame = GetDlgItem(IDC_NEWTASK_FRAME);
    ::GetWindowRect(hFrame, &rc);
    ::MapWindowPoints(nullptr, m_hWnd, reinterpret_cast<POINT*>(&rc), 2);
    m_ctrl.Create(this, IDC_NEWTASK_EDITOR);
    m_ctrl.SetBackgroundColor(::GetSysColor(COLOR_BTNFACE));
    m_ctrl.SetSingleSelection(true);
    // The frame control marks the place: its rectangle, now in client coordinates, becomes the
    // editor's. As the insert-after window it also puts the editor right behind itself in the
    // z-order, which is the tab order.
    m_ctrl.SetWindowPos(hFrame, rc.left, rc.top, rc.right - rc.left, rc.bottom - rc.top, SWP_NOACTIVATE);
    m_pEditor = new CStepEditor(m_hWnd, false);
    PrintMarkup(&m_ctrl, "C(%H%c%e)", static_cast<IItemListener*>(m_pEditor), ::GetSysColor(COLOR_WINDOW),
                0x04040404);

    m_pTask = new CSchedulerTask;
    m_pTask->AddRef();
    char name[32];
    // A count of 2 gives "Task 3"; even the longest int fits the 32 bytes.
    wsprintfA(name, "Task %d", (m_pEngine ? m_pEngine->GetTaskCount() : 0) + 1);
    m_pTask->SetName(name);
    ISchedulerStep* pStep = NewStep(m_pTask);
    m_pTask->AddStep(pStep);
    pStep->Release();
    ShowStep(0);
    UpdateControls();
    // Every 500 ms OnTimer stores what the editor shows, so edits do not wait for a button.
    SetTimer(StoreTimerId, 500);
    // Once the dialog is shown, the keyboard starts in the editor.
    PostMessage(WM_NEXTDLGCTL, reinterpret_cast<WPARAM>(m_ctrl.m_hWnd), TRUE);
    return FALSE;
}

// m_pStep takes over the reference that GetStep delivers. If there is no such step, nothing has
// changed yet and index, step and editor still match. Edits worth keeping must be stored before
// the call, since Attach turns the editor to the new step.
void CNewTaskWizard::ShowStep(int index)
{
    ISchedulerStep* pStep = nullptr;
    if (!m_pTask->GetStep(index, &pStep) || !pStep)
        return;
    m_index = index;
    ReleaseCounted(m_pStep);
    m_pStep = pStep;
    m_pEditor->Attach(m_pStep);
    m_ctrl.RequestLayout();
    // The keyboard goes on in the editor: its first stop is the kind combo.
    if (::IsWindowVisible(m_hWnd))
        m_ctrl.SetFocus();
}

void CNewTaskWizard::UpdateControls()
{
    char caption[64];
    wsprintfA(caption, "New Task Wizard: Step %d", m_index + 1);
    char current[64] = "";
    ::GetWindowTextA(m_hWnd, current, sizeof current);
    if (lstrcmpA(current, caption) != 0)
        ::SetWindowTextA(m_hWnd, caption);
    // The kind comes from the editor, not from the step, so Next follows a choice that is not
    // stored yet.
    int kind = m_pEditor ? m_pEditor->GetShownKind() : 0;
    ::EnableWindow(GetDlgItem(IDC_NEWTASK_NEXT), kind != StepNone && kind != StepTurnOff && kind != StepExit);
    ::EnableWindow(GetDlgItem(IDC_NEWTASK_BACK), m_index != 0);
    ::ShowWindow(GetDlgItem(IDC_NEWTASK_REMOVE_STEP), m_pTask && m_pTask->GetStepCount() >= 2 ? SW_SHOW : SW_HIDE);
}

void CNewTaskWizard::OnNext()
{
    m_pEditor->Store();
    int next = m_index + 1;
    // On the last of 2 steps next is 2, equal to the count, and a step is appended; after a Back
    // the existing step is shown instead.
    if (next >= m_pTask->GetStepCount()) {
        ISchedulerStep* pStep = NewStep(m_pTask);
        m_pTask->AddStep(pStep);
        pStep->Release();
    }
    ShowStep(next);
    UpdateControls();
}

void CNewTaskWizard::OnBack()
{
    if (m_index == 0)
        return;
    m_pEditor->Store();
    ShowStep(m_index - 1);
    UpdateControls();
}

// Nothing is stored, as the shown step is going away; m_pStep keeps it alive until ShowStep
// replaces it. The step that moves into its place is shown, or the new last one: removing index 2
// of 3 steps shows index 1.
void CNewTaskWizard::OnRemoveStep()
{
    if (!m_pStep || m_pTask->GetStepCount() < 2)
        return;
    m_pStep->Reset();
    m_pTask->RemoveStepAt(m_index);
    int index = m_index;
    if (index >= m_pTask->GetStepCount())
        index = m_pTask->GetStepCount() - 1;
    ShowStep(index);
    UpdateControls();
}

BOOL CNewTaskWizard::OnCommand(WPARAM wParam, LPARAM lParam)
{
    switch (LOWORD(wParam)) {
    case IDC_NEWTASK_NEXT:
        OnNext();
        return TRUE;
    case IDC_NEWTASK_BACK:
        OnBack();
        return TRUE;
    case IDC_NEWTASK_REMOVE_STEP:
        OnRemoveStep();
        return TRUE;
    default:
        return CDialog::OnCommand(wParam, lParam);
    }
}

void CNewTaskWizard::OnTimer(UINT_PTR nIDEvent)
{
    if (nIDEvent == StoreTimerId && m_pEditor)
        m_pEditor->Store();
    else
        CDialog::OnTimer(nIDEvent);
}

void CNewTaskWizard::OnOK()
{
    KillTimer(StoreTimerId);
    // Picks up edits made since the last timer tick; m_pTask stays set for GetTask.
    m_pEditor->Store();
    CDialog::OnOK();
}

void CNewTaskWizard::OnCancel()
{
    KillTimer(StoreTimerId);
    if (m_pEditor)
        m_pEditor->Store();
    if (m_pTask) {
        // The steps are reset while the task still holds them.
        m_pTask->ResetSteps();
        m_pTask->ReleaseSteps();
        // Nothing is handed over after a cancel.
        ReleaseCounted(m_pStep);
        ReleaseCounted(m_pTask);
    }
    CDialog::OnCancel();
}

LRESULT CNewTaskWizard::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case MsgStepEditorNotified:
        UpdateControls();
        return 0;
    case MsgHybridNotify:
        return 0;
    default:
        return CDialog::WindowProc(message, wParam, lParam);
    }
}
