/*
 * Keeps an icon in the notification area, cycling through a list of pictures on a worker thread,
 * and handles the owner window's messages that concern it. The setters only record state under
 * m_iconLock; Step, run by the worker and by Show, passes it on to the shell. The worker reaches
 * the object only through the shared WorkerState, whose pTray the destructor clears to end it. The
 * worker takes threadLock before m_iconLock, so code holding m_iconLock must not ask for
 * threadLock.
 */
#include "ui/TrayIcon.h"

#include <cstring>

#include "classlib/WinApp.h"
#include "resources/resource.h"
#include "ui/ShellNotifyIcon.h"

static_assert(sizeof(NOTIFYICONDATAA) >= CTrayIcon::kRecordSize, "the record holds the 488-byte form");

struct CTrayIcon::WorkerState {
    CCriticalSection threadLock;
    CTrayIcon* pTray = nullptr;
};

CTrayIcon::CTrayIcon(HWND hOwner)
    : m_pWorker(std::make_shared<WorkerState>()), m_hOwner(hOwner), m_iCurrent(-1), m_bTipChanged(FALSE),
      m_nSubMenu(-1), m_pfnPrepareMenu(nullptr), m_bShown(FALSE), m_bAdded(FALSE), m_bMinimizeToTray(TRUE),
      m_bSetWindowIcon(FALSE), m_hThread(nullptr)
{
    // Set before the thread starts, because a worker that finds null here ends at once.
    m_pWorker->pTray = this;
    // The thread gets its own shared reference on the heap. WorkerProc frees it, or the lines
    // below do when no thread could be created.
    auto* pState = new std::shared_ptr<WorkerState>(m_pWorker);
    m_hThread = ::CreateThread(nullptr, 0, WorkerProc, pState, 0, nullptr);
    if (m_hThread == nullptr)
        delete pState;
}

CTrayIcon::~CTrayIcon()
{
    {
        // Waits for a Step in progress, and afterwards the worker can no longer reach this object.
        // Even if the wait below runs out, the worker's own reference keeps the state alive.
        CSingleLock lock(&m_pWorker->threadLock, TRUE);
        m_pWorker->pTray = nullptr;
    }
    if (m_hThread != nullptr) {
        ::WaitForSingleObject(m_hThread, kStopWaitMs);
        ::CloseHandle(m_hThread);
    }
    CSingleLock lock(&m_iconLock, TRUE);
    Remove();
    // The icons are shared ones of the module: the system frees them with it.
    m_icons.clear();
    m_iconIds.clear();
}

DWORD WINAPI CTrayIcon::WorkerProc(LPVOID pParam)
{
    std::unique_ptr<std::shared_ptr<WorkerState>> pHeld(static_cast<std::shared_ptr<WorkerState>*>(pParam));
    WorkerState& state = **pHeld;
    for (;;) {
        {
            // Held during Step so the object cannot be destroyed meanwhile, and released before
            // the sleep so the destructor can get in.
            CSingleLock lock(&state.threadLock, TRUE);
            if (state.pTray == nullptr)
                break;
            state.pTray->Step();
        }
        ::Sleep(kStepMs);
    }
    return 0;
}

void CTrayIcon::SetIcons(const int* pIconIds)
{
    std::vector<int> ids;
    // The list ends with -1; a null pointer counts as an empty list.
    for (const int* p = pIconIds; p != nullptr && *p != -1; ++p)
        ids.push_back(*p);
    CSingleLock lock(&m_iconLock, TRUE);
    // The same list again returns early, so the cycle does not jump back to its first picture.
    if (ids == m_iconIds)
        return;
    m_iconIds = ids;
    m_icons.clear();
    // Shared icons stay valid for as long as the module is loaded, so a small window icon posted to the
    // owner never refers to one already freed.
    int cx = ::GetSystemMetrics(SM_CXSMICON), cy = ::GetSystemMetrics(SM_CYSMICON);
    for (int id : ids) {
        HANDLE hIcon = ::LoadImageA(AfxGetInstanceHandle(), MAKEINTRESOURCEA(id), IMAGE_ICON, cx, cy, LR_SHARED);
        if (hIcon != nullptr)
            m_icons.push_back(static_cast<HICON>(hIcon));
    }
    // The old index may lie beyond the new list. With -1 the next step shows the first picture,
    // even when the list has only one.
    m_iCurrent = -1;
}

void CTrayIcon::SetTip(const char* pszTip)
{
    CSingleLock lock(&m_iconLock, TRUE);
    CString tip(pszTip);
    if (tip == m_strTip)
        return;
    m_strTip = tip;
    // With a single picture this flag is what makes Step send anything at all.
    m_bTipChanged = TRUE;
}

void CTrayIcon::SetMenu(int nSubMenu, PrepareContextMenuFn pfnPrepare)
{
    CSingleLock lock(&m_iconLock, TRUE);
    m_nSubMenu = nSubMenu;
    m_pfnPrepareMenu = pfnPrepare;
}

void CTrayIcon::SetMinimizeToTray(BOOL bOn)
{
    CSingleLock lock(&m_iconLock, TRUE);
    m_bMinimizeToTray = bOn;
}

void CTrayIcon::SetWindowIconToo(BOOL bOn)
{
    CSingleLock lock(&m_iconLock, TRUE);
    m_bSetWindowIcon = bOn;
}

void CTrayIcon::Show(BOOL bShow)
{
    CSingleLock lock(&m_iconLock, TRUE);
    // Compares truth values, so any nonzero bShow counts as TRUE.
    if (!bShow == !m_bShown)
        return;
    m_bShown = bShow ? TRUE : FALSE;
    if (m_bShown) {
        // The steps run while hidden too: start the list again so that this step adds the icon.
        m_iCurrent = -1;
        // Step takes m_iconLock again; a critical section lets the thread that owns it do so.
        Step();
    } else {
        Remove();
    }
}

void CTrayIcon::FillRecord(NOTIFYICONDATAA* pRecord) const
{
    std::memset(pRecord, 0, sizeof(*pRecord));
    pRecord->cbSize = kRecordSize;
    pRecord->hWnd = m_hOwner;
    pRecord->uID = kIconId;
    pRecord->uFlags = NIF_MESSAGE | NIF_ICON | NIF_TIP;
    pRecord->uCallbackMessage = kCallbackMessage;
    pRecord->hIcon = m_iCurrent >= 0 ? m_icons[m_iCurrent] : nullptr;
    // A longer tip (a download's whole URL) is cut to what the record holds.
    int len = m_strTip.GetLength() < kMaxTipLength ? m_strTip.GetLength() : kMaxTipLength;
    std::memcpy(pRecord->szTip, m_strTip.GetString(), static_cast<size_t>(len));
    pRecord->szTip[len] = '\0';
}

void CTrayIcon::Step()
{
    CSingleLock lock(&m_iconLock, TRUE);
    int count = static_cast<int>(m_icons.size());
    if (count == 0)
        return;
    // Three pictures run -1, 0, 1, 2, 0. With one picture next stays 0, and the step ends below
    // unless the tip has changed.
    int next = (m_iCurrent < 0 || m_iCurrent >= count - 1) ? 0 : m_iCurrent + 1;
    if (next == m_iCurrent && !m_bTipChanged)
        return;
    m_iCurrent = next;
    if (m_bShown) {
        NOTIFYICONDATAA record;
        FillRecord(&record);
        if (m_bAdded) {
            ShellNotifyIcon(NIM_MODIFY, &record);
        } else {
            ShellNotifyIcon(NIM_ADD, &record);
            m_bAdded = TRUE;
        }
    }
    // Posted, not sent: the owner's thread may itself be waiting for m_iconLock, and a sent
    // message would then block both threads.
    if (m_bSetWindowIcon)
        ::PostMessageA(m_hOwner, WM_SETICON, ICON_SMALL, reinterpret_cast<LPARAM>(m_icons[m_iCurrent]));
    m_bTipChanged = FALSE;
}

void CTrayIcon::Remove()
{
    if (m_bAdded) {
        NOTIFYICONDATAA record;
        std::memset(&record, 0, sizeof(record));
        // Window and id are enough for the shell to find the icon to delete.
        record.cbSize = kRecordSize;
        record.hWnd = m_hOwner;
        record.uID = kIconId;
        ShellNotifyIcon(NIM_DELETE, &record);
    }
    m_bAdded = FALSE;
    m_iCurrent = -1;
}

void CTrayIcon::HandleMessage(UINT message, WPARAM wParam, LPARAM lParam)
{
    BOOL bAdded, bMinimizeToTray;
    int nSubMenu;
    PrepareContextMenuFn pfnPrepare;
    {
        // The settings are copied so that the lock is free during the window calls below, which
        // send messages to the owner.
        CSingleLock lock(&m_iconLock, TRUE);
        bAdded = m_bAdded;
        bMinimizeToTray = m_bMinimizeToTray;
        nSubMenu = m_nSubMenu;
        pfnPrepare = m_pfnPrepareMenu;
    }
    if (message == kCallbackMessage && bAdded) {
        if (lParam == WM_LBUTTONDBLCLK) {
            // Matches the state left by the hiding at the end of this method: minimized and
            // invisible. Making the window topmost and then not topmost brings it to the front
            // without keeping it there.
            if (bMinimizeToTray && ::IsIconic(m_hOwner) && !::IsWindowVisible(m_hOwner)) {
                ::ShowWindow(m_hOwner, SW_SHOW);
                ::SendMessageA(m_hOwner, WM_SYSCOMMAND, SC_RESTORE, 0);
                ::SetForegroundWindow(m_hOwner);
                ::SetWindowPos(m_hOwner, HWND_TOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
                ::SetWindowPos(m_hOwner, HWND_NOTOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
            }
        } else if (lParam == WM_RBUTTONUP && nSubMenu >= 0) {
            // The menu is modal: no lock is held while it shows.
            TrackContextMenu(nSubMenu, m_hOwner, IDM_CONTEXT_MENUS, pfnPrepare);
            ::PostMessageA(m_hOwner, WM_NULL, 0, 0);
        }
    } else if (message == WM_WINDOWPOSCHANGED) {
        // Hiding the minimized window takes its button off the taskbar; a double click on the icon
        // brings it back.
        if (bMinimizeToTray && ::IsIconic(m_hOwner))
            ::ShowWindow(m_hOwner, SW_HIDE);
    }
}
