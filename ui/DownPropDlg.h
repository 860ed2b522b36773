// CDownPropDlg: the download properties window, a modeless top-level window with its own task-bar button
// that shows one download or a set of downloads live (General, Details and Sections pages for one, Details
// for several) and, while minimised with bDnlPropMinToTray set, an icon in the notification area with the
// overall percent.
//
// How the downloads page uses it (it keeps the list of open windows):
//   CDownPropDlg* pDlg = new CDownPropDlg(this, downloads);   // this: the page as IDownPropOwner
//   if (!pDlg->Create()) delete pDlg;                          // else the window frees itself when destroyed
//   pDlg->ShowsSameDownloads(downloads)   // one window per set: activate it rather than open a second one
//   ::PostMessage(pDlg->m_hWnd, MsgDownPropClose, 0, 0)        // a download finished, bDnlPropAutoClose set
//   pDlg->Close()                                             // the page stops: the window closes now
// While closing, the window calls IDownPropOwner::RemovePropertiesWindow, after which the page must forget
// the pointer. The window also closes by itself when its last download is removed from the list, and when
// it is deactivated while bCloseDnlPropInactive is set.
//
// Threads: the window lives on the user-interface thread. Its event sink runs on the engine's threads and
// touches only the download list and the dirty flag, under the window's lock; the 300 ms timer refreshes
// the pages when the flag is set, so many events in between cost one refresh.
#pragma once

#include <vector>

#include "classlib/Dialog.h"
#include "classlib/Sync.h"
#include "engine/IDownloader.h"
#include "engine/IDownloadsView.h"
#include "ui/EmbeddedEventSink.h"

class CDownPropDlg;
class CDownPropPS;
class CTrayIcon;

// To a properties window: close at the next timer tick.
const UINT MsgDownPropClose = 0x8003;

// The side of the downloads page that a properties window calls.
class IDownPropOwner
{
public:
    // The window is closing; the owner drops it from its list (the object frees itself afterwards).
    virtual void RemovePropertiesWindow(CDownPropDlg* pDlg) = 0;

protected:
    ~IDownPropOwner() {}
};

class CDownPropDlg : public CDialog
{
public:
    enum { TimerRefresh = 1, RefreshMs = 300 };

    // The window for the downloads, in the order given; it holds its own references. Null entries and
    // objects that are no download are left out. pOwner may be null.
    CDownPropDlg(IDownPropOwner* pOwner, const CDownloadItemArray& downloads);
    CDownPropDlg(IDownPropOwner* pOwner, IUnknown* const* ppDownloads, int count);
    ~CDownPropDlg() override;

    // Makes and shows the window from its template (no owner window). FALSE when it could not be made; the
    // caller then deletes the object.
    BOOL Create();
    // Closes the window at once (as Esc or the close box do).
    void Close() { OnCancel(); }

    // TRUE when the window shows exactly these downloads: as many, and each of its own among them.
    BOOL ShowsSameDownloads(const CDownloadItemArray& downloads);
    BOOL ShowsSameDownloads(IUnknown* const* ppDownloads, int count);
    // Sets the priority of every download of the window.
    void SetPriorityAll(int priority);

    int GetDownloadCount();
    CDownPropPS* GetSheet() const { return m_pSheet; }
    CTrayIcon* GetTrayIcon() const { return m_pTray; }

    // The notification-area tip "name (state)", the name shortened with "..." so that the whole tip fits
    // the maxLength characters the icon record holds and the state stays readable.
    static CString TrayTip(const char* name, const char* state, int maxLength);
    // The icon of the notification-area list for a percent (0..100).
    static int TrayIconForPercent(int percent);

    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    BOOL OnInitDialog() override;
    // Enter does not close the window.
    void OnOK() override {}
    void OnCancel() override;
    void OnSize(UINT nType, int cx, int cy) override;
    void OnTimer(UINT_PTR nIDEvent) override;
    void PostNcDestroy() override;

private:
    struct CSink : public CEmbeddedEventSink<CDownPropDlg>
    {
        void OnEvent(int event, DWORD_PTR arg1, DWORD_PTR arg2) override;
    };

    void AddDownload(IUnknown* pUnknown);
    void OnDownloadEvent(int event, IUnknown* pObject);
    void Refresh();
    void UpdateTrayIcon(const CDownloadItemArray& downloads);
    void UpdateTrayShown();
    int SmallIconId();

    CSink m_sink;
    CDownPropPS* m_pSheet = nullptr;
    IDownPropOwner* m_pOwner;
    std::vector<IDownloadItem*> m_downloads;   // counted
    int m_nInitialCount = 0;
    IDownloader* m_pDownloader = nullptr;
    CTrayIcon* m_pTray = nullptr;
    BYTE m_bCloseRequested = 0;
    DWORD m_dwIconStatus = 0x30000;
    BOOL m_bDirty = TRUE;
    bool m_bClosing = false;
    CCriticalSection m_lock;
    HICON m_hSmallIcon = nullptr;
    HICON m_hBigIcon = nullptr;
};
