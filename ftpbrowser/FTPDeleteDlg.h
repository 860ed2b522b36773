// CFTPDeleteDlg: deletes files and folders of the FTP browser one after the other (modal). Each node gets a
// row with a ticked check box and a status text; Delete walks the rows on a 200 ms timer: a ticked row's
// node is asked to delete itself and polled until it is over, a cleared one is "Skipped".
#pragma once

#include "classlib/Collections.h"
#include "classlib/Dialog.h"
#include "core/OwningArrays.h"
#include "ftpbrowser/IBrowserNode.h"
#include "uikit/HybridCtrl.h"

struct ICheckElement;
struct ITextElement;
struct ITextStyle;

class CFTPDeleteDlg : public CDialog
{
public:
    enum { IDD = 273, IDC_LIST = 1107, TimerWalk = 1, WalkPeriodMs = 200 };

    // Null entries are left out; each node is held by a counted reference while the dialog lives.
    CFTPDeleteDlg(const CArray<IBrowserNode*>& nodes, CWnd* pBrowser);
    ~CFTPDeleteDlg() override;

    // For the tests: the rows' status texts and check boxes.
    int GetRowCount() const { return m_nodes.GetSize(); }
    CString GetRowStatus(int i) const;
    void SetRowChecked(int i, bool bChecked);

protected:
    BOOL OnInitDialog() override;
    void OnOK() override;
    void OnCancel() override;
    void OnTimer(UINT_PTR nIDEvent) override;

private:
    void OnTick();
    void StartCurrent();
    void SetRowStatus(int i, const char* pszText, ITextStyle* pStyle);

    CInterfaceArray<IBrowserNode> m_nodes;
    CInterfaceArray<ICheckElement> m_checks;
    CInterfaceArray<ITextElement> m_texts;
    HWND m_hBrowser;
    CHybridCtrl m_ctrl;
    ITextStyle* m_pFailure;
    ITextStyle* m_pSuccess;
    int m_nCurrent;
    int m_nSucceeded;
    bool m_bWaiting;
    bool m_bRunning;
    bool m_bDone;
};
