// CFTPDeleteDlg: deletes files and folders of the FTP browser one after the other (modal). Each node gets a
// row with a ticked check box and a status text; Delete walks the rows on a 200 ms timer: a ticked row's
// node is asked to delete itself and polled until it is over, a cleared one is "Skipped".
#pragma once

#include "classlib/Collections.h"
#include "core/OwningArrays.h"
#include "ftpbrowser/FTPWalkDlg.h"
#include "ftpbrowser/IBrowserNode.h"
#include "uikit/HybridCtrl.h"

struct ICheckElement;
struct ITextElement;
struct ITextStyle;

class CFTPDeleteDlg : public CFTPWalkDlg
{
public:
    enum { IDD = 273, IDC_LIST = 1107 };

    // Null entries are left out; each node is held by a counted reference while the dialog lives.
    CFTPDeleteDlg(const CArray<IBrowserNode*>& nodes, CWnd* pBrowser);
    ~CFTPDeleteDlg() override;

    // For the tests: the rows' status texts and check boxes.
    int GetRowCount() const override { return m_nodes.GetSize(); }
    CString GetRowStatus(int i) const;
    void SetRowChecked(int i, bool bChecked);

protected:
    BOOL OnInitDialog() override;
    void OnWalkStarted() override;
    bool StartRow(int i) override;
    bool PollRow(int i) override;
    void OnWalkDone() override;

private:
    void SetRowStatus(int i, const char* pszText, ITextStyle* pStyle);

    CInterfaceArray<IBrowserNode> m_nodes;
    CInterfaceArray<ICheckElement> m_checks;
    CInterfaceArray<ITextElement> m_texts;
    CHybridCtrl m_ctrl;
    ITextStyle* m_pFailure;
    ITextStyle* m_pSuccess;
    int m_nSucceeded;
};
