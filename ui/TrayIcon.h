// CTrayIcon: an owning window's icon and tool tip in the taskbar notification area, animated by a worker
// thread that steps through the icon list every 150 ms.
//
// Threads: the owner's user-interface thread creates and deletes the object and calls every method; the
// worker runs the steps. Two locks, always taken in this order: the thread lock (the worker's pointer to the
// object, cleared to stop it) and the icon lock (everything the steps read). The destructor stops the worker
// under the thread lock, so a step in progress ends first; it waits at most 5 seconds for the worker, and the
// thread lock lives on with the worker should that wait ever run out.
//
// Every notification-area call goes through ShellNotifyIcon (ui/ShellNotifyIcon.h).
#pragma once

#include <windows.h>
#include <shellapi.h>

#include <memory>
#include <vector>

#include "classlib/String.h"
#include "classlib/Sync.h"
#include "uikit/ContextMenu.h"

class CTrayIcon
{
public:
    // The record's icon id and the message the shell sends the owner for mouse actions on the icon.
    static const UINT kIconId = 1104;
    static const UINT kCallbackMessage = WM_USER + 1;
    // The record's size: the form every shell version takes.
    static const DWORD kRecordSize = 488;
    // Characters of the tool tip that fit the record.
    static const int kMaxTipLength = 127;
    static const DWORD kStepMs = 150;
    static const DWORD kStopWaitMs = 5000;

    // Starts the worker. The icon shows nothing until icons are set and Show(TRUE) is called.
    explicit CTrayIcon(HWND hOwner);
    // Stops the worker, removes the icon from the notification area and frees the icons.
    ~CTrayIcon();

    // Icon resource ids of the program, ended by -1 (a single id: a still icon; several: an animation,
    // one per step). An unchanged list changes nothing; a new one starts again at its first icon.
    void SetIcons(const int* pIconIds);
    // The tool tip; a changed one reaches the notification area at the next step.
    void SetTip(const char* pszTip);
    // The sub-menu of menu 138 shown on a right click (-1: none) and the callback that may change it first.
    void SetMenu(int nSubMenu, PrepareContextMenuFn pfnPrepare);
    // Puts the icon into the notification area (at once, when icons are set) or removes it.
    void Show(BOOL bShow);
    // The owner passes each of its window messages: the icon's mouse messages restore the owner or show
    // the menu, and a minimised owner is hidden when minimise-to-tray is on.
    void HandleMessage(UINT message, WPARAM wParam, LPARAM lParam);

    // Hide the minimised owner and restore it on a double click (TRUE at construction).
    void SetMinimizeToTray(BOOL bOn);
    // Each new icon is also posted to the owner as its small window icon (FALSE at construction).
    void SetWindowIconToo(BOOL bOn);

private:
    struct WorkerState;
    static DWORD WINAPI WorkerProc(LPVOID pParam);

    // Under the icon lock: moves to the next icon and brings the notification area up to date.
    void Step();
    void Remove();
    void FillRecord(NOTIFYICONDATAA* pRecord) const;

    CTrayIcon(const CTrayIcon&) = delete;
    CTrayIcon& operator=(const CTrayIcon&) = delete;

    std::shared_ptr<WorkerState> m_pWorker;
    CCriticalSection m_iconLock;
    HWND m_hOwner;
    std::vector<HICON> m_icons;
    std::vector<int> m_iconIds;
    int m_iCurrent;
    CString m_strTip;
    BOOL m_bTipChanged;
    int m_nSubMenu;
    PrepareContextMenuFn m_pfnPrepareMenu;
    BOOL m_bShown;
    BOOL m_bAdded;
    BOOL m_bMinimizeToTray;
    BOOL m_bSetWindowIcon;
    HANDLE m_hThread;
};
