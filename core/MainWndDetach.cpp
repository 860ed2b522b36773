/*
 * Takes the main window pointer out of the application object and later puts it back. The saved
 * pointer doubles as the detached flag, so a repeated detach changes nothing.
 */
#include "classlib/WinApp.h"
#include "core/WindowUtils.h"

namespace {
CWnd* g_pDetachedMainWnd = nullptr;
}

void DetachMainWnd()
{
    CWinApp* pApp = AfxGetApp();
    if (!pApp || g_pDetachedMainWnd || !pApp->m_pMainWnd)
        return;
    g_pDetachedMainWnd = pApp->m_pMainWnd;
    pApp->m_pMainWnd = nullptr;
}

void ReattachMainWnd()
{
    CWinApp* pApp = AfxGetApp();
    if (!g_pDetachedMainWnd)
        return;
    if (pApp)
        pApp->m_pMainWnd = g_pDetachedMainWnd;
    g_pDetachedMainWnd = nullptr;
}

bool IsMainWndDetached() { return g_pDetachedMainWnd != nullptr; }
