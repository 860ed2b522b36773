/*
 * Builds and runs the controls for one scheduler step inside a HybridCtrl item. OnAttach prints
 * the kind combo and an empty options container; Attach selects the step's kind, BuildOptions
 * fills the container for it, and ShowValues lets the step put its values there through
 * CStepOptions. Store takes the values back into the step. OnNotify directs user events to a kind
 * change, the step buttons or the browse buttons, and tells the host window about those it
 * handled. Interface pointers obtained on the way are counted and must be released.
 */
#include <winsock2.h>
#include <windows.h>

#include "ui/StepEditor.h"

#include "classlib/FileDialog.h"
#include "classlib/MessageBox.h"
#include "classlib/WinApp.h"
#include "core/ShellDialogs.h"
#include "resources/resource.h"
#include "scheduler/ISchedulerStep.h"
#include "scheduler/ISchedulerTask.h"
#include "scheduler/SchedulerServices.h"
#include "ui/ScheduledDownloadsPanel.h"
#include "ui/StepOptions.h"
#include "uikit/ColumnSet.h"
#include "uikit/HybridCtrl.h"
#include "uikit/HybridElements.h"
#include "uikit/IHybridItem.h"
#include "uikit/ItemSearch.h"

// A name's index is the kind number that BuildOptions switches on and SetType receives: "Start
// program" must stay at index 3.
const char* const StepKindNames[8] = {"Choose what to do", "Dial up",          "Hang up",
                                      "Start program",     "Play sound",       "Perform download",
                                      "Turn of the computer", "Exit Tarnwick"};

namespace
{
// Element ids of the option buttons, which OnNotify passes on to OnBrowse.
const int PlayId = 50206;
const int BrowseFileId = 50207;
const int BrowseFolderId = 50208;
const char LastStepNote[] = "No step will be accomplished after this one.";

// The row "label: control" of the options, the control's element typed by iid (AddRef'd) or null.
void* PrintLabelledRow(CHybridCtrl* pCtrl, IHybridItem** ppOptions, const char* label, char control, int id)
{
    CColumnSet* pSet = nullptr;
    void* pTyped = nullptr;
    char format[64];
    // wsprintfA turns each doubled percent sign into a single one and fills in only the control
    // letter: 'c' gives H(%w%w%r)C(%p){C(%h%S){T(%t)c(%I%r)}}, which PrintMarkup then reads with
    // its own arguments.
    wsprintfA(format, "H(%%w%%w%%r)C(%%p){C(%%h%%S){T(%%t)%c(%%I%%r)}}", control);
    // The column set is both made and used within this one call. It is still null when the
    // arguments are evaluated, so its address is passed in both places.
    PrintMarkup(pCtrl, format, 40, 60, &pSet, ppOptions, &pSet, StylePercentColumns, label, id, &pTyped);
    if (pSet)
        pSet->Release();
    return pTyped;
}

// The row "label: edit [button] [button]"; buttons with id 0 are left out.
void PrintEditRow(CHybridCtrl* pCtrl, IHybridItem** ppOptions, const char* label, int editId, const char* button1,
                  int id1, const char* button2, int id2)
{
    // A nonzero id2 prints both buttons without a look at id1, so a single button must be given as
    // the first one.
    CColumnSet* pSet = nullptr;
    if (id2)
        PrintMarkup(pCtrl, "H(%w%w%w%w%r)C(%p){C(%h%S){T(%t)E(%I)B(%t%I)B(%t%I)}}", 40, 60, 70, 80, &pSet, ppOptions,
                    &pSet, StylePercentColumns | StyleFixedLastTwo, label, editId, button1, id1, button2, id2);
    else if (id1)
        PrintMarkup(pCtrl, "H(%w%w%w%r)C(%p){C(%h%S){T(%t)E(%I)B(%t%I)}}", 40, 60, 90, &pSet, ppOptions, &pSet,
                    StylePercentColumns | StyleFixedLast, label, editId, button1, id1);
    else
        PrintMarkup(pCtrl, "H(%w%w%r)C(%p){C(%h%S){T(%t)E(%I)}}", 40, 60, &pSet, ppOptions, &pSet,
                    StylePercentColumns, label, editId);
    if (pSet)
        pSet->Release();
}

void PrintNote(CHybridCtrl* pCtrl, IHybridItem** ppOptions, const char* text)
{
    PrintMarkup(pCtrl, "C(%p){T(%t%S)}", ppOptions, text, StyleMultiLine);
}

// Uses up the caller's reference to the combo, which lets BuildOptions pass the result of
// PrintLabelledRow straight in, null included. The range includes both ends: "%d sec" with 1 and
// 100 adds 100 items, and index 0 reads "1 sec". A formatted item must fit in 32 bytes with its
// terminator.
void FillCombo(IComboElement* pCombo, const char* format, int first, int last)
{
    if (!pCombo)
        return;
    for (int i = first; i <= last; i++) {
        char text[32];
        wsprintfA(text, format, i);
        pCombo->AddString(text);
    }
    pCombo->SetCurSel(0);
    pCombo->Release();
}

// True when pItem is pAncestor or lies under it.
bool IsWithin(IHybridItem* pItem, IHybridItem* pAncestor)
{
    if (!pItem || !pAncestor)
        return false;
    IHybridItem* p = pItem;
    // The extra reference puts the first item on the same footing as the parents GetParentItem
    // returns: the loop releases each p once, and the caller's own reference stays untouched.
    p->AddRef();
    while (p) {
        if (IsSameObject(p, pAncestor)) {
            p->Release();
            return true;
        }
        IHybridItem* pParent = nullptr;
        if (!p->GetParentItem(&pParent))
            pParent = nullptr;
        p->Release();
        p = pParent;
    }
    return false;
}
}

CStepEditor::CStepEditor(HWND hHost, bool stepButtons)
    : m_hHost(hHost), m_stepButtons(stepButtons), m_pStep(nullptr), m_pCombo(nullptr), m_pOptions(nullptr),
      m_pButtonRow(nullptr), m_pDownloads(nullptr), m_shownKind(-1), m_showing(false)
{
}

CStepEditor::~CStepEditor()
{
    ReleaseCounted(m_pStep);
    ReleaseCounted(m_pCombo);
    ReleaseCounted(m_pOptions);
    ReleaseCounted(m_pButtonRow);
    ReleaseCounted(m_pDownloads);
}

void STDMETHODCALLTYPE CStepEditor::OnAttach(CHybridCtrl* pCtrl, IHybridItem* pItem)
{
    CItemListener::OnAttach(pCtrl, pItem);
    if (!pCtrl || !pItem)
        return;
    // A second attach prints a new combo and container into these members, so the items of the
    // earlier one are let go first.
    ReleaseCounted(m_pCombo);
    ReleaseCounted(m_pOptions);
    CColumnSet* pSet = nullptr;
    IComboElement* pCombo = nullptr;
    IHybridItem* pSelf = pItem;
    PrintMarkup(pCtrl, "H(%w%w%r)C(%p){C(%h%S%e){T(%t%s)c(%I%r%C)}C(%C%L%R)}", 40, 60, &pSet, &pSelf, &pSet,
                StylePercentColumns, 0x03000300, "What to do:", 2, KindComboId, &pCombo, &m_pCombo, &m_pOptions, 10,
                0);
    if (pSet)
        pSet->Release();
    if (pCombo) {
        // OnNotify turns combo notifications away while this is set, so the initial selection does
        // not pass for a choice by the user.
        m_showing = true;
        for (const char* name : StepKindNames)
            pCombo->AddString(name);
        pCombo->SetCurSel(0);
        m_showing = false;
        pCombo->Release();
    }
    // The new container is empty; -1 makes the next Attach build the options even if the kind is
    // the one shown before.
    m_shownKind = -1;
}

void STDMETHODCALLTYPE CStepEditor::OnDetach()
{
    ReleaseCounted(m_pButtonRow);
    CItemListener::OnDetach();
}

void CStepEditor::Attach(ISchedulerStep* pStep)
{
    SetCounted(m_pStep, pStep);
    // Without a control the step is only kept. Its values appear only if Attach is called once the
    // editor sits in a control.
    if (!m_pStep || !m_pCtrl)
        return;
    int kind = m_pStep->GetType();
    if (IComboElement* pCombo = static_cast<IComboElement*>(FindElementById(m_pItem, KindComboId, IID_IComboElement))) {
        m_showing = true;
        // A kind outside 0 to 7 clears the selection: 9 selects -1, and BuildOptions then shows
        // its default note.
        pCombo->SetCurSel(kind >= 0 && kind < 8 ? kind : -1);
        m_showing = false;
        pCombo->Release();
    }
    // Controls already built for the same kind are kept and only given the new step's values.
    if (kind != m_shownKind)
        BuildOptions(kind);
    ShowValues();
}

// Follows the user's choice in the combo. Choosing the shown kind again changes nothing, so values
// already typed survive.
void CStepEditor::ShowKind(int kind)
{
    if (kind == m_shownKind || !m_pStep)
        return;
    BuildOptions(kind);
    // A new kind starts from its default values.
    m_pStep->SetType(kind);
    // Must follow SetType, so that the controls receive the values of the new kind and not those
    // of the former one.
    ShowValues();
}

void CStepEditor::ShowValues()
{
    if (!m_pStep || !m_pOptions)
        return;
    CStepOptions options(m_pOptions);
    // The step picks its controls by option id, so the ids BuildOptions prints for a kind must be
    // the ones that kind of step asks for.
    m_pStep->ShowInEditor(&options);
    if (m_pDownloads)
        m_pDownloads->Attach(m_pStep);
}

void CStepEditor::BuildOptions(int kind)
{
    if (!m_pOptions || !m_pCtrl)
        return;
    if (m_pDownloads) {
        m_pDownloads->Release();
        m_pDownloads = nullptr;
    }
    // The old controls go before new ones are printed because kinds share ids: StepOptPath belongs
    // to both 3 and 4, and a search by id could otherwise find the wrong field.
    RemoveChildren(m_pOptions);
    m_shownKind = kind;
    CHybridCtrl* pCtrl = m_pCtrl;
    switch (kind) {
    case 1:
        FillCombo(static_cast<IComboElement*>(PrintLabelledRow(pCtrl, &m_pOptions, "Retry", 'c', StepOptDialRetry)),
                  "%d times", 1, 100);
        FillCombo(static_cast<IComboElement*>(
                      PrintLabelledRow(pCtrl, &m_pOptions, "Delay between attempts", 'c', StepOptDialDelay)),
                  "%d sec", 1, 100);
        break;
    // Hanging up has no options, so the container stays empty.
    case 2:
        break;
    case 3:
        PrintEditRow(pCtrl, &m_pOptions, "Program path:", StepOptPath, "Browse File", BrowseFileId, nullptr, 0);
        PrintEditRow(pCtrl, &m_pOptions, "Program arguments", StepOptArguments, nullptr, 0, nullptr, 0);
        PrintEditRow(pCtrl, &m_pOptions, "Working directory", StepOptFolder, "Browse Folder", BrowseFolderId,
                     nullptr, 0);
        break;
    case 4:
        PrintEditRow(pCtrl, &m_pOptions, "Sound file path:", StepOptPath, "Play", PlayId, "Browse File",
                     BrowseFileId);
        break;
    case 5:
        // Kept in a member so that ShowValues and Store can hand it the step. Kind 5 alone has
        // this panel; for the others the pointer stays null.
        m_pDownloads = new CScheduledDownloadsPanel;
        PrintMarkup(pCtrl, "C(%p){C(%H)}", &m_pOptions, static_cast<IItemListener*>(m_pDownloads));
        break;
    case 6: {
        IComboElement* pCombo = static_cast<IComboElement*>(
            PrintLabelledRow(pCtrl, &m_pOptions, "How do you want to turn off the computer?", 'c', StepOptTurnOff));
        if (pCombo) {
            for (const char* text : {"Shut Down", "Restart", "Log Off"})
                pCombo->AddString(text);
            pCombo->SetCurSel(0);
            pCombo->Release();
        }
        PrintNote(pCtrl, &m_pOptions, LastStepNote);
        break;
    }
    case 7:
        PrintNote(pCtrl, &m_pOptions, LastStepNote);
        break;
    default:
        PrintNote(pCtrl, &m_pOptions, "Please choose what you would like Tarnwick to do at this step");
        break;
    }
    // The step buttons stay below the options.
    if (m_pButtonRow) {
        // Asking for the buttons does nothing while a row exists, so the old row has to be removed
        // before it can be printed again at the end.
        ShowStepButtons(false);
        ShowStepButtons(true);
    }
    m_pCtrl->RequestLayout();
}

void CStepEditor::Store()
{
    if (!m_pStep || !m_pOptions)
        return;
    // The kind goes in before the values, so that StoreFromEditor works on a step of the kind its
    // controls belong to. While no options have been built (-1), the step keeps its own kind.
    if (m_shownKind >= 0)
        m_pStep->SetType(m_shownKind);
    CStepOptions options(m_pOptions);
    m_pStep->StoreFromEditor(&options);
    if (m_pDownloads)
        m_pDownloads->Store(m_pStep);
}

void CStepEditor::Close()
{
    // Comes first because Store needs the step that the next line lets go.
    Store();
    ReleaseCounted(m_pStep);
}

void CStepEditor::ShowStepButtons(bool show)
{
    // An editor made without step buttons stops here, so the mouse events have no effect on it.
    if (!m_stepButtons || !m_pCtrl || !m_pItem)
        return;
    // Repeated calls with the same value do nothing: the row is printed only when absent and
    // removed only when present.
    if (show && !m_pButtonRow) {
        CColumnSet* pSet = nullptr;
        IHybridItem* pSelf = m_pItem;
        PrintMarkup(m_pCtrl, "H(%w%w%w%w%r)C(%p){C(%h%S%C){T()B(%B%t%I)B(%B%t%I)B(%B%t%I)}}", 100, 24, 24, 24, &pSet,
                    &pSelf, &pSet, StylePercentColumns | StyleFixedLast, &m_pButtonRow, IDB_SCHEDULER_STEP_ABOVE,
                    0xFFFFFF, "Add step above", AddAboveId, IDB_SCHEDULER_STEP_BELOW, 0xFFFFFF, "Add step below",
                    AddBelowId, IDB_SCHEDULER_REMOVE, 0xFFFFFF, "Delete step", DeleteStepId);
        if (pSet)
            pSet->Release();
    } else if (!show && m_pButtonRow) {
        IHybridItem* pRow = m_pButtonRow;
        // Cleared before RemoveItem, so that a call back into this editor during the removal finds
        // no row and cannot release it a second time. The local pointer keeps the reference until
        // the end.
        m_pButtonRow = nullptr;
        m_pCtrl->RemoveItem(pRow);
        pRow->Release();
    }
}

void CStepEditor::OnStepButton(int id)
{
    if (!m_pStep)
        return;
    ISchedulerTask* pTask = nullptr;
    if (!m_pStep->GetTask(&pTask) || !pTask)
        return;
    if (id == DeleteStepId) {
        // A task keeps at least one step: with a count of 1 the user gets a message and no rebuild
        // is requested, with 2 the step is removed.
        if (pTask->GetStepCount() == 1) {
            AfxMessageBox("Last step cannot be removed", MB_OK | MB_ICONEXCLAMATION);
            pTask->Release();
            return;
        }
        m_pStep->Reset();
        pTask->RemoveStep(m_pStep);
    } else {
        // The flag sets the side: true for AddAboveId, false for AddBelowId.
        pTask->InsertStep(m_pStep, id == AddAboveId);
    }
    // The message that follows is posted, not sent, so the editors are rebuilt only after this
    // click has been handled.
    pTask->Release();
    ::PostMessageA(m_hHost, MsgStepsChanged, 0, 0);
}

void CStepEditor::OnBrowse(int id)
{
    if (!m_pOptions)
        return;
    CStepOptions options(m_pOptions);
    if (id == PlayId) {
        CString path;
        // Plays the path as it stands in the field, stored or not; an empty field plays nothing.
        if (options.GetText(StepOptPath, &path) && !path.IsEmpty())
            GetSchedulerServices()->PlaySoundFile(path);
    } else if (id == BrowseFileId) {
        // Kinds 3 and 4 share this button and the path field it fills; only the file filter
        // differs.
        const char* filter = m_shownKind == 3 ? "Programs (*.exe)|*.exe|All Files (*.*)|*.*||"
                                              : "Wav files (*.wav)|*.wav|All Files (*.*)|*.*||";
        CFileDialog dlg(TRUE, "exe", nullptr, OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT, filter, m_hHost);
        if (dlg.DoModal() == IDOK)
            options.SetText(StepOptPath, dlg.GetPathName());
    } else if (id == BrowseFolderId) {
        CWnd* pMain = AfxGetMainWnd();
        // The main window owns the folder dialog, or the host when there is none. An empty result
        // leaves the field as it was.
        CString folder = BrowseForFolder(pMain ? pMain->m_hWnd : m_hHost);
        if (!folder.IsEmpty())
            options.SetText(StepOptFolder, folder);
    }
}

void CStepEditor::Notified()
{
    // Sent, not posted, so the host has dealt with the notification, and may have acted on this
    // editor, before the call returns.
    if (m_hHost)
        ::SendMessageA(m_hHost, MsgStepEditorNotified, 0, 0);
}

bool STDMETHODCALLTYPE CStepEditor::OnNotify(int code, IHybridItem* pItem)
{
    int id = pItem ? pItem->GetId() : 0;
    switch (code) {
    case NotifyComboSelChanged:
        if (id != KindComboId || m_showing)
            return false;
        if (IComboElement* pCombo = static_cast<IComboElement*>(FindElementById(m_pItem, KindComboId, IID_IComboElement))) {
            int kind = pCombo->GetCurSel();
            pCombo->Release();
            ShowKind(kind);
        }
        break;
    case NotifyButtonClicked:
        if (id == AddAboveId || id == AddBelowId || id == DeleteStepId) {
            // The button row goes with the rebuild that follows; keep this editor alive meanwhile.
            AddRef();
            OnStepButton(id);
            Notified();
            Release();
            return true;
        }
        if (id != PlayId && id != BrowseFileId && id != BrowseFolderId)
            return false;
        OnBrowse(id);
        break;
    // Mouse events only show or hide the buttons. They change nothing in the step, so they return
    // false without telling the host.
    case NotifyMouseEnter:
        ShowStepButtons(true);
        return false;
    case NotifyMouseLeave: {
        IHybridItem* pHover = nullptr;
        // The pointer may merely have moved to another element of this step. IsWithin climbs from
        // the item under it, and the buttons go only when that path does not meet this editor's
        // item.
        bool inside = m_pCtrl && m_pCtrl->GetHoverItem(&pHover) && IsWithin(pHover, m_pItem);
        if (pHover)
            pHover->Release();
        if (!inside)
            ShowStepButtons(false);
        return false;
    }
    default:
        return false;
    }
    Notified();
    return true;
}
