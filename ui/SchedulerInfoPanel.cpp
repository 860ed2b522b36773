/*
 * Prints a clock, a state line and a switch button into an expandable section, then fills them
 * from the local time and GetSchedulerOn. OnAttach creates the three elements and keeps counted
 * pointers to them, and Refresh does nothing until it has all three. A click does not change the
 * state here: it posts a command to the main view, and the new wording appears at a later Refresh.
 */
#include <winsock2.h>
#include <windows.h>

#include "core/Settings.h"
#include "resources/resource.h"
#include "ui/MainView.h"
#include "ui/SchedulerPanels.h"
#include "uikit/ColumnSet.h"
#include "uikit/HybridCtrl.h"
#include "uikit/HybridElements.h"
#include "uikit/IHybridItem.h"

CSchedulerInfoPanel::CSchedulerInfoPanel()
    : CExpandableSection("Info", true, false), m_pTime(nullptr), m_pState(nullptr), m_pButton(nullptr)
{
}

CSchedulerInfoPanel::~CSchedulerInfoPanel()
{
    ReleaseCounted(m_pTime);
    ReleaseCounted(m_pState);
    ReleaseCounted(m_pButton);
}

void STDMETHODCALLTYPE CSchedulerInfoPanel::OnAttach(CHybridCtrl* pCtrl, IHybridItem* pItem)
{
    CExpandableSection::OnAttach(pCtrl, pItem);
    IHybridItem* pBody = GetBody();
    if (!pCtrl || !pBody)
        return;
    // A second attach would overwrite these pointers in PrintMarkup, so the references from the
    // earlier one are given back first.
    ReleaseCounted(m_pTime);
    ReleaseCounted(m_pState);
    ReleaseCounted(m_pButton);
    CColumnSet* pSet = nullptr;
    CColumnSet* pButtonSet = nullptr;
    PrintMarkup(pCtrl, "H(%w%w%r)H(%w%w%r)C(%p){C(%h%S){T(%t)T(%t%r)}T(%t%r)C(%h%S){B(%t%I%r)T()}}", 40, 60, &pSet,
                170, 100, &pButtonSet, &pBody, &pSet, StylePercentColumns, "Current time:", "", &m_pTime, "",
                &m_pState, &pButtonSet, StylePercentColumns | StyleFixedFirst, "Activate Scheduler", SwitchButtonId,
                &m_pButton);
    if (pSet)
        pSet->Release();
    if (pButtonSet)
        pButtonSet->Release();
    Refresh();
}

void CSchedulerInfoPanel::Refresh()
{
    if (!m_pTime || !m_pState || !m_pButton)
        return;
    SYSTEMTIME now = {};
    ::GetLocalTime(&now);
    // At 9:05 and 7 seconds this gives "09:05.07", eight characters and the terminator.
    char text[32];
    wsprintfA(text, "%02d:%02d.%02d", now.wHour, now.wMinute, now.wSecond);
    m_pTime->SetText(text);
    bool on = GetSchedulerOn() != FALSE;
    m_pState->SetText(on ? "Scheduler is working" : "Scheduler is not activated");
    m_pButton->SetText(on ? "Deactivate Scheduler" : "Activate Scheduler");
    m_pButton->SetBitmap(on ? IDB_SCHEDULER_DEACTIVATE : IDB_SCHEDULER_ACTIVATE, 0xC0C0C0);
    if (m_pCtrl)
        m_pCtrl->InvalidateAll(FALSE);
}

bool STDMETHODCALLTYPE CSchedulerInfoPanel::OnNotify(int code, IHybridItem* pItem)
{
    CExpandableSection::OnNotify(code, pItem);
    if (code != NotifyButtonClicked || !pItem || pItem->GetId() != SwitchButtonId)
        return false;
    // Posted rather than sent, so the command runs from the message loop after this notification
    // has returned to the control.
    if (CMainView* pView = GetMainView())
        ::PostMessageA(pView->m_hWnd, WM_COMMAND, ID_SCHEDULER_ON, 0);
    return true;
}
