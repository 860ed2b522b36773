/*
 * Shows text resources in a control that fills the wizard page. CRichTextPage creates, fills and
 * resizes the control; the derived pages supply the dialog template, text and title. CFinishPage
 * also changes the wizard's buttons when shown.
 */
#include "setup/RichTextPages.h"

#include "core/SystemUtils.h"
#include "resources/resource.h"
#include "setup/SetupWizard.h"

BOOL CRichTextPage::OnInitDialog()
{
    CSetupPage::OnInitDialog();
    m_text.Create(this, IDC_SETUP_TEXT);
    m_text.SetSingleSelection(true);
    m_text.SetBackgroundColor(::GetSysColor(COLOR_BTNFACE));
    RECT rc;
    GetClientRect(&rc);
    m_text.MoveWindow(rc);
    PrintRichText(&m_text, LoadTextResource(m_nIDText));
    m_text.RecalcLayout();
    return TRUE;
}

void CRichTextPage::OnSize(UINT nType, int cx, int cy)
{
    CSetupPage::OnSize(nType, cx, cy);
    // A size message can arrive before OnInitDialog has created the control.
    if (m_text.m_hWnd)
        m_text.MoveWindow(0, 0, cx, cy);
}

namespace {
// The string resource must hold exactly one %s, which receives the product name.
CString ProductFormat(UINT nID)
{
    CString format, text;
    format.LoadString(nID);
    text.Format(format, kSetupProductName);
    return text;
}
}  // namespace

CWelcomePage::CWelcomePage(CSetupWizard* pWizard) : CRichTextPage(IDD_SETUP_WELCOME, pWizard, IDR_TEXT_WELCOME) {}

CString CWelcomePage::GetTitle()
{
    return ProductFormat(IDS_SETUP_WELCOME_TITLE);
}

CAgreementPage::CAgreementPage(CSetupWizard* pWizard) : CRichTextPage(IDD_SETUP_AGREEMENT, pWizard, IDR_TEXT_LICENSE)
{
}

CString CAgreementPage::GetTitle()
{
    CString text;
    text.LoadString(IDS_SETUP_AGREEMENT_TITLE);
    return text;
}

CFinishPage::CFinishPage(CSetupWizard* pWizard) : CRichTextPage(IDD_SETUP_FINISH, pWizard, IDR_TEXT_FINISH) {}

CString CFinishPage::GetTitle()
{
    CString text;
    text.LoadString(IDS_SETUP_FINISH_TITLE);
    return text;
}

bool CFinishPage::OnShow()
{
    // Cancel and Back go away here, and the class's empty OnEscape ignores Esc, so the closing
    // page offers no way to cancel.
    m_pWizard->ShowCancel(false);
    m_pWizard->ShowBack(false);
    return true;
}
