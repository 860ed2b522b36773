// CInternetSearchPP: the Internet search page of the main sheet, whose face is the search window.
// User-interface thread only.
#pragma once

#include "ui/HostingPage.h"

class CInternetSearchDlg;

class CInternetSearchPP : public CHostingPage
{
public:
    CInternetSearchPP();
    CInternetSearchDlg* GetSearchWindow() const;

protected:
    CDialog* NewChild() override;
    BOOL CreateChild(CDialog* pChild) override;
};
