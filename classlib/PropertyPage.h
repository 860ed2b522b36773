// CPropertyPage: one page of a CPropertySheet, a child dialog made from its template the first time the
// sheet shows it. The sheet asks the page being left (OnKillActive) and the page being shown (OnSetActive);
// either may refuse with FALSE. The tab's text is the template's caption. Enter and Escape never end a page.
// User-interface thread only.
#pragma once

#include "classlib/Dialog.h"

class CPropertySheet;

class CPropertyPage : public CDialog
{
public:
    explicit CPropertyPage(UINT nIDTemplate);
    ~CPropertyPage() override;

    CPropertySheet* GetSheet() const { return m_pSheet; }

    // The page is about to be shown (its window exists); FALSE keeps the previous page.
    virtual BOOL OnSetActive() { return TRUE; }
    // The page is about to be left; FALSE keeps it.
    virtual BOOL OnKillActive() { return TRUE; }

protected:
    void OnOK() override {}
    void OnCancel() override {}

private:
    friend class CPropertySheet;
    CPropertySheet* m_pSheet;
};
