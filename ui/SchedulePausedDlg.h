// CSchedulePausedDlg: "Schedule Paused Downloads", the list of the paused downloads that no scheduler step
// holds yet (status "Paused", no super status), each with a check box. OK hands the checked ones to the
// caller (GetChosenIDs); with none checked it says so and stays open. UI thread only.
#pragma once

#include "classlib/Collections.h"
#include "classlib/Dialog.h"
#include "core/OwningArrays.h"
#include "uikit/HybridCtrl.h"

struct ICheckElement;

// The rule of the list: a download may be handed to a step while it is paused and holds no super status.
bool IsSchedulablePausedDownload(DWORD status, DWORD superStatus);

class CSchedulePausedDlg : public CDialog
{
public:
    explicit CSchedulePausedDlg(CWnd* pParent = nullptr);
    ~CSchedulePausedDlg() override;

    // The IDs of the checked rows in row order, filled by OK.
    const CDWordArray& GetChosenIDs() const { return m_chosen; }
    // The IDs the list shows, in row order.
    const CDWordArray& GetShownIDs() const { return m_shown; }
    CHybridCtrl& GetList() { return m_list; }

protected:
    BOOL OnInitDialog() override;
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
    void OnOK() override;

private:
    void CheckAll(bool check);

    CHybridCtrl m_list;
    CDWordArray m_shown;
    CDWordArray m_chosen;
    CInterfaceArray<ICheckElement> m_checks;
};
