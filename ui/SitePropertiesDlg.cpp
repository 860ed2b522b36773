/*
 * Edits a site entry through copies: the constructor reads the entry into members, data exchange
 * moves them to and from the controls, and only OnOK writes them back, so a cancelled dialog
 * leaves the entry as it was. For a new entry OnOK creates the object, which the dialog owns until
 * TakeNewSite gives it away.
 */
#include "ui/SitePropertiesDlg.h"

#include "classlib/MessageBox.h"
#include "resources/resource.h"

CSitePropertiesDlg::CSitePropertiesDlg(CSiteLogin* pSite) : CCountedDialog(IDD_SITE_PROPERTIES), m_pSite(pSite)
{
    if (m_pSite) {
        m_csSite = m_pSite->m_csSite;
        m_nLogin = m_pSite->m_login.GetUse();
        m_csUserName = m_pSite->m_login.GetUser();
        m_csPassword = m_pSite->m_login.GetPassword();
    }
}

CSitePropertiesDlg::~CSitePropertiesDlg()
{
    if (m_bOwnsSite)
        delete m_pSite;
}

CSiteLogin* CSitePropertiesDlg::TakeNewSite()
{
    if (!m_bOwnsSite)
        return nullptr;
    // With the flag cleared the destructor leaves the entry to the caller, and a second call
    // returns null.
    m_bOwnsSite = false;
    return m_pSite;
}

void CSitePropertiesDlg::DoDataExchange(CDataExchange* pDX)
{
    DDX_Text(pDX, IDC_SITEPROP_SITE, m_csSite);
    DDX_Check(pDX, IDC_SITEPROP_LOGIN, m_nLogin);
    DDX_Text(pDX, IDC_SITEPROP_USER, m_csUserName);
    DDX_Text(pDX, IDC_SITEPROP_PASSWORD, m_csPassword);
}

BOOL CSitePropertiesDlg::OnInitDialog()
{
    CCountedDialog::OnInitDialog();
    EnableLoginFields();
    return TRUE;
}

void CSitePropertiesDlg::EnableLoginFields()
{
    for (int id : {IDC_SITEPROP_USER_LABEL, IDC_SITEPROP_USER, IDC_SITEPROP_PASSWORD_LABEL, IDC_SITEPROP_PASSWORD})
        ::EnableWindow(GetDlgItem(id), m_nLogin ? TRUE : FALSE);
}

BOOL CSitePropertiesDlg::OnCommand(WPARAM wParam, LPARAM lParam)
{
    if (LOWORD(wParam) == IDC_SITEPROP_LOGIN && HIWORD(wParam) == BN_CLICKED) {
        // Brings the new check state into m_nLogin, which EnableLoginFields reads.
        UpdateData(TRUE);
        EnableLoginFields();
        return TRUE;
    }
    return CCountedDialog::OnCommand(wParam, lParam);
}

void CSitePropertiesDlg::OnOK()
{
    if (!UpdateData(TRUE))
        return;
    // Returning without EndDialog keeps the dialog open for another try.
    if (m_csSite.IsEmpty()) {
        AfxMessageBox(IDS_SITEPROP_EMPTY, MB_OK | MB_ICONEXCLAMATION);
        ::SetFocus(GetDlgItem(IDC_SITEPROP_SITE));
        return;
    }
    // Created only after the checks above, so a refused or cancelled dialog allocates no entry.
    if (!m_pSite) {
        m_pSite = new CSiteLogin;
        m_bOwnsSite = true;
    }
    m_pSite->m_csSite = m_csSite;
    m_pSite->m_login.Set(m_nLogin, m_csUserName, m_csPassword);
    EndDialog(IDOK);
}
