// CSchedulerPP: the "Scheduler" page of the main sheet. It edits the scheduler engine's tasks live: the
// left pane (HybridCtrl 121) holds the Tasks, Task Properties and Info sections, the right pane (HybridCtrl
// 134) one step editor per step of the selected task, with a splitter bar between them. What the user
// changes is written into the task and step objects every 500 ms and when the page stops; the engine saves
// them when it stops. The page registers a component under SID_SchedulerPage so that the ordered shutdown
// stops it before the scheduler engine. It is the engine's notify window (0x80DC/0x80DD). UI thread only.
#pragma once

#include <vector>

#include "core/IEngine.h"
#include "ui/MainPage.h"
#include "uikit/HybridCtrl.h"
#include "uikit/SplitterBar.h"

class CColumnSet;
class CSchedulerInfoPanel;
class CStepEditor;
class CTaskPropertiesPanel;
class CTasksPanel;
class ISchedulerEngine;
class ISchedulerTask;

class CSchedulerPP : public CMainPage
{
public:
    // Posted to the page to carry out a component stop requested on another thread.
    enum { MsgStopComponent = WM_APP + 0x31 };
    static constexpr UINT_PTR StoreTimerId = 1;

    CSchedulerPP();
    ~CSchedulerPP() override;

    UINT GetMenuID() override;
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

    // Shows the steps of the task (null clears the right pane); the old editors store their edits first.
    void SetCurrentTask(ISchedulerTask* pTask);
    ISchedulerTask* GetCurrentTask() const { return m_pCurrentTask; }
    // The task of the row becomes current.
    void SelectTaskAt(int index);
    // "New Task" / command 32901: the wizard; its task is added and selected.
    void NewTask();
    // "Schedule Download" / command 32964.
    void ScheduleDownload();
    // "Remove Task" of a row / command 32951, after the question.
    void RemoveTaskAt(int index);
    // The task rows follow the task names.
    void RenameTaskRows();
    // Stores every pending edit into the task and step objects (the 500 ms store).
    void StoreEdits();

    CHybridCtrl& GetPanelsCtrl() { return m_panels; }
    CHybridCtrl& GetStepsCtrl() { return m_steps; }
    CTasksPanel* GetTasksPanel() const { return m_pTasks; }
    CTaskPropertiesPanel* GetPropertiesPanel() const { return m_pProperties; }
    int GetStepEditorCount() const { return static_cast<int>(m_editors.size()); }
    CStepEditor* GetStepEditor(int index) const { return m_editors[static_cast<size_t>(index)]; }

protected:
    BOOL OnInitDialog() override;
    void OnSize(UINT nType, int cx, int cy) override;
    void OnTimer(UINT_PTR nIDEvent) override;
    void OnDestroy() override;
    BOOL OnCommandId(UINT nID) override;
    BOOL OnUpdateCommand(CCmdUI* pCmdUI) override;

private:
    // The page's face in the service registry.
    class CComponent : public IEngine
    {
    public:
        CSchedulerPP* m_pOwner = nullptr;
        HRESULT STDMETHODCALLTYPE QueryInterface(REFIID riid, void** ppv) override;
        ULONG STDMETHODCALLTYPE AddRef() override { return 1; }
        ULONG STDMETHODCALLTYPE Release() override { return 1; }
        BOOL STDMETHODCALLTYPE Start() override;
        BOOL STDMETHODCALLTYPE PostCommand(int, void*, DWORD, BOOL) override { return FALSE; }
        void STDMETHODCALLTYPE Stop() override;
        BOOL STDMETHODCALLTYPE AddHandle(HANDLE, DWORD) override { return FALSE; }
        void STDMETHODCALLTYPE RemoveHandle(HANDLE, BOOL) override {}
    };

    void BuildPanels();
    void StopComponent();
    void CloseEditors();
    void RemoveFocusedTask();

    CHybridCtrl m_steps;
    CHybridCtrl m_panels;
    CSplitterBar m_splitter;
    CComponent m_component;
    ISchedulerEngine* m_pEngine;
    CTasksPanel* m_pTasks;
    CTaskPropertiesPanel* m_pProperties;
    CSchedulerInfoPanel* m_pInfo;
    ISchedulerTask* m_pCurrentTask;
    std::vector<CStepEditor*> m_editors;
    std::vector<IHybridItem*> m_stepRows;
    CColumnSet* m_pStepColumns;
    bool m_registered;
    bool m_stopped;
};
