// CFTPBrowserPP: the FTP Browser page of the main sheet, whose face is the browser window.
// User-interface thread only.
#pragma once

#include "ui/HostingPage.h"

class CFTPBrowserDlg;

class CFTPBrowserPP : public CHostingPage
{
public:
    CFTPBrowserPP();
    CFTPBrowserDlg* GetBrowser() const;

protected:
    CDialog* NewChild() override;
    BOOL CreateChild(CDialog* pChild) override;
};
