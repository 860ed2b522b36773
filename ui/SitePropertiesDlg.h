// CSitePropertiesDlg: edits one entry of the site manager: the site (a server name or a URL) and its login
// ("Requires a login", user name, password). The user name and password fields are enabled only while a
// login is required, but what they hold is stored either way. An empty site is refused with a message.
//
// Use: construct with the entry to edit, or null for a new one; DoModal. After IDOK the entry holds the
// site and login: the given entry, or a new one that TakeNewSite hands to the caller, who adds it to its
// list. User-interface thread.
#pragma once

#include "classlib/String.h"
#include "core/SiteLogin.h"
#include "ui/CountedDialog.h"

class CSitePropertiesDlg : public CCountedDialog
{
public:
    explicit CSitePropertiesDlg(CSiteLogin* pSite = nullptr);
    ~CSitePropertiesDlg() override;

    // After IDOK: the entry edited (the given one or the new one); null while none.
    CSiteLogin* GetSite() const { return m_pSite; }
    // After IDOK without a given entry: the new entry, now owned by the caller; null otherwise.
    CSiteLogin* TakeNewSite();

protected:
    BOOL OnInitDialog() override;
    void OnOK() override;
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
    void DoDataExchange(CDataExchange* pDX) override;

private:
    void EnableLoginFields();

    CSiteLogin* m_pSite;
    bool m_bOwnsSite = false;
    CString m_csSite;
    int m_nLogin = 0;
    CString m_csUserName;
    CString m_csPassword;
};
