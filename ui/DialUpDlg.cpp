/*
 * Asks for the dial-up login in a modal dialog: the prompt object passes in the known user name
 * and copies both fields back only after OK. While the dialog is open its window handle is kept in
 * one atomic variable, through which another thread can cancel it with a posted message.
 */
#include "ui/DialUpDlg.h"

#include <atomic>

#include "core/Settings.h"
#include "engine/DialUpLoginPrompt.h"
#include "resources/resource.h"

namespace {

std::atomic<HWND> g_hOpenDialUpDlg{nullptr};

// SecureZeroMemory is used because a compiler may drop a plain memset on memory that is not read
// again.
void Wipe(CString& cs)
{
    if (cs.GetLength() > 0)
        ::SecureZeroMemory(cs.GetBuffer(cs.GetLength()), cs.GetLength());
    cs.Empty();
}

class CDialUpDlgPrompt : public IDialUpLoginPrompt
{
public:
    BOOL PromptDialUpLogin(CString& csUser, CString& csPassword) override
    {
        CDialUpDlg dlg;
        dlg.m_csUserName = csUser;
        if (dlg.DoModal() != IDOK)
            return FALSE;
        csUser = dlg.m_csUserName;
        csPassword = dlg.m_csPassword;
        return TRUE;
    }
};

}  // namespace

CDialUpDlg::CDialUpDlg() : CCountedDialog(IDD_DIALUP_LOGIN)
{
    m_pParentWnd = &m_noOwner;
}

CDialUpDlg::~CDialUpDlg() { Wipe(m_csPassword); }

void CDialUpDlg::DoDataExchange(CDataExchange* pDX)
{
    DDX_Text(pDX, IDC_DIALUP_USER, m_csUserName);
    DDX_Text(pDX, IDC_DIALUP_PASSWORD, m_csPassword);
    DDX_Check(pDX, IDC_DIALUP_REMEMBER, m_nRemember);
}

BOOL CDialUpDlg::OnInitDialog()
{
    CCountedDialog::OnInitDialog();
    g_hOpenDialUpDlg.store(m_hWnd);
    ::SetForegroundWindow(m_hWnd);
    return TRUE;
}

void CDialUpDlg::OnOK()
{
    if (!UpdateData(TRUE))
        return;
    if (m_nRemember) {
        CDialUpUserPass login;
        login.m_bUsername = TRUE;
        login.m_bPassword = TRUE;
        login.m_csUsername = m_csUserName;
        login.m_csPassword = m_csPassword;
        SetDialUpUserPass(login);
        Wipe(login.m_csPassword);
    }
    EndDialog(IDOK);
}

void CDialUpDlg::OnDestroy()
{
    HWND hWnd = m_hWnd;
    // Clears the handle only if it is still this dialog's own; one stored by a later dialog stays
    // in place.
    g_hOpenDialUpDlg.compare_exchange_strong(hWnd, nullptr);
    CCountedDialog::OnDestroy();
}

IDialUpLoginPrompt* GetDialUpDlgPrompt()
{
    static CDialUpDlgPrompt prompt;
    return &prompt;
}

void CancelOpenDialUpDlg()
{
    HWND hWnd = g_hOpenDialUpDlg.load();
    // Posted, not sent, so the caller does not wait for the dialog's thread.
    if (hWnd && ::IsWindow(hWnd))
        ::PostMessageA(hWnd, WM_COMMAND, IDCANCEL, 0);
}
