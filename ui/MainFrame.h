// CMainFrame: the program's main window. Its creation starts the back end: every engine is started and
// registered with the service registry in a fixed order, and the frame waits (serving its messages) until
// the downloader has its download list. Closing it runs the ordered shutdown of the services first; the
// window goes only when the registry reports that the last service has stopped. A 700 ms timer keeps the
// status bar current. User-interface thread only.
#pragma once

#include "classlib/ControlBars.h"
#include "classlib/Gdi.h"
#include "ui/OVFrameWnd.h"

struct IDownloader;
struct IDialUpEngine;
struct IServiceRegistry;
class CMainView;
class CBasketDlg;
class CTrayIcon;

// The menu callback of the tray icon and the Basket: the placeholder of the menu's third sub-menu ("Browse
// Download Folder") gives way to one item per download category (command 34000 + index, the category name).
void FillCategoryFolderMenu(HMENU hMenu, HWND hOwner);

class CMainFrame : public COVFrameWnd
{
public:
    CMainFrame();
    ~CMainFrame() override;

    // The view attaches itself at its initial update and detaches when it goes.
    void SetMainView(CMainView* pView) { m_pMainView = pView; }
    CMainView* GetMainView() const { return m_pMainView; }

    // Screen rectangle of the tool-bar button of that command; empty when the bar has no such button.
    RECT GetToolBarButtonRect(UINT nCmdID) const;

    void OnUpdateFrameTitle(BOOL bAddToTitle) override;
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
    // Every command is offered to the Basket first.
    BOOL OnCmdMsg(UINT nID, int nCode, CCmdUI* pCmdUI) override;

    // The Basket while it is shown, else null; the tray icon, null after the final close.
    CBasketDlg* GetBasket() const { return m_pBasket; }
    CTrayIcon* GetTrayIcon() const { return m_pTray; }
    // The tray menu's sub-menu of menu 138.
    enum { TraySubMenu = 1 };

    enum { TimerStatus = 1, StatusTimerPeriod = 700 };
    // Longest wait for the downloader's first list at start-up.
    enum { ListWaitLimitMs = 60000 };

protected:
    int OnCreate(LPCREATESTRUCTA lpCreateStruct) override;
    void OnClose() override;
    void OnSize(UINT nType, int cx, int cy) override;
    void OnTimer(UINT_PTR nIDEvent) override;
    void OnGetMinMaxInfo(MINMAXINFO* lpMMI) override;
    BOOL OnCommandId(UINT nID) override;
    BOOL OnUpdateCommand(CCmdUI* pCmdUI) override;

private:
    BOOL CreateBars();
    // Starts and registers the engines in their order (MainFrameEngines.cpp).
    void StartEngines();
    void WaitForDownloadList();
    void UpdateStatusBar();
    // The scheduler engine is registered and has tasks.
    bool SchedulerHasTasks() const;
    // Tray icon and Basket (MainFrameTray.cpp).
    void CreateTrayIcon();
    // The animation while connections are open, and the tip (the status bar's counts).
    void UpdateTrayIcon(const CString& tip);
    void DestroyTrayIcon();
    void ToggleBasket();
    void HideBasket();
    void RunAutoTurnOff(DWORD dwFlags);

    CStatusBar m_wndStatusBar;
    CToolBar m_wndToolBar;
    CImageList m_imlNormal, m_imlDisabled, m_imlHot;
    CMainView* m_pMainView;
    int m_nBlink;
    IDownloader* m_pDownloader;
    IDialUpEngine* m_pDialer;
    IServiceRegistry* m_pRegistry;
    CTrayIcon* m_pTray;
    CBasketDlg* m_pBasket;
};
