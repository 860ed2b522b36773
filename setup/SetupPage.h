// CSetupPage: one page of the set-up wizard, a child dialog placed on the wizard's page area. Enter inside a
// page does nothing; Esc goes to the wizard's Cancel. User-interface thread.
#pragma once

#include "classlib/Dialog.h"
#include "classlib/String.h"

class CSetupWizard;

class CSetupPage : public CDialog
{
public:
    CSetupPage(UINT nIDTemplate, CSetupWizard* pWizard) : CDialog(nIDTemplate), m_pWizard(pWizard) {}

    // Text for the wizard's title static.
    virtual CString GetTitle() { return CString(); }
    // Text for the Next button; null: the wizard's default for the page.
    virtual const char* GetNextText() { return nullptr; }
    // Validates before the wizard moves on; false keeps the page.
    virtual bool OnNext() { return true; }
    // The page has just been shown.
    virtual bool OnShow() { return true; }
    // Called on every page when the wizard finishes.
    virtual void OnFinish() {}
    // Esc inside the wizard while the page is shown; the wizard's Cancel here.
    virtual void OnEscape();

protected:
    void OnOK() override {}
    void OnCancel() override;
    // A message box owned by the wizard, captioned with the program's name.
    int Ask(const char* pszText, UINT nType);
    int AskFormat(UINT nIDFormat, const char* pszArg, UINT nType);

    CSetupWizard* m_pWizard;
};

// The program's name as the set-up texts show it.
extern const char kSetupProductName[];   // "Tarnwick"
