// CDownloadsPP: the Downloads page, first page of the main sheet. One row per user download (ClientID 1)
// that passes the view filters of the selected tabs, a tool bar above the list and the filter tabs below
// it. The downloader's events are queued by the page's sink on whatever thread notifies and applied to the
// rows on the user-interface thread every 300 ms; the page plays the event sounds, opens and closes the
// download properties windows by itself, and drives the queue of download prompts. It carries every
// per-download command (DownloadsPPCommands.cpp).
//
// The page registers a component under SID_DownloadsPage: the ordered shutdown stops it through that, and
// the downloader reaches its IDownloadsView face there to hand it row sets (MsgDownloadRows).
//
// There is one page per process (GetDownloadsPP). Rows, tabs and the prompt queue are touched on the
// user-interface thread only; the page lock (the row-event queue's) guards the queued events and is held
// while the queue is applied and while Pause, Resume, Move Up and Move Down walk the rows.
#pragma once

#include <winsock2.h>
#include <windows.h>

#include <vector>

#include "classlib/Sync.h"
#include "core/IEngine.h"
#include "core/ViewFilter.h"
#include "engine/IDownloadsView.h"
#include "engine/IDownloader.h"
#include "ui/DownPropDlg.h"
#include "ui/MainPage.h"
#include "ui/PromptQueue.h"
#include "ui/RowEventQueue.h"
#include "uikit/HybridCtrl.h"
#include "uikit/ImageToolBar.h"
#include "uikit/PowerTabCtrl.h"

class CColumnSet;
class CFindInfo;
struct IDownloadSectionsBar;
struct IHybridItem;
struct IPictureElement;
struct ITextElement;
struct ITextStyle;

class CDownloadsPP : public CMainPage, private IRowEventTarget, public IDownPropOwner
{
public:
    enum {
        MsgFirstFill = 0x8008,
        MsgPropertiesOpen = 0x8064,    // WPARAM a download (counted by the poster, released here)
        MsgPropertiesClose = 0x8065,   // WPARAM a download (counted by the poster, released here)
        TimerApply = 1,
        ApplyPeriodMs = 300,
        ColumnCount = 6,
    };

    CDownloadsPP();
    ~CDownloadsPP() override;

    UINT GetMenuID() override;
    BOOL OnCmdMsg(UINT nID, int nCode, CCmdUI* pCmdUI) override;
    BOOL PreTranslateMessage(MSG* pMsg) override;
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

    // The prompt queue's operations on the page's queue.
    void CancelAllPrompts();
    void ApplyLoginToQueuedPrompts(IDownloadItem* download, const char* user, const char* password);
    CPromptQueue& GetPromptQueue() { return m_prompts; }

    // A properties window that is going away leaves the page's list; nothing when it is not there.
    void RemovePropertiesWindow(CDownPropDlg* pDlg) override;
    int GetPropertiesWindowCount() const { return static_cast<int>(m_propertiesWindows.size()); }

    // The faces, for the downloader and the ordered shutdown.
    IDownloadEvents* GetEventSink() { return &m_sink; }
    IDownloadsView* GetViewFace() { return &m_view; }
    IEngine* GetComponent() { return &m_component; }

    // What the list shows (tests and the commands).
    int GetRowCount() const { return static_cast<int>(m_rows.size()); }
    // The download of the row (no reference added); null when the index is bad or its removal is pending.
    IDownloadItem* GetRowDownload(int index);
    // The texts of a row's columns 1 to 4; empty for a bad index.
    CString GetCellText(int index, int column);
    CHybridCtrl& GetRowsCtrl() { return m_rowsCtrl; }
    CHybridCtrl& GetHeaderCtrl() { return m_headerCtrl; }
    CPowerTabCtrl& GetTabs() { return m_tabs; }
    CImageToolBar& GetToolBar() { return m_toolBar; }
    // The number of times a row's cells were refreshed since start (for the benchmark and the tests).
    LONG GetRefreshCount() const { return m_nRefreshes; }

    // The text of the progress column: done and total through FormatFileSize with the percent in 64 bits;
    // an unknown total (0 while something is done) is written as the given text.
    static CString FormatProgress(ULONGLONG done, ULONGLONG total, const char* unknown);

protected:
    BOOL OnInitDialog() override;
    void DoDataExchange(CDataExchange*) override {}
    void OnSize(UINT nType, int cx, int cy) override;
    void OnPaint() override;
    void OnTimer(UINT_PTR nIDEvent) override;
    void OnDestroy() override;
    BOOL OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* pResult) override;
    BOOL OnCommandId(UINT nID) override;
    BOOL OnUpdateCommand(CCmdUI* pCmdUI) override;

private:
    // The three faces answer one QueryInterface (CDownloadsPP::QueryFace) and count nothing.
    struct CSink : public IDownloadEvents
    {
        CDownloadsPP* m_pPage = nullptr;
        HRESULT STDMETHODCALLTYPE QueryInterface(REFIID riid, void** ppv) override;
        ULONG STDMETHODCALLTYPE AddRef() override { return 1; }
        ULONG STDMETHODCALLTYPE Release() override { return 1; }
        void OnEvent(int event, DWORD_PTR arg1, DWORD_PTR arg2) override;
    };
    struct CComponent : public IEngine
    {
        CDownloadsPP* m_pPage = nullptr;
        HRESULT STDMETHODCALLTYPE QueryInterface(REFIID riid, void** ppv) override;
        ULONG STDMETHODCALLTYPE AddRef() override { return 1; }
        ULONG STDMETHODCALLTYPE Release() override { return 1; }
        BOOL STDMETHODCALLTYPE Start() override;
        BOOL STDMETHODCALLTYPE PostCommand(int, void*, DWORD, BOOL) override { return TRUE; }
        void STDMETHODCALLTYPE Stop() override;
        BOOL STDMETHODCALLTYPE AddHandle(HANDLE, DWORD) override { return TRUE; }
        void STDMETHODCALLTYPE RemoveHandle(HANDLE, BOOL) override {}
    };
    struct CViewFace : public IDownloadsView
    {
        CDownloadsPP* m_pPage = nullptr;
        HRESULT STDMETHODCALLTYPE QueryInterface(REFIID riid, void** ppv) override;
        ULONG STDMETHODCALLTYPE AddRef() override { return 1; }
        ULONG STDMETHODCALLTYPE Release() override { return 1; }
        HWND GetWindow() override;
        CViewFilterArray* GetFilters() override;
    };

    // One row: the download and the row's item with the elements of its cells (all counted).
    struct CRow
    {
        IDownloadItem* pDownload = nullptr;
        IUnknown* pIdentity = nullptr;   // the download as IUnknown, not counted separately
        IHybridItem* pItem = nullptr;
        ITextElement* pText[ColumnCount] = {};   // columns 1 to 4
        IPictureElement* pPicture = nullptr;
        IDownloadSectionsBar* pBar = nullptr;
        DWORD nBitmap = 0xFFFFFFFF;
    };

    HRESULT QueryFace(REFIID riid, void** ppv);
    void OnEvent(int code, DWORD_PTR object, DWORD_PTR value);
    void OnStatusEvent(IDownloadItem* download, DWORD status, BOOL super);
    void StartComponent();
    void StopComponent();
    // Tells the ordered shutdown that the page has stopped.
    void ReportStopped();

    // Header, layout, tabs (DownloadsPP.cpp).
    void PrintHeader();
    void FillTabs();
    void ApplyTabs();
    void OnRowsDelivered(CDownloadItemArray* rows);
    void OnHybridNotify(int code, IHybridItem* pItem);
    void OnColumnResized();
    void UpdateHeaderWords();
    void UpdateToolBar();

    // Rows (DownloadsPPRows.cpp).
    int FindRow(IUnknown* download, BOOL countPending = TRUE);
    int AddRowAt(IDownloadItem* download, BOOL byListPosition, BOOL select);
    void RemoveRowAt(int index);
    void RemoveAllRows();
    void RefreshCells(int index, int column = -1);
    void RefreshColumn(int column);
    BOOL HasRow(IUnknown* download) override;
    BOOL PassesFilters(IDownloadItem* download) override;
    void AddRow(IDownloadItem* download) override;
    void RemoveRow(IUnknown* download) override;
    void RefreshRow(IUnknown* download) override;
    void ReorderRows(CReorderRequest* request) override;

    // Commands (DownloadsPPCommands.cpp).
    struct CFindRows;
    friend struct CFindRows;
    BOOL GetCurrentDownload(IDownloadItem** out);
    void GetSelectedDownloads(std::vector<IDownloadItem*>& out);   // counted; release with ReleaseAll
    static void ReleaseAll(std::vector<IDownloadItem*>& items);
    void PostDownloaderCommand(int command, void* object, DWORD param);
    int AskQuestion(UINT nIDText, UINT nType);
    void OnDelete();
    void OnDeleteFinishedOrFailed(BOOL failed);
    void OnPause();
    void OnResume();
    void OnRetry(BOOL allFailed);
    void OnReload();
    void OnAuthorize();
    void OnChangeLocation();
    void OnMove(BOOL down);
    void OnExplore();
    void OnLaunch();
    void OnProperties();
    void OnSelectAll();
    void OnFindCommand();
    void Find(CFindInfo* options, BOOL next);
    void OnToggleView(BOOL wrap);
    void OnToolBarDropDown(const NMTOOLBARA* pInfo);
    void OpenPropertiesWindow(const std::vector<IDownloadItem*>& downloads, BOOL automatic);
    void ClosePropertiesWindowOf(IDownloadItem* download);

    CSink m_sink;
    CComponent m_component;
    CViewFace m_view;
    IDownloader* m_pDownloader;
    CRowEventQueue m_events;
    CPromptQueue m_prompts;
    std::vector<CDownPropDlg*> m_propertiesWindows;   // not owned: each window frees itself
    CFindInfo* m_pFindInfo;
    CImageToolBar m_toolBar;
    CCriticalSection m_filterLock;      // m_filters: copied by the downloader's thread
    CViewFilterArray m_filters;         // the filters of the global list behind the selected tabs; owns none
    CHybridCtrl m_headerCtrl;
    CHybridCtrl m_rowsCtrl;
    CPowerTabCtrl m_tabs;
    CColumnSet* m_pHeaderWordColumns;
    CColumnSet* m_pColumns;
    CColumnSet* m_pOuterColumns;
    ITextStyle* m_pBold;
    ITextStyle* m_pNormal;
    ITextStyle* m_pGrey;
    ITextElement* m_pUrlWord;
    ITextElement* m_pNameWord;
    std::vector<CRow> m_rows;
    BOOL m_bComponentStarted;
    BOOL m_bRowsLoaded;
    BOOL m_bRowsChanged;   // a row came or went while the queue was applied
    BOOL m_bStopPending;   // stopped while a prompt was open: reported when its run returns
    RECT m_frame;
    HACCEL m_hAccel;
    volatile LONG m_nRefreshes;
    CString m_csUnknownSize;
};

// The one downloads page, or null before it is made and after it is gone.
CDownloadsPP* GetDownloadsPP();
