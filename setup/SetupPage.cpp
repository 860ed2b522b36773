/*
 * Sends Esc through OnCancel to the overridable OnEscape, and shows message boxes owned by the
 * wizard's window, which keeps it disabled while they are open.
 */
#include "setup/SetupPage.h"

#include "setup/SetupWizard.h"

const char kSetupProductName[] = "Tarnwick";

void CSetupPage::OnCancel()
{
    OnEscape();
}

void CSetupPage::OnEscape()
{
    m_pWizard->Cancel();
}

int CSetupPage::Ask(const char* pszText, UINT nType)
{
    return ::MessageBoxA(m_pWizard->m_hWnd, pszText, kSetupProductName, nType);
}

// The string resource must hold exactly one %s for pszArg.
int CSetupPage::AskFormat(UINT nIDFormat, const char* pszArg, UINT nType)
{
    CString format, text;
    format.LoadString(nIDFormat);
    text.Format(format, pszArg);
    return Ask(text, nType);
}
