// The New Task wizard in this process, driven by keys and clicks as a user would: Next is refused for an
// empty, turn-off or exit step, Back on step 1, "Remove this step" is shown from two steps on, and going
// back and forth keeps the steps; Cancel releases the steps. The paused-downloads rule: only paused
// downloads without a super status are offered.
#include <winsock2.h>
#include <windows.h>

#include <gtest/gtest.h>

#include "engine/DownloadStatus.h"
#include "resources/resource.h"
#include "scheduler/ISchedulerStep.h"
#include "scheduler/ISchedulerTask.h"
#include "support/WaitUntil.h"
#include "ui/NewTaskWizard.h"
#include "ui/ProgramProcess.h"
#include "ui/SchedulePausedDlg.h"
#include "ui/StepEditor.h"
#include "ui/RegularityEditor.h"
#include "uikit/HybridCtrl.h"
#include "uikit/HybridElements.h"
#include "uikit/IHybridItem.h"
#include "uikit/IItemArrangement.h"
#include "uikit/ItemSearch.h"
#include "uikit/UnknownArray.h"
#include "uikit/support/UikitTestSupport.h"
#include "uikit/IHybridItem.h"
#include <cstdio>

namespace {

// Empties the message queue and returns without waiting, so what a key or click has posted is
// handled before the test looks at the result.
void Pump()
{
    MSG msg;
    while (::PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
        ::TranslateMessage(&msg);
        ::DispatchMessageA(&msg);
    }
}

// A key as the dialog's loop hands it to the focused control.
void Key(HWND hWnd, UINT vk, int times = 1)
{
    // The messages go straight to the control, so it needs no focus. With times 0 nothing is sent
    // and only the pump runs.
    for (int i = 0; i < times; i++) {
        ::SendMessageA(hWnd, WM_KEYDOWN, vk, 1);
        ::SendMessageA(hWnd, WM_KEYUP, vk, 0xC0000001);
    }
    Pump();
}

void Click(HWND hDlg, int id)
{
    ::SendMessageA(::GetDlgItem(hDlg, id), BM_CLICK, 0, 0);
    Pump();
}

std::string Caption(HWND h)
{
    char text[256] = {};
    ::GetWindowTextA(h, text, sizeof text);
    return text;
}

bool Enabled(HWND hDlg, int id) { return ::IsWindowEnabled(::GetDlgItem(hDlg, id)) != FALSE; }
// IsWindowVisible is also false when a parent is hidden, so SetUp has to show the wizard first.
bool Shown(HWND hDlg, int id) { return ::IsWindowVisible(::GetDlgItem(hDlg, id)) != FALSE; }

class WizardTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_wizard.Create(IDD_NEWTASK_WIZARD, nullptr));
        m_wizard.ShowWindow(SW_SHOW);
        Pump();
        m_hEditor = ::GetDlgItem(m_wizard.m_hWnd, IDC_NEWTASK_EDITOR);
        ASSERT_NE(nullptr, m_hEditor);
    }
    void TearDown() override
    {
        if (m_wizard.m_hWnd)
            m_wizard.DestroyWindow();
    }
    // The kind combo moves by the arrow keys from the kind shown.
    void ChooseKind(int kind)
    {
        // Needs the kinds to follow one another in the combo in number order, one key press each.
        // From 0 to 3 it sends three Downs, from 7 to 0 seven Ups, and for the kind already shown
        // none.
        int shown = m_wizard.GetEditor()->GetShownKind();
        Key(m_hEditor, kind > shown ? VK_DOWN : VK_UP, kind > shown ? kind - shown : shown - kind);
    }
    // Counts through a reference of its own; -1 says the wizard has no task, so no expected count
    // can match by chance.
    int StepCount()
    {
        ISchedulerTask* pTask = nullptr;
        if (!m_wizard.GetTask(&pTask))
            return -1;
        int count = pTask->GetStepCount();
        pTask->Release();
        return count;
    }

    CNewTaskWizard m_wizard{nullptr};
    HWND m_hEditor = nullptr;
};

TEST_F(WizardTest, NextIsRefusedForEmptyTurnOffAndExitSteps)
{
    HWND h = m_wizard.m_hWnd;
    EXPECT_EQ("New Task Wizard: Step 1", Caption(h));
    ISchedulerTask* pTask = nullptr;
    ASSERT_TRUE(m_wizard.GetTask(&pTask));
    EXPECT_STREQ("Task 1", pTask->GetName());
    pTask->Release();
    EXPECT_FALSE(Enabled(h, IDC_NEWTASK_NEXT));
    EXPECT_FALSE(Enabled(h, IDC_NEWTASK_BACK));
    EXPECT_FALSE(Shown(h, IDC_NEWTASK_REMOVE_STEP));
    // The rows run in order and each starts from the kind before it. The last goes from the
    // refused 0 back to 3, which shows that Next is enabled again.
    const struct {
        int kind;
        bool next;
    } rules[] = {{1, true}, {2, true}, {3, true}, {4, true}, {5, true}, {6, false}, {7, false}, {0, false}, {3, true}};
    for (const auto& rule : rules) {
        ChooseKind(rule.kind);
        EXPECT_EQ(rule.kind, m_wizard.GetEditor()->GetShownKind());
        EXPECT_EQ(rule.next, Enabled(h, IDC_NEWTASK_NEXT)) << rule.kind;
        // OK stays enabled for each kind, including the ones after which no further step may come.
        EXPECT_TRUE(Enabled(h, IDOK)) << rule.kind;
        tw_test::SaveScreenshot(TW_UI_SHOT_DIR, "wizard-kind-" + std::to_string(rule.kind), h);
    }
}

TEST_F(WizardTest, BackAndNextKeepTheStepsAndRemoveShowsTheNeighbour)
{
    HWND h = m_wizard.m_hWnd;
    ChooseKind(3);   // Start program
    // Next on the last step appends an empty one, so two clicks make three steps.
    Click(h, IDC_NEWTASK_NEXT);
    EXPECT_EQ("New Task Wizard: Step 2", Caption(h));
    EXPECT_TRUE(Enabled(h, IDC_NEWTASK_BACK));
    EXPECT_TRUE(Shown(h, IDC_NEWTASK_REMOVE_STEP));
    EXPECT_EQ(0, m_wizard.GetEditor()->GetShownKind());
    ChooseKind(2);   // Hang up
    Click(h, IDC_NEWTASK_NEXT);
    EXPECT_EQ("New Task Wizard: Step 3", Caption(h));
    EXPECT_EQ(3, StepCount());
    Click(h, IDC_NEWTASK_BACK);
    Click(h, IDC_NEWTASK_BACK);
    EXPECT_EQ("New Task Wizard: Step 1", Caption(h));
    EXPECT_FALSE(Enabled(h, IDC_NEWTASK_BACK));
    EXPECT_EQ(3, m_wizard.GetEditor()->GetShownKind());
    // Here a next step exists, so Next only moves to it: the count stays 3 and the kind 2 chosen
    // earlier shows.
    Click(h, IDC_NEWTASK_NEXT);
    EXPECT_EQ("New Task Wizard: Step 2", Caption(h));
    EXPECT_EQ(2, m_wizard.GetEditor()->GetShownKind());
    EXPECT_EQ(3, StepCount());
    // Removing the last of three while it is current shows step 2.
    Click(h, IDC_NEWTASK_NEXT);
    EXPECT_EQ("New Task Wizard: Step 3", Caption(h));
    Click(h, IDC_NEWTASK_REMOVE_STEP);
    EXPECT_EQ("New Task Wizard: Step 2", Caption(h));
    EXPECT_EQ(2, StepCount());
    EXPECT_EQ(2, m_wizard.GetEditor()->GetShownKind());
    // Step 2 is now the last of two, so its removal shows step 1; with a single step left the
    // button hides.
    Click(h, IDC_NEWTASK_REMOVE_STEP);
    EXPECT_EQ("New Task Wizard: Step 1", Caption(h));
    EXPECT_FALSE(Shown(h, IDC_NEWTASK_REMOVE_STEP));
    EXPECT_EQ(1, StepCount());
}

TEST_F(WizardTest, CancelReleasesTheSteps)
{
    ChooseKind(3);
    Click(m_wizard.m_hWnd, IDC_NEWTASK_NEXT);
    ISchedulerTask* pTask = nullptr;
    // This reference outlives the wizard's own, so the task can still be looked at after Cancel.
    // Its count of 0 shows that the steps were taken out of it, not merely that the task was let
    // go.
    ASSERT_TRUE(m_wizard.GetTask(&pTask));
    EXPECT_EQ(2, pTask->GetStepCount());
    Click(m_wizard.m_hWnd, IDCANCEL);
    EXPECT_EQ(0, pTask->GetStepCount());
    ISchedulerTask* pAfter = nullptr;
    EXPECT_FALSE(m_wizard.GetTask(&pAfter));
    pTask->Release();
}

TEST(SchedulePausedRule, OnlyPausedDownloadsWithoutASuperStatusAreOffered)
{
    // Each refusal below differs from this accepted pair in one argument, so each shows one reason
    // on its own.
    EXPECT_TRUE(IsSchedulablePausedDownload(StatusPaused, StatusNone));
    EXPECT_FALSE(IsSchedulablePausedDownload(StatusPaused, StatusScheduled));
    EXPECT_FALSE(IsSchedulablePausedDownload(StatusPaused, 0x1030010));
    EXPECT_FALSE(IsSchedulablePausedDownload(StatusNone, StatusNone));
    EXPECT_FALSE(IsSchedulablePausedDownload(StatusFinished, StatusNone));
}

}  // namespace

namespace {

// The regularity editor in a HybridCtrl of its own: the last entry row cannot be deleted, and an untouched
// hourly row reads as the first minute.
class RegularityEditorTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_host.Create("Regularity", 420, 300));
        ASSERT_TRUE(m_ctrl.Create(&m_host, 100));
        m_ctrl.SetWindowPos(nullptr, 0, 0, 420, 300, SWP_NOZORDER);
        m_pEditor = new CRegularityEditor;
        // The cast fixes which interface pointer is passed, as a printf-style argument gets no
        // conversion to the type its format expects.
        PrintMarkup(&m_ctrl, "C(%H)", static_cast<IItemListener*>(m_pEditor));
    }
    void TearDown() override
    {
        m_pEditor->Release();
        m_ctrl.DestroyWindow();
        m_host.DestroyWindow();
    }
    // Returns a borrowed pointer: the reference is dropped at once, so it is valid only while the
    // control keeps its root item, and callers must not release it.
    IHybridItem* Root()
    {
        IHybridItem* pRoot = nullptr;
        m_ctrl.GetRootItem(&pRoot);
        pRoot->Release();
        return pRoot;
    }
    uikit_test::CHostWnd m_host;
    CHybridCtrl m_ctrl;
    CRegularityEditor* m_pEditor = nullptr;
};

TEST_F(RegularityEditorTest, TheLastEntryRowStays)
{
    m_pEditor->SetKind(2);
    ASSERT_EQ(1, m_pEditor->GetRowCount());
    IHybridItem* pDelete = nullptr;
    ASSERT_TRUE(FindItemById(Root(), CRegularityEditor::FirstDeleteId, &pDelete));
    // Delivers the click to the delete button directly, without mouse input. The row is the only
    // one, so the request must leave the count at 1.
    pDelete->Notify(NotifyButtonClicked, pDelete);
    pDelete->Release();
    EXPECT_EQ(1, m_pEditor->GetRowCount());
    CDWordArray values;
    EXPECT_TRUE(m_pEditor->ReadValues(values));
    ASSERT_EQ(1, values.GetSize());
    EXPECT_EQ(1u, values[0]);   // the first minute item
}

}  // namespace
