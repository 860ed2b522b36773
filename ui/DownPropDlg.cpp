/*
 * Shows a set of downloads, given at construction, in a modeless window with a property sheet and
 * a notification-area icon. Download events do little: under the lock they drop a removed item and
 * raise a dirty flag. The timer's Refresh turns that flag into one update of the sheet and then of
 * the icon, which takes its percent from the details page. OnCancel takes everything down in order
 * and destroys the window, after which PostNcDestroy deletes the object, so it must be created
 * with new.
 */
#include <winsock2.h>
#include <windows.h>

#include "ui/DownPropDlg.h"

#include "classlib/ComIdentity.h"
#include "core/Settings.h"
#include "engine/DownloadStatus.h"
#include "resources/resource.h"
#include "ui/DownPropDetailPP.h"
#include "ui/DownPropPS.h"
#include "ui/DownPropPage.h"
#include "ui/TrayIcon.h"

namespace
{
// The notification-area icons from 0 to 100 per cent, in 18 steps.
const int kTrayIcons[] = {
    IDI_DOWNPROP_TRAY_0,  IDI_DOWNPROP_TRAY_1,  IDI_DOWNPROP_TRAY_2,  IDI_DOWNPROP_TRAY_3,  IDI_DOWNPROP_TRAY_4,
    IDI_DOWNPROP_TRAY_5,  IDI_DOWNPROP_TRAY_6,  IDI_DOWNPROP_TRAY_7,  IDI_DOWNPROP_TRAY_8,  IDI_DOWNPROP_TRAY_9,
    IDI_DOWNPROP_TRAY_10, IDI_DOWNPROP_TRAY_11, IDI_DOWNPROP_TRAY_12, IDI_DOWNPROP_TRAY_13, IDI_DOWNPROP_TRAY_14,
    IDI_DOWNPROP_TRAY_15, IDI_DOWNPROP_TRAY_16, IDI_DOWNPROP_TRAY_17, IDI_DOWNPROP_TRAY_18,
};

// LR_SHARED leaves the icon to the system, which loads it once for each size; it must not be
// passed to DestroyIcon.
HICON LoadIconSized(int id, bool big)
{
    int cx = ::GetSystemMetrics(big ? SM_CXICON : SM_CXSMICON);
    int cy = ::GetSystemMetrics(big ? SM_CYICON : SM_CYSMICON);
    return static_cast<HICON>(
        ::LoadImageA(::GetModuleHandleA(nullptr), MAKEINTRESOURCEA(id), IMAGE_ICON, cx, cy, LR_SHARED));
}
}

void CDownPropDlg::CSink::OnEvent(int event, DWORD_PTR arg1, DWORD_PTR arg2)
{
    // The cast is made for every event, though the argument need not be an object; OnDownloadEvent
    // checks the kind of event before it uses the pointer.
    if (m_pOwner)
        m_pOwner->OnDownloadEvent(event, reinterpret_cast<IUnknown*>(arg1));
}

CDownPropDlg::CDownPropDlg(IDownPropOwner* pOwner, const CDownloadItemArray& downloads)
    : CDialog(IDD_DOWNPROP, nullptr), m_pOwner(pOwner)
{
    m_sink.m_pOwner = this;
    for (int i = 0; i < downloads.GetSize(); ++i)
        AddDownload(downloads.GetAt(i));
    // Kept apart from the list, which shrinks as downloads are removed: the icons and the sheet
    // stay as chosen for the number at the start.
    m_nInitialCount = static_cast<int>(m_downloads.size());
}

CDownPropDlg::CDownPropDlg(IDownPropOwner* pOwner, IUnknown* const* ppDownloads, int count)
    : CDialog(IDD_DOWNPROP, nullptr), m_pOwner(pOwner)
{
    m_sink.m_pOwner = this;
    // A null array gives an empty list, which Create then refuses.
    for (int i = 0; ppDownloads && i < count; ++i)
        AddDownload(ppDownloads[i]);
    m_nInitialCount = static_cast<int>(m_downloads.size());
}

CDownPropDlg::~CDownPropDlg()
{
    // After OnCancel these pointers are null and only the items are left to release. The rest is
    // for an object whose window was never created or did not close that way. Unadvise comes
    // first, so events stop before the items go.
    if (m_pDownloader) {
        m_pDownloader->Unadvise(&m_sink);
        m_pDownloader->Release();
        m_pDownloader = nullptr;
    }
    delete m_pSheet;
    m_pSheet = nullptr;
    delete m_pTray;
    m_pTray = nullptr;
    for (IDownloadItem* pItem : m_downloads)
        pItem->Release();
    m_downloads.clear();
}

// QueryInterface returns a counted reference, and the list keeps it until the download is removed
// or the window is deleted. An object without the interface is dropped silently, so the list can
// be shorter than the input.
void CDownPropDlg::AddDownload(IUnknown* pUnknown)
{
    IDownloadItem* pItem = nullptr;
    if (pUnknown && SUCCEEDED(pUnknown->QueryInterface(IID_IDownloadItem, reinterpret_cast<void**>(&pItem))) && pItem)
        m_downloads.push_back(pItem);
}

BOOL CDownPropDlg::Create()
{
    // No window exists after this return, so PostNcDestroy does not run and the object does not
    // delete itself.
    if (m_downloads.empty())
        return FALSE;
    return CDialog::Create(IDD_DOWNPROP, nullptr);
}

int CDownPropDlg::GetDownloadCount()
{
    CSingleLock lock(&m_lock, TRUE);
    return static_cast<int>(m_downloads.size());
}

BOOL CDownPropDlg::ShowsSameDownloads(const CDownloadItemArray& downloads)
{
    std::vector<IUnknown*> others;
    for (int i = 0; i < downloads.GetSize(); ++i)
        others.push_back(downloads.GetAt(i));
    return ShowsSameDownloads(others.data(), static_cast<int>(others.size()));
}

// The order does not matter: A, B matches B, A. A different count fails at once, so a window that
// has lost a download no longer matches its original selection.
BOOL CDownPropDlg::ShowsSameDownloads(IUnknown* const* ppDownloads, int count)
{
    CSingleLock lock(&m_lock, TRUE);
    if (static_cast<int>(m_downloads.size()) != count)
        return FALSE;
    for (IDownloadItem* pOwn : m_downloads) {
        bool found = false;
        for (int i = 0; i < count && !found; ++i)
            found = ppDownloads[i] == static_cast<IUnknown*>(pOwn);
        if (!found)
            return FALSE;
    }
    return TRUE;
}

void CDownPropDlg::SetPriorityAll(int priority)
{
    // The priorities are set outside the lock, because SetPriority may raise an event that needs
    // it. The extra reference keeps an item alive if it is removed from the list in the meantime.
    std::vector<IDownloadItem*> copy;
    {
        CSingleLock lock(&m_lock, TRUE);
        for (IDownloadItem* pItem : m_downloads) {
            pItem->AddRef();
            copy.push_back(pItem);
        }
    }
    for (IDownloadItem* pItem : copy) {
        pItem->SetPriority(priority);
        pItem->Release();
    }
}

void CDownPropDlg::DoDataExchange(CDataExchange* pDX)
{
    // The frame static only gives the default size; it exchanges no value.
    pDX->PrepareCtrl(IDC_DOWNPROP_FRAME);
}

int CDownPropDlg::SmallIconId()
{
    return m_nInitialCount == 1 ? IDI_DOWNPROP_ONE : IDI_DOWNPROP_SEVERAL;
}

BOOL CDownPropDlg::OnInitDialog()
{
    CDialog::OnInitDialog();
    m_pSheet = new CDownPropPS(this, m_nInitialCount);
    m_pSheet->Create(this, WS_CHILD | WS_VISIBLE);
    RECT client;
    GetClientRect(&client);
    if (m_pSheet->m_hWnd)
        m_pSheet->MoveWindow(client);

    // Events are subscribed to before the first Refresh, so a change that comes during or after it
    // marks the window dirty and is shown by a later tick.
    if (QueryDownloader(&m_pDownloader, FALSE) && m_pDownloader)
        m_pDownloader->Advise(&m_sink);

    // The notification-area icon exists (not shown) before the first refresh gives it its state.
    m_pTray = new CTrayIcon(m_hWnd);
    m_pTray->SetMenu(IDM_DOWNPROP_TRAY_POPUP, nullptr);
    m_pTray->SetMinimizeToTray(GetDnlPropMinToTray());
    // Icon lists end with -1.
    static const int kFirst[] = {IDI_DOWNPROP_TRAY_0, -1};
    m_pTray->SetIcons(kFirst);

    Refresh();
    SetTimer(TimerRefresh, RefreshMs);

    RECT rc = GetDownPropWndRect();
    // Without a usable stored size the frame static gives one and the stored corner stays: a
    // stored 0, 0, 0, 0 and a frame of 400 by 300 give 0, 0, 400, 300. Only differences of the
    // frame's screen coordinates are used.
    if (rc.right - rc.left <= 0 || rc.bottom - rc.top <= 0) {
        RECT frame = {};
        ::GetWindowRect(GetDlgItem(IDC_DOWNPROP_FRAME), &frame);
        rc.right = rc.left + (frame.right - frame.left);
        rc.bottom = rc.top + (frame.bottom - frame.top);
    }
    MoveWindow(rc);

    bool one = m_nInitialCount == 1;
    m_hSmallIcon = LoadIconSized(SmallIconId(), false);
    m_hBigIcon = LoadIconSized(one ? IDI_DOWNPROP_ONE_BIG : IDI_DOWNPROP_SEVERAL_BIG, true);
    SetIcon(m_hSmallIcon, FALSE);
    SetIcon(m_hBigIcon, TRUE);

    ModifyStyleEx(WS_EX_CONTROLPARENT, WS_EX_APPWINDOW);
    ShowWindow(SW_SHOW);

    return TRUE;
}

void CDownPropDlg::OnDownloadEvent(int event, IUnknown* pObject)
{
    // Item events carry the bit of the first of them.
    if (!(event & EventItemAdded) || !pObject)
        return;
    CSingleLock lock(&m_lock, TRUE);
    for (size_t i = 0; i < m_downloads.size(); ++i) {
        if (!IsSameObject(m_downloads[i], pObject))
            continue;
        // The list gives up its reference here. Both paths after the erase return at once, so the
        // shifted indexes are never used.
        if (event == EventItemRemoved) {
            m_downloads[i]->Release();
            m_downloads.erase(m_downloads.begin() + static_cast<long>(i));
            if (m_downloads.empty()) {
                // The timer finds nothing to show from now on; the window closes on its own thread.
                PostMessage(WM_CLOSE);
                return;
            }
        }
        // Removing one of several downloads also comes here, since the sums and shared values
        // change with it.
        m_bDirty = TRUE;
        return;
    }
}

void CDownPropDlg::Refresh()
{
    // Tested before the dirty flag, so that a requested close happens at the next tick even when
    // no download has changed.
    if (m_bCloseRequested) {
        PostMessage(WM_CLOSE);
        return;
    }
    // The list is copied under the lock and shown without it, so events are not held up while the
    // pages read the downloads.
    CDownloadItemArray downloads;
    {
        CSingleLock lock(&m_lock, TRUE);
        if (!m_bDirty)
            return;
        // Cleared before the pages read the downloads: an event during the refresh brings another one.
        m_bDirty = FALSE;
        for (IDownloadItem* pItem : m_downloads)
            downloads.Add(pItem);
    }
    if (downloads.GetSize() == 0)
        return;
    if (m_pSheet)
        m_pSheet->Update(downloads);
    // Must follow the sheet's update, which computes the percent read here.
    UpdateTrayIcon(downloads);
}

int CDownPropDlg::TrayIconForPercent(int percent)
{
    if (percent < 0)
        percent = 0;
    if (percent > 100)
        percent = 100;
    // Integer division rounds down: 5 gives icon 0, 6 gives 1, 50 gives 9, 99 gives 17, and only
    // 100 gives the last, 18. The limits above keep the index inside the table.
    return kTrayIcons[percent * 18 / 100];
}

// Shortens the name and keeps the state whole. For "download" and "42 %" the suffix takes 7
// characters: with a limit of 20 the result is "download (42 %)", and with 12 there is room for 2,
// giving "do... (42 %)". With a limit of 10 no room is left for the name, so the state stands
// alone, cut to the limit if need be.
CString CDownPropDlg::TrayTip(const char* name, const char* state, int maxLength)
{
    CString suffix;
    suffix.Format(" (%s)", state ? state : "");
    CString tip = name ? name : "";
    if (tip.GetLength() + suffix.GetLength() <= maxLength)
        return tip + suffix;
    static const char kEllipsis[] = "...";
    int room = maxLength - suffix.GetLength() - static_cast<int>(sizeof(kEllipsis) - 1);
    if (room <= 0)
        return CString(state ? state : "").Left(maxLength);
    return tip.Left(room) + kEllipsis + suffix;
}

void CDownPropDlg::UpdateTrayIcon(const CDownloadItemArray& downloads)
{
    if (!m_pTray || !m_pSheet)
        return;
    int percent = m_pSheet->GetDetailPage() ? m_pSheet->GetDetailPage()->GetPercent() : 0;
    if (downloads.GetSize() == 1)
        m_dwIconStatus = downloads.GetAt(0)->GetStatus();
    else
        m_dwIconStatus = 0x30000;
    int icon;
    CString state;
    // A failure or a pause replaces the progress icon and its percent text.
    if (IsErrorStatus(m_dwIconStatus)) {
        icon = IDI_DOWNPROP_TRAY_FAILED;
        state = ResourceString(IDS_STATUS_FAILED);
    } else if (m_dwIconStatus == StatusPaused) {
        icon = IDI_DOWNPROP_TRAY_PAUSED;
        state = ResourceString(IDS_STATUS_PAUSED);
    } else {
        icon = TrayIconForPercent(percent);
        state.Format("%d %c", percent, '%');
    }
    CString name;
    if (downloads.GetSize() == 1)
        name = downloads.GetAt(0)->GetOriginalURL();
    // The count text serves several downloads and also a single one whose URL is empty.
    if (downloads.GetSize() != 1 || name.IsEmpty())
        name.Format(ResourceString(IDS_DOWNPROP_TIP_COUNT), downloads.GetSize());
    const int icons[] = {icon, -1};
    m_pTray->SetIcons(icons);
    m_pTray->SetTip(TrayTip(name, state, CTrayIcon::kMaxTipLength));
}

// Reads the setting each time, so a changed option takes effect at the next size change. The icon
// is shown only while the window is minimized.
void CDownPropDlg::UpdateTrayShown()
{
    if (!m_pTray)
        return;
    BOOL toTray = GetDnlPropMinToTray();
    m_pTray->SetMinimizeToTray(toTray);
    m_pTray->Show(toTray && ::IsIconic(m_hWnd));
}

void CDownPropDlg::OnTimer(UINT_PTR nIDEvent)
{
    if (nIDEvent == TimerRefresh)
        Refresh();
    else
        CDialog::OnTimer(nIDEvent);
}

void CDownPropDlg::OnSize(UINT nType, int cx, int cy)
{
    CDialog::OnSize(nType, cx, cy);
    // A minimized window reports a size of 0 by 0, which would collapse the sheet. The pointer is
    // tested because size messages can arrive before OnInitDialog has made the sheet.
    if (m_pSheet && m_pSheet->m_hWnd && nType != SIZE_MINIMIZED)
        m_pSheet->MoveWindow(0, 0, cx, cy);
    UpdateTrayShown();
}

LRESULT CDownPropDlg::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    // The icon sees each message first, but its answer is not used, so the handling below runs in
    // any case.
    if (m_pTray)
        m_pTray->HandleMessage(message, wParam, lParam);
    switch (message) {
    case MsgDownPropClose:
        // Only noted here; the next timer tick posts the actual WM_CLOSE.
        m_bCloseRequested = 1;
        return 0;
    case WM_ACTIVATE:
        if (LOWORD(wParam) == WA_INACTIVE) {
            // The close is posted so that the window is not destroyed in the middle of the
            // activation change.
            if (GetCloseDnlPropInactive())
                PostMessage(WM_CLOSE);
        } else if (LOWORD(wParam) == WA_ACTIVE && m_pSheet && m_pSheet->m_hWnd) {
            // On activation other than by a mouse click the focus goes to the active page, or to
            // the sheet if there is none. Returning 0 keeps the default handling from moving it
            // again.
            CPropertyPage* pPage = m_pSheet->GetActivePage();
            ::SetFocus(pPage && pPage->m_hWnd ? pPage->m_hWnd : m_pSheet->m_hWnd);
            return 0;
        }
        break;
    case WM_SYSCOMMAND:
        // The system uses the low four bits of the command itself, so they are masked off before
        // the comparison.
        if ((wParam & 0xFFF0) == SC_MINIMIZE) {
            ShowWindow(SW_MINIMIZE);
            return 0;
        }
        break;
    case WM_COMMAND:
        if (LOWORD(wParam) == ID_DOWNPROP_RESTORE) {
            PostMessage(WM_SYSCOMMAND, SC_RESTORE);
            return 0;
        }
        break;
    case WM_QUERYDRAGICON:
        return reinterpret_cast<LRESULT>(m_hSmallIcon);
    default:
        break;
    }
    return CDialog::WindowProc(message, wParam, lParam);
}

void CDownPropDlg::OnCancel()
{
    // Several WM_CLOSE messages can be queued, for instance from lost activation and from the last
    // removal. The flag lets only the first do the work.
    if (m_bClosing || !m_hWnd)
        return;
    m_bClosing = true;
    KillTimer(TimerRefresh);
    // The owner drops its pointer while the object still exists, before anything is taken down.
    if (m_pOwner)
        m_pOwner->RemovePropertiesWindow(this);
    // A minimized window is skipped, so its position as an icon does not replace the stored
    // rectangle.
    if (!::IsIconic(m_hWnd))
        SetDownPropWndRect(m_hWnd);
    if (m_pDownloader) {
        m_pDownloader->Unadvise(&m_sink);
        m_pDownloader->Release();
        m_pDownloader = nullptr;
    }
    // The sheet and the icon are deleted and set to null before the window goes, because messages
    // sent during DestroyWindow still reach WindowProc and OnSize, which test these pointers.
    if (m_pSheet) {
        if (m_pSheet->m_hWnd)
            m_pSheet->DestroyWindow();
        delete m_pSheet;
        m_pSheet = nullptr;
    }
    delete m_pTray;
    m_pTray = nullptr;
    // Destroying the window leads to PostNcDestroy, which deletes this object, so no member may be
    // used after this call.
    DestroyWindow();
}

void CDownPropDlg::PostNcDestroy()
{
    delete this;
}
