// COptionsPage: one page of the options dialog. A page edits private copies of its settings and stores them
// only in Apply; it counts as modified only after its own start-up, so filling its controls never marks it.
#pragma once

#include <initializer_list>

#include "classlib/Dialog.h"

// To the options dialog: a page's modified flag changed.
const UINT MsgOptionsPageModified = 0x8017;

class COptionsPage : public CDialog
{
public:
    explicit COptionsPage(UINT nIDTemplate) : CDialog(nIDTemplate, nullptr) {}

    // Creates the page's window, hidden, as a modeless child dialog of the options dialog.
    BOOL CreatePage(CWnd* pOptionsDlg);

    // Stores the page's values into the settings; FALSE keeps the dialog on this page and stops the run.
    virtual BOOL Apply() = 0;
    // TRUE when another page may be shown now.
    virtual BOOL CanLeavePage() { return TRUE; }

    // Ignored until the page is initialised; otherwise stores the flag and tells the dialog.
    void SetModified(BOOL bModified = TRUE);
    BOOL IsModified() const { return m_bModified; }
    BOOL IsInitialised() const { return m_bInitialised; }
    // For a page made without being shown (another page reaches it): its start-up is over at once.
    void MarkInitialised() { m_bInitialised = TRUE; }

    // The options dialog's page of that index, created when it does not exist yet.
    COptionsPage* GetOptionsPage(int index);

    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

protected:
    BOOL OnInitDialog() override;
    // Enter and Escape inside a page act on the options dialog.
    void OnOK() override;
    void OnCancel() override;
    // The one handler of the control notifications that change a value.
    void OnValueChanged()
    {
        if (!m_bFilling)
            SetModified(TRUE);
    }
    // Fills the controls from the members after start-up (a tab or a list that arrived later) without the
    // change notifications of that filling marking the page.
    void FillControls()
    {
        m_bFilling = true;
        UpdateData(FALSE);
        m_bFilling = false;
    }

    // TRUE when the WM_COMMAND parameter is the notification code from one of the controls.
    static bool IsNotificationFrom(WPARAM wParam, UINT nCode, std::initializer_list<int> ids)
    {
        if (HIWORD(wParam) != nCode)
            return false;
        for (int id : ids)
            if (LOWORD(wParam) == id)
                return true;
        return false;
    }

    // Number fields that are not validated: the leading decimal digits of the text (0 without any, the
    // largest DWORD past it), and a number's decimal text.
    static DWORD TextToNumber(const char* pszText);
    static CString NumberToText(DWORD dwValue);

private:
    BOOL m_bModified = FALSE;
    BOOL m_bInitialised = FALSE;
    bool m_bFilling = false;
};

// The options dialog's side of COptionsPage: implemented by the dialog.
class IOptionsPageHost
{
public:
    virtual COptionsPage* GetPage(int index) = 0;
    virtual void PageOK() = 0;
    virtual void PageCancel() = 0;

protected:
    ~IOptionsPageHost() {}
};
