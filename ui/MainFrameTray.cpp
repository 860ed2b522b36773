// The main frame's tray icon, Basket and auto turn-off.
#include <winsock2.h>
#include <windows.h>

#include "classlib/CmdUI.h"
#include "classlib/WinApp.h"
#include "core/Settings.h"
#include "core/WindowUtils.h"
#include "engine/IDownloader.h"
#include "resources/resource.h"
#include "ui/AutoTurnOffDlg.h"
#include "ui/BasketDlg.h"
#include "ui/MainFrame.h"
#include "ui/TrayIcon.h"

namespace {

// Both icon lists end with -1. SetIcons receives no count, so the end mark must stay last.
const int kStillIcon[] = {IDI_TRAY_IDLE, -1};
const int kAnimatedIcons[] = {IDI_TRAY_IDLE,  IDI_TRAY_ANIM1, IDI_TRAY_ANIM2, IDI_TRAY_ANIM3,
                              IDI_TRAY_ANIM4, IDI_TRAY_ANIM5, IDI_TRAY_ANIM6, IDI_TRAY_ANIM7,
                              IDI_TRAY_ANIM8, IDI_TRAY_ANIM9, IDI_TRAY_ANIM10, -1};
// Counts sub-menus from zero and skips plain items, so it is not a menu position.
const int kCategorySubMenu = 2;

}  // namespace

void FillCategoryFolderMenu(HMENU hMenu, HWND)
{
    HMENU hFolders = nullptr;
    int popups = 0;
    // Only items that open a sub-menu raise the count. In a menu of sub-menu, separator, sub-menu,
    // sub-menu, the match is the item at position 3.
    for (int i = 0, n = ::GetMenuItemCount(hMenu); i < n && !hFolders; i++)
        if (HMENU hSub = ::GetSubMenu(hMenu, i))
            if (popups++ == kCategorySubMenu)
                hFolders = hSub;
    if (!hFolders)
        return;
    ::DeleteMenu(hFolders, 0, MF_BYPOSITION);
    // The placeholder at position 0 has just been deleted, so the function needs a freshly loaded
    // menu: a second call on the same one would delete the first category instead.
    int count = GetCategoryCount();
    // Stops at the end of the id range even if more categories exist, since OnCommandId recognises
    // folder commands only inside that range.
    for (int i = 0; i < count && ID_CATEGORY_FOLDER_FIRST + i <= ID_CATEGORY_FOLDER_LAST; i++)
        ::AppendMenuA(hFolders, MF_STRING, ID_CATEGORY_FOLDER_FIRST + i, GetCategory(i).m_csName);
}

void CMainFrame::CreateTrayIcon()
{
    m_pTray = new CTrayIcon(m_hWnd);
    // Menu and icons are set before Show, so the icon is complete when it first appears.
    m_pTray->SetMenu(TraySubMenu, &FillCategoryFolderMenu);
    m_pTray->SetIcons(kStillIcon);
    m_pTray->Show(TRUE);
}

void CMainFrame::UpdateTrayIcon(const CString& tip)
{
    if (!m_pTray || !m_pDownloader)
        return;
    // Evaluated at each status update, so the animation starts or stops within about one timer
    // period of the first connection opening or the last one closing.
    bool animate = m_pDownloader->GetConnectionCount() != 0 && GetAnimateTray();
    m_pTray->SetIcons(animate ? kAnimatedIcons : kStillIcon);
    m_pTray->SetTip(tip);
}

void CMainFrame::DestroyTrayIcon()
{
    delete m_pTray;
    // The null pointer tells WindowProc and UpdateTrayIcon to leave the icon alone from now on.
    m_pTray = nullptr;
}

void CMainFrame::ToggleBasket()
{
    if (m_pBasket) {
        HideBasket();
    } else {
        // Made while the application has no main window, so the Basket gets no owner and stays on its own
        // on the taskbar's level.
        DetachMainWnd();
        CBasketDlg* pBasket = new CBasketDlg;
        if (pBasket->CreateBasket()) {
            pBasket->ModifyStyleEx(0, WS_EX_TOOLWINDOW);
            pBasket->ShowWindow(SW_SHOWNOACTIVATE);
            // Stored only after the window exists, so command routing never meets a Basket that
            // failed to open.
            m_pBasket = pBasket;
        } else {
            delete pBasket;
        }
        // Reached on success and failure alike; otherwise the application would be left without
        // its main window.
        ReattachMainWnd();
        ::SetActiveWindow(m_hWnd);
    }
    // Records the outcome rather than the wish: if creation failed, the setting becomes off.
    // HideBasket itself does not write the setting, which lets OnClose hide the Basket and still
    // have it return at the next start.
    SetShowBasket(m_pBasket != nullptr);
}

void CMainFrame::HideBasket()
{
    if (!m_pBasket)
        return;
    CBasketDlg* pBasket = m_pBasket;
    // Cleared before the window is destroyed, so commands handled during the destruction no longer
    // reach the Basket and a nested call returns at once.
    m_pBasket = nullptr;
    pBasket->DestroyWindow();
    delete pBasket;
}

void CMainFrame::RunAutoTurnOff(DWORD dwFlags)
{
    if (!dwFlags)
        return;
    CAutoTurnOffDlg dlg(dwFlags);
    dlg.DoModal();
}

BOOL CMainFrame::OnCmdMsg(UINT nID, int nCode, CCmdUI* pCmdUI)
{
    // A command the Basket handles ends here and never reaches the frame. Update requests take the
    // same route, so the Basket also decides the state of its own commands.
    if (m_pBasket && m_pBasket->m_hWnd && m_pBasket->OnCmdMsg(nID, nCode, pCmdUI))
        return TRUE;
    return COVFrameWnd::OnCmdMsg(nID, nCode, pCmdUI);
}

BOOL CMainFrame::OnUpdateCommand(CCmdUI* pCmdUI)
{
    if (pCmdUI->m_nID == ID_SHOW_BASKET) {
        pCmdUI->SetCheck(m_pBasket ? 1 : 0);
        return TRUE;
    }
    return COVFrameWnd::OnUpdateCommand(pCmdUI);
}
