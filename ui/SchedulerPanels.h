// The sections of the scheduler page's left pane: Tasks, Task Properties and Info. Each is an expandable
// section of the panels control, made and released by the page (CSchedulerPP), whose pointer it keeps.
// UI thread only.
#pragma once

#include <vector>

#include "classlib/Collections.h"
#include "uikit/ExpandableSection.h"

class CRegularityEditor;
class CSchedulerPP;
class ISchedulerEngine;
class ISchedulerTask;
struct IButtonElement;
struct IComboElement;
struct IEditElement;
struct ITextElement;

// "Tasks": the links "New Task" (135) and "Schedule Download" (50210), then one row per task with its name
// and a "Remove Task" button (50100 + row).
class CTasksPanel : public CExpandableSection
{
public:
    static constexpr int NewTaskId = 135;
    static constexpr int ScheduleDownloadId = 50210;
    static constexpr int FirstRemoveId = 50100;
    static constexpr int LastRemoveId = 50198;

    CTasksPanel(CSchedulerPP* pPage, ISchedulerEngine* pEngine);
    ~CTasksPanel() override;

    void STDMETHODCALLTYPE OnAttach(CHybridCtrl* pCtrl, IHybridItem* pItem) override;
    bool STDMETHODCALLTYPE OnNotify(int code, IHybridItem* pItem) override;

    // The links and one row per task of the engine.
    void RebuildRows();
    // Makes the row current (its task is shown); nothing out of range.
    void SelectRow(int index);
    // The index of the focused task row, or -1.
    int GetFocusedRow();
    // The row texts follow the task names.
    void RenameRows();
    int GetRowCount() const { return static_cast<int>(m_rows.size()); }

private:
    void ClearRows();
    int RowIndex(IHybridItem* pItem);

    CSchedulerPP* m_pPage;
    ISchedulerEngine* m_pEngine;
    std::vector<IHybridItem*> m_rows;
    std::vector<ITextElement*> m_names;
};

// "Task Properties": the name edit (50001), the regularity combo (147) and the regularity editor, or a
// hint without a task.
class CTaskPropertiesPanel : public CExpandableSection
{
public:
    static constexpr int NameEditId = 50001;
    static constexpr int RegularityComboId = 147;

    explicit CTaskPropertiesPanel(CSchedulerPP* pPage);
    ~CTaskPropertiesPanel() override;

    void STDMETHODCALLTYPE OnAttach(CHybridCtrl* pCtrl, IHybridItem* pItem) override;
    bool STDMETHODCALLTYPE OnNotify(int code, IHybridItem* pItem) override;

    void ShowTask(ISchedulerTask* pTask);
    // Writes the regularity into the shown task. Rows that cannot be stored leave the task's values as they
    // were and show why.
    void Store();
    CRegularityEditor* GetEditor() const { return m_pEditor; }
    // Puts the keyboard focus on the name edit.
    void FocusName();

private:
    void Clear();
    void ShowRefusal(bool refused);

    CSchedulerPP* m_pPage;
    ISchedulerTask* m_pTask;
    IEditElement* m_pName;
    IComboElement* m_pCombo;
    CRegularityEditor* m_pEditor;
    ITextElement* m_pRefusal;
    bool m_refused;
    bool m_showing;   // the combo is being filled: its notifications are not the user's
};

// "Info": the current time, the scheduler's state and the button (50211) that switches it.
class CSchedulerInfoPanel : public CExpandableSection
{
public:
    static constexpr int SwitchButtonId = 50211;

    CSchedulerInfoPanel();
    ~CSchedulerInfoPanel() override;

    void STDMETHODCALLTYPE OnAttach(CHybridCtrl* pCtrl, IHybridItem* pItem) override;
    bool STDMETHODCALLTYPE OnNotify(int code, IHybridItem* pItem) override;
    void Refresh();

private:
    ITextElement* m_pTime;
    ITextElement* m_pState;
    IButtonElement* m_pButton;
};

// The names of the regularity kinds, in kind order (the regularity combo's items).
extern const char* const RegularityNames[6];
