#include <winsock2.h>
#include <windows.h>

#include "ftpbrowser/FTPBrowserPP.h"

#include "ftpbrowser/FTPBrowserDlg.h"
#include "resources/resource.h"

CFTPBrowserPP::CFTPBrowserPP() : CMainPage(IDD_PAGE_FTP), m_pBrowser(nullptr) {}

CFTPBrowserPP::~CFTPBrowserPP() { delete m_pBrowser; }

UINT CFTPBrowserPP::GetMenuID() { return IDM_PAGE_FTP; }

BOOL CFTPBrowserPP::OnInitDialog()
{
    CMainPage::OnInitDialog();
    m_pBrowser = new CFTPBrowserDlg;
    if (m_pBrowser->Create(this)) {
        RECT rc;
        GetClientRect(&rc);
        m_pBrowser->MoveWindow(0, 0, rc.right, rc.bottom);
        m_pBrowser->ShowWindow(SW_SHOW);
    }
    return TRUE;
}

void CFTPBrowserPP::OnSize(UINT nType, int cx, int cy)
{
    CMainPage::OnSize(nType, cx, cy);
    if (m_pBrowser && m_pBrowser->m_hWnd)
        m_pBrowser->MoveWindow(0, 0, cx, cy);
}

void CFTPBrowserPP::OnDestroy()
{
    if (m_pBrowser) {
        if (m_pBrowser->m_hWnd)
            m_pBrowser->DestroyWindow();
        delete m_pBrowser;
        m_pBrowser = nullptr;
    }
    CMainPage::OnDestroy();
}

BOOL CFTPBrowserPP::OnCmdMsg(UINT nID, int nCode, CCmdUI* pCmdUI)
{
    if (m_pBrowser && m_pBrowser->m_hWnd && m_pBrowser->OnCmdMsg(nID, nCode, pCmdUI))
        return TRUE;
    return CMainPage::OnCmdMsg(nID, nCode, pCmdUI);
}

LRESULT CFTPBrowserPP::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    // The focus goes on to the browser window.
    if (message == WM_SETFOCUS && m_pBrowser && m_pBrowser->m_hWnd) {
        ::SetFocus(::GetNextDlgTabItem(m_pBrowser->m_hWnd, nullptr, FALSE));
        return 0;
    }
    return CMainPage::WindowProc(message, wParam, lParam);
}
