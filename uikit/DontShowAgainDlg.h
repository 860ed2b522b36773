// A modal question box with a "Don't show this message again" check box. A ticked box remembers the
// answer in the registry under the exact text of the question (HKCU <program root>\DontShowAgain, one
// numbered sub-key per answer holding "Str" and "DefBtn"); later calls with the same text return the
// remembered answer at once and show nothing. User-interface thread.
#pragma once

#include "classlib/Dialog.h"
#include "classlib/String.h"

// Shows the question (MB_YESNO or MB_OKCANCEL, optionally MB_ICONQUESTION) unless an answer to exactly this
// text is remembered. Returns the command id of the answer: IDOK, IDCANCEL, IDYES or IDNO.
int DontShowAgainMessageBox(const char* lpszText, UINT nType);
// The same with the question taken from the string table.
int DontShowAgainMessageBoxFromId(UINT nIDString, UINT nType);

// The remembered answer to exactly this text among the store's sub-keys "0" to "99" (a missing one does not
// end the search); 0 when there is none.
int FindRememberedAnswer(const char* lpszText);
// Stores the answer under the lowest free index; FALSE when the store or the sub-key cannot be made.
BOOL RememberAnswer(const char* lpszText, int nCommand);

class CDontShowAgainDlg : public CDialog
{
public:
    CDontShowAgainDlg(const char* lpszText, UINT nType, CWnd* pParent = nullptr);

protected:
    BOOL OnInitDialog() override;
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
    void OnOK() override { CDialog::OnOK(); }
    void DoDataExchange(CDataExchange* pDX) override;

    CString m_strText;
    UINT m_nType;
    int m_nDontShow;
    CWnd m_btnCancel;
    CWnd m_icon;

private:
    // The buttons shown: {IDNO, IDYES}, {IDCANCEL, IDOK}, or none (count 0).
    int ButtonSet(const UINT** ppSet) const;
};
