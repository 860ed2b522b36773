// CDialog: a dialog box from a dialog template resource, modal (DoModal) or modeless (Create).
//
// Both kinds run the same code and differ only in how they end: a modal dialog ends with EndDialog and
// DoModal returns its result; a modeless one is destroyed (OnOK/OnCancel call DestroyWindow) and takes its
// keyboard navigation through the application's PreTranslateMessage. At WM_INITDIALOG the dialog window is
// bound to the object and subclassed, so every later message reaches WindowProc; the dialog's buttons route
// their BN_CLICKED as commands (OnCommandId), IDOK and IDCANCEL to OnOK and OnCancel.
//
// Data exchange: DoDataExchange lists DDX_ calls that move values between members and controls;
// UpdateData(FALSE) fills the controls (OnInitDialog does it), UpdateData(TRUE) reads them back and returns
// FALSE, with the faulty control focused and a message shown, when a value does not convert.
//
// A modal dialog lives on the caller's stack; a modeless dialog is usually a heap object that deletes itself
// in PostNcDestroy. User-interface thread only.
#pragma once

#include "classlib/Wnd.h"

class CDataExchange
{
public:
    CDataExchange(CWnd* pDlgWnd, BOOL bSaveAndValidate)
        : m_bSaveAndValidate(bSaveAndValidate), m_pDlgWnd(pDlgWnd), m_bFailed(false)
    {
    }
    // The control of the id, or null (the exchange then fails).
    HWND PrepareCtrl(int nIDC);
    // Marks the exchange failed: the control is focused; later exchanges are skipped.
    void Fail(HWND hCtrl);

    BOOL m_bSaveAndValidate;
    CWnd* m_pDlgWnd;
    bool m_bFailed;
};

void DDX_Text(CDataExchange* pDX, int nIDC, CString& value);
void DDX_Text(CDataExchange* pDX, int nIDC, int& value);
void DDX_Text(CDataExchange* pDX, int nIDC, UINT& value);
void DDX_Text(CDataExchange* pDX, int nIDC, DWORD& value);
// Check boxes: 0 clear, 1 checked, 2 indeterminate.
void DDX_Check(CDataExchange* pDX, int nIDC, int& value);
// Combo boxes: the index of the selected entry, -1 for none.
void DDX_CBIndex(CDataExchange* pDX, int nIDC, int& value);

class CDialog : public CWnd
{
public:
    // pParentWnd is the owner. A modal dialog without one is owned by the main window's last active popup; an
    // object without a window gives it no owner.
    explicit CDialog(UINT nIDTemplate = 0, CWnd* pParentWnd = nullptr);
    ~CDialog() override;

    // Runs the dialog modally; its EndDialog result, or -1 when it could not be created.
    virtual INT_PTR DoModal();
    // Creates the dialog modeless; FALSE when it could not be created.
    virtual BOOL Create(UINT nIDTemplate = 0, CWnd* pParentWnd = nullptr);
    void EndDialog(int nResult);
    BOOL UpdateData(BOOL bSaveAndValidate = TRUE);
    BOOL IsModal() const { return m_bModal; }

    BOOL PreTranslateMessage(MSG* pMsg) override;
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

protected:
    virtual BOOL OnInitDialog();
    virtual void OnOK();
    virtual void OnCancel();
    virtual void DoDataExchange(CDataExchange* pDX) {}

    UINT m_nIDTemplate;
    CWnd* m_pParentWnd;

private:
    static INT_PTR CALLBACK DialogProc(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam);
    HWND OwnerForDialog() const;
    bool m_bModal;
};
