/*
 * Keeps one child dialog stretched over the page, from OnInitDialog until OnDestroy or the
 * destructor. The other methods use the child only while it has a window, since creating it can
 * fail.
 */
#include <winsock2.h>
#include <windows.h>

#include "ui/HostingPage.h"

CHostingPage::CHostingPage(UINT nIDTemplate, UINT nIDMenu) : CMainPage(nIDTemplate), m_nIDMenu(nIDMenu), m_pChild(nullptr)
{
}

CHostingPage::~CHostingPage() { DestroyChild(); }

BOOL CHostingPage::OnInitDialog()
{
    CMainPage::OnInitDialog();
    m_pChild = NewChild();
    if (m_pChild && CreateChild(m_pChild)) {
        RECT rc;
        GetClientRect(&rc);
        m_pChild->MoveWindow(0, 0, rc.right, rc.bottom);
        m_pChild->ShowWindow(SW_SHOW);
    }
    return TRUE;
}

void CHostingPage::OnSize(UINT nType, int cx, int cy)
{
    CMainPage::OnSize(nType, cx, cy);
    // A size message can arrive before OnInitDialog has made the child.
    if (m_pChild && m_pChild->m_hWnd)
        m_pChild->MoveWindow(0, 0, cx, cy);
}

void CHostingPage::DestroyChild()
{
    if (!m_pChild)
        return;
    // The window goes before the object that handles its messages.
    if (m_pChild->m_hWnd)
        m_pChild->DestroyWindow();
    delete m_pChild;
    m_pChild = nullptr;
}

void CHostingPage::OnDestroy()
{
    // Clears the pointer, so the destructor's later call does nothing.
    DestroyChild();
    CMainPage::OnDestroy();
}

BOOL CHostingPage::OnCmdMsg(UINT nID, int nCode, CCmdUI* pCmdUI)
{
    if (m_pChild && m_pChild->m_hWnd && m_pChild->OnCmdMsg(nID, nCode, pCmdUI))
        return TRUE;
    return CMainPage::OnCmdMsg(nID, nCode, pCmdUI);
}

LRESULT CHostingPage::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_SETFOCUS && m_pChild && m_pChild->m_hWnd) {
        // A null start control asks for the child's first tab stop.
        HWND hFirst = ::GetNextDlgTabItem(m_pChild->m_hWnd, nullptr, FALSE);
        ::SetFocus(hFirst ? hFirst : m_pChild->m_hWnd);
        return 0;
    }
    return CMainPage::WindowProc(message, wParam, lParam);
}
