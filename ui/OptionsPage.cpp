/*
 * Connects a page with the dialog that hosts it: the modified flag, access to other pages, and
 * Enter and Escape. OnInitDialog posts MsgDeferredInit to the page itself, and until that is
 * handled or MarkInitialised is called, SetModified does nothing. The host is looked up from the
 * parent window by dynamic_cast; without one, GetOptionsPage gives null and OnOK and OnCancel do
 * nothing.
 */
#include "ui/OptionsPage.h"

#include "uikit/ToolkitMessages.h"

namespace {

IOptionsPageHost* HostOf(CWnd* parent) { return dynamic_cast<IOptionsPageHost*>(parent); }

}  // namespace

BOOL COptionsPage::CreatePage(CWnd* pOptionsDlg)
{
    // Set before Create, because OnInitDialog runs inside it and a page may already need its host
    // there.
    m_pParentWnd = pOptionsDlg;
    return Create(m_nIDTemplate, pOptionsDlg);
}

void COptionsPage::SetModified(BOOL bModified)
{
    if (!m_bInitialised)
        return;
    m_bModified = bModified ? TRUE : FALSE;
    if (m_pParentWnd && m_pParentWnd->GetSafeHwnd())
        ::PostMessage(m_pParentWnd->GetSafeHwnd(), MsgOptionsPageModified, 0, 0);
}

COptionsPage* COptionsPage::GetOptionsPage(int index)
{
    IOptionsPageHost* host = HostOf(m_pParentWnd);
    return host ? host->GetPage(index) : nullptr;
}

BOOL COptionsPage::OnInitDialog()
{
    BOOL result = CDialog::OnInitDialog();
    ::PostMessage(m_hWnd, MsgDeferredInit, 0, 0);
    return result;
}

LRESULT COptionsPage::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == MsgDeferredInit)
    {
        m_bInitialised = TRUE;
        return 0;
    }
    return CDialog::WindowProc(message, wParam, lParam);
}

void COptionsPage::OnOK()
{
    if (IOptionsPageHost* host = HostOf(m_pParentWnd))
        host->PageOK();
}

void COptionsPage::OnCancel()
{
    if (IOptionsPageHost* host = HostOf(m_pParentWnd))
        host->PageCancel();
}

DWORD COptionsPage::TextToNumber(const char* pszText)
{
    if (!pszText)
        return 0;
    while (*pszText == ' ' || *pszText == '\t')
        ++pszText;
    unsigned long long value = 0;
    for (; *pszText >= '0' && *pszText <= '9'; ++pszText) {
        value = value * 10 + static_cast<unsigned>(*pszText - '0');
        // Tested after each digit, so the 64-bit value cannot wrap: "4294967296" gives 4294967295.
        // "12ab" gives 12, and "-5" gives 0 because the minus sign ends the loop at once.
        if (value > 0xFFFFFFFFull)
            return 0xFFFFFFFF;
    }
    return static_cast<DWORD>(value);
}

CString COptionsPage::NumberToText(DWORD dwValue)
{
    CString text;
    text.Format("%lu", static_cast<unsigned long>(dwValue));
    return text;
}
