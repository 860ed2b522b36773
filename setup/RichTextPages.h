// The wizard's text pages: a HybridCtrl filling the page shows a TEXT resource as rich text (lines, with
// "<b>" runs in bold). The welcome page, the licence agreement and the closing page.
#pragma once

#include "setup/SetupPage.h"
#include "uikit/HybridCtrl.h"

class CRichTextPage : public CSetupPage
{
public:
    CRichTextPage(UINT nIDTemplate, CSetupWizard* pWizard, UINT nIDText)
        : CSetupPage(nIDTemplate, pWizard), m_nIDText(nIDText)
    {
    }

    CHybridCtrl& GetTextCtrl() { return m_text; }

protected:
    BOOL OnInitDialog() override;
    void OnSize(UINT nType, int cx, int cy) override;

private:
    UINT m_nIDText;
    CHybridCtrl m_text;
};

class CWelcomePage : public CRichTextPage
{
public:
    explicit CWelcomePage(CSetupWizard* pWizard);
    CString GetTitle() override;
    const char* GetNextText() override { return "Next >"; }
};

class CAgreementPage : public CRichTextPage
{
public:
    explicit CAgreementPage(CSetupWizard* pWizard);
    CString GetTitle() override;
    const char* GetNextText() override { return "I Agree"; }
};

class CFinishPage : public CRichTextPage
{
public:
    explicit CFinishPage(CSetupWizard* pWizard);
    CString GetTitle() override;
    const char* GetNextText() override { return "Finish"; }
    bool OnShow() override;
    void OnEscape() override {}
};
