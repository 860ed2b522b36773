// CFTPBrowserPP: the FTP Browser page of the main sheet. It hosts the browser window, keeps it the size
// of the page and offers it every command first. User-interface thread only.
#pragma once

#include "ui/MainPage.h"

class CFTPBrowserDlg;

class CFTPBrowserPP : public CMainPage
{
public:
    CFTPBrowserPP();
    ~CFTPBrowserPP() override;

    UINT GetMenuID() override;
    CFTPBrowserDlg* GetBrowser() const { return m_pBrowser; }

    BOOL OnCmdMsg(UINT nID, int nCode, CCmdUI* pCmdUI) override;
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

protected:
    BOOL OnInitDialog() override;
    void OnSize(UINT nType, int cx, int cy) override;
    void OnDestroy() override;

private:
    CFTPBrowserDlg* m_pBrowser;
};
