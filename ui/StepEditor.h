// CStepEditor: the editor of one scheduler step inside a HybridCtrl: the step kind combo (137), the option
// controls of the kind and, on the scheduler page only, the buttons "Add step above" (154), "Add step below"
// (148) and "Delete step" (150), shown while the pointer is over the step. The scheduler page and the New
// Task wizard host it; after each of its notifications the editor sends MsgStepEditorNotified to the host
// window. It holds a counted reference to its step. UI thread only.
#pragma once

#include "uikit/ItemListener.h"

class CScheduledDownloadsPanel;
class ISchedulerStep;

// Sent by a step editor to its host window after each of its notifications (wParam, lParam 0).
const UINT MsgStepEditorNotified = 0x80D8;
// Posted by a step editor to the scheduler page after a step was added or deleted: rebuild the editors.
const UINT MsgStepsChanged = 0x80D9;

// The names of the step kinds, in kind order (the kind combo's items).
extern const char* const StepKindNames[8];

class CStepEditor : public CItemListener
{
public:
    static constexpr int KindComboId = 137;
    static constexpr int AddAboveId = 154;
    static constexpr int AddBelowId = 148;
    static constexpr int DeleteStepId = 150;

    CStepEditor(HWND hHost, bool stepButtons);
    ~CStepEditor() override;

    void STDMETHODCALLTYPE OnAttach(CHybridCtrl* pCtrl, IHybridItem* pItem) override;
    void STDMETHODCALLTYPE OnDetach() override;
    bool STDMETHODCALLTYPE OnNotify(int code, IHybridItem* pItem) override;

    // Shows the step (kept with a reference); null shows nothing.
    void Attach(ISchedulerStep* pStep);
    // Stores the kind, the option values and the scheduled downloads into the step.
    void Store();
    // Stores and lets the step go.
    void Close();
    // The kind the options show (-1 before the first).
    int GetShownKind() const { return m_shownKind; }

private:
    void ShowKind(int kind);
    void BuildOptions(int kind);
    void ShowValues();
    void ShowStepButtons(bool show);
    void OnStepButton(int id);
    void OnBrowse(int id);
    void Notified();

    HWND m_hHost;
    bool m_stepButtons;
    ISchedulerStep* m_pStep;
    IHybridItem* m_pCombo;       // the item of the kind combo
    IHybridItem* m_pOptions;     // the container of the kind's options
    IHybridItem* m_pButtonRow;   // the row of the step buttons while shown
    CScheduledDownloadsPanel* m_pDownloads;
    int m_shownKind;
    bool m_showing;   // the kind combo is being set: its notifications are not the user's
};
