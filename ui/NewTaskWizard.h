// CNewTaskWizard: "New Task Wizard", which builds a new scheduler task one step at a time in a step editor
// (without step buttons) before it enters the engine. The task is named "Task %d" after the engine's count;
// its regularity stays 0. Finish ends with IDOK and GetTask hands the task over; Cancel resets and releases
// its steps. UI thread only.
#pragma once

#include "classlib/Dialog.h"
#include "uikit/HybridCtrl.h"

class CStepEditor;
class ISchedulerEngine;
class ISchedulerStep;
class ISchedulerTask;

class CNewTaskWizard : public CDialog
{
public:
    static constexpr UINT_PTR StoreTimerId = 1;

    // pEngine may be null (the task is then "Task 1").
    CNewTaskWizard(ISchedulerEngine* pEngine, CWnd* pParent = nullptr);
    ~CNewTaskWizard() override;

    // The new task, AddRef'd; false for a null out pointer or before initialisation.
    bool GetTask(ISchedulerTask** ppTask);
    int GetIndex() const { return m_index; }
    CStepEditor* GetEditor() const { return m_pEditor; }
    CHybridCtrl& GetEditorCtrl() { return m_ctrl; }

    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

protected:
    BOOL OnInitDialog() override;
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
    void OnTimer(UINT_PTR nIDEvent) override;
    void OnOK() override;
    void OnCancel() override;

private:
    void UpdateControls();
    void ShowStep(int index);
    void OnNext();
    void OnBack();
    void OnRemoveStep();

    ISchedulerEngine* m_pEngine;
    CHybridCtrl m_ctrl;
    CStepEditor* m_pEditor;
    ISchedulerTask* m_pTask;
    ISchedulerStep* m_pStep;
    int m_index;
};
