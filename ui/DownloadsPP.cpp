// The downloads page: its faces, events, component, header, layout, filter tabs and notifications.
#include "ui/DownloadsPP.h"

#include <algorithm>

#include <commctrl.h>

#include "classlib/CmdUI.h"
#include "classlib/WinApp.h"
#include "core/FindInfo.h"
#include "core/IServiceRegistry.h"
#include "core/ServiceIds.h"
#include "core/Settings.h"
#include "core/SettingsLock.h"
#include "core/SettingsStore.h"
#include "core/WindowUtils.h"
#include "engine/DownloadStatus.h"
#include "resources/resource.h"
#include "ui/ModalUI.h"
#include "uikit/ColumnSet.h"
#include "uikit/ContextMenu.h"
#include "uikit/HybridElements.h"
#include "uikit/IHybridItem.h"
#include "uikit/ITextStyle.h"

namespace {

// Set by the constructor and cleared by the destructor, so GetDownloadsPP returns null outside the
// page's lifetime and callers must check for it. The pointer carries no reference and does not
// keep the page alive.
CDownloadsPP* volatile g_pPage = nullptr;

// Fixed width in pixels of column 0. The other columns share what is left of the row in
// thousandths, so both OnSize and OnColumnResized subtract this value before converting.
const int kPictureWidth = 24;
const int kToolBarImages = 13;

// Takes the pointer by reference and nulls it, so a member that was never filled in, or has
// already been released, can be passed again without a second Release.
template <class T>
void ReleaseRef(T*& p)
{
    if (p) {
        p->Release();
        p = nullptr;
    }
}

// Extracts bits 16 to 19 of a status, which group related statuses: 0x00020005 gives 2, as does
// each other status from 0x00020000 to 0x0002FFFF. OnStatusEvent compares this class when the
// exact status does not matter.
DWORD StatusClass(DWORD status) { return (status >> 16) & 0xF; }

}  // namespace

CDownloadsPP* GetDownloadsPP() { return g_pPage; }

// The three nested faces forward their calls through m_pPage, so they are bound here, before the
// page's address is published in g_pPage. The window, the downloader and the header objects come
// later, in OnInitDialog; until then their pointers are null and the methods that use them test
// for that.
CDownloadsPP::CDownloadsPP()
    : CMainPage(IDD_PAGE_DOWNLOADS), m_pDownloader(nullptr), m_pFindInfo(nullptr), m_filters(false),
      m_pHeaderWordColumns(nullptr), m_pColumns(nullptr), m_pOuterColumns(nullptr), m_pBold(nullptr),
      m_pNormal(nullptr), m_pGrey(nullptr), m_pUrlWord(nullptr), m_pNameWord(nullptr),
      m_bComponentStarted(FALSE), m_bRowsLoaded(FALSE), m_bRowsChanged(FALSE), m_bStopPending(FALSE), m_frame(), m_hAccel(nullptr), m_nRefreshes(0)
{
    m_sink.m_pPage = this;
    m_component.m_pPage = this;
    m_view.m_pPage = this;
    g_pPage = this;
}

// The order matters. The global pointer goes first, so no new caller finds a page being torn down.
// The window is destroyed while this is still a CDownloadsPP, and its OnDestroy still needs
// m_pDownloader to unadvise the sink; the references are therefore released only afterwards.
CDownloadsPP::~CDownloadsPP()
{
    if (g_pPage == this)
        g_pPage = nullptr;
    if (m_hWnd)
        DestroyWindow();
    RemoveAllRows();
    ReleaseRef(m_pDownloader);
    ReleaseRef(m_pHeaderWordColumns);
    ReleaseRef(m_pColumns);
    ReleaseRef(m_pOuterColumns);
    ReleaseRef(m_pBold);
    ReleaseRef(m_pNormal);
    ReleaseRef(m_pGrey);
    ReleaseRef(m_pUrlWord);
    ReleaseRef(m_pNameWord);
    delete m_pFindInfo;
}

UINT CDownloadsPP::GetMenuID() { return IDM_PAGE_DOWNLOADS; }

// ---------------------------------------------------------------------------------------------------------
// Faces

HRESULT CDownloadsPP::QueryFace(REFIID riid, void** ppv)
{
    // Single lookup behind the QueryInterface of all three faces. IUnknown gives the sink
    // whichever face is asked, so the faces share one COM identity. They are members of the page,
    // so a pointer obtained here must not be used after the page is gone. An unknown interface
    // sets the result to null.
    if (!ppv)
        return E_INVALIDARG;
    if (IsEqualIID(riid, IID_IUnknown) || IsEqualIID(riid, IID_IDownloadEvents)) {
        *ppv = static_cast<IDownloadEvents*>(&m_sink);
        return S_OK;
    }
    if (IsEqualIID(riid, IID_IDownloadsView)) {
        *ppv = static_cast<IDownloadsView*>(&m_view);
        return S_OK;
    }
    *ppv = nullptr;
    return E_NOINTERFACE;
}

HRESULT CDownloadsPP::CSink::QueryInterface(REFIID riid, void** ppv) { return m_pPage->QueryFace(riid, ppv); }
HRESULT CDownloadsPP::CComponent::QueryInterface(REFIID riid, void** ppv) { return m_pPage->QueryFace(riid, ppv); }
HRESULT CDownloadsPP::CViewFace::QueryInterface(REFIID riid, void** ppv) { return m_pPage->QueryFace(riid, ppv); }

void CDownloadsPP::CSink::OnEvent(int event, DWORD_PTR arg1, DWORD_PTR arg2) { m_pPage->OnEvent(event, arg1, arg2); }

// Start and Stop are what the service registry reaches through SID_DownloadsPage; the work is done
// by the page, which holds the state both need.
BOOL CDownloadsPP::CComponent::Start()
{
    m_pPage->StartComponent();
    return TRUE;
}

void CDownloadsPP::CComponent::Stop() { m_pPage->StopComponent(); }

HWND CDownloadsPP::CViewFace::GetWindow() { return m_pPage->m_hWnd; }

// Returns a copy, so the caller can walk the filters without holding the page's lock while the
// user selects other tabs. The settings lock is taken before the filter lock; code that needs both
// must keep that order, or two threads could wait for each other.
CViewFilterArray* CDownloadsPP::CViewFace::GetFilters()
{
    CViewFilterArray* copy = new CViewFilterArray(true);
    CSettingsLock settings;
    CSingleLock lock(&m_pPage->m_filterLock, TRUE);
    copy->Copy(m_pPage->m_filters);
    return copy;
}

// ---------------------------------------------------------------------------------------------------------
// Events (any thread)

void CDownloadsPP::OnEvent(int code, DWORD_PTR object, DWORD_PTR value)
{
    // Handled at once and not queued, since it concerns the tabs and no row. Its object argument
    // is a plain number here, so it must not reach the code below that treats it as an interface
    // pointer.
    if (code == EventSettingsChanged) {
        // Broadcast by the options dialog on the user-interface thread.
        if (object == 1 && !m_events.IsStopped() && m_hWnd)
            FillTabs();
        return;
    }
    // The queue records the event for the next OnTimer, which changes the rows on the window's own
    // thread. A result of 0 means there is nothing further to do, as for events turned away after
    // Stop.
    int kind = m_events.Queue(code, object);
    if (!kind)
        return;
    // Posts the same message the periodic timer produces, so a reordering is applied as soon as
    // the message loop gets to it and does not wait out the rest of the period.
    if (kind == RowsReordered) {
        PostMessage(WM_TIMER, TimerApply);
        return;
    }
    if (code != EventStatusChanged && code != EventSuperStatusChanged)
        return;
    // The event carries only an untyped object. The query both checks that it is a download and
    // takes a reference that holds it until OnStatusEvent has returned; an object of another kind
    // is ignored.
    IDownloadItem* download = nullptr;
    if (FAILED(reinterpret_cast<IUnknown*>(object)->QueryInterface(IID_IDownloadItem,
                                                                   reinterpret_cast<void**>(&download))) ||
        !download)
        return;
    OnStatusEvent(download, static_cast<DWORD>(value), code == EventSuperStatusChanged);
    download->Release();
}

// Reacts to a status change on the thread that reported it, so it opens no window itself: prompts
// and properties windows are posted to the page. Only a super status can lead to a prompt, while
// sounds and properties windows follow both kinds of event.
void CDownloadsPP::OnStatusEvent(IDownloadItem* download, DWORD status, BOOL super)
{
    // Read once, so that the null tests and the posts below use the same handle even if the window
    // is destroyed on its own thread meanwhile.
    HWND hWnd = m_hWnd;
    if (super) {
        int prompt = 0;
        if (status == StatusUnauthorized && GetShowAuthorization())
            prompt = PromptAuthorize;
        else if (status == StatusTargetExists)
            prompt = PromptTargetExists;
        else if (status == StatusCouldNotCreateFile)
            prompt = PromptCannotCreate;
        if (prompt) {
            CPromptRequest* request = new CPromptRequest(prompt, download, FALSE);
            // A successful post hands the request to the MsgShowNextPrompt handler. If there is no
            // window or the post fails, nobody can be asked: the request's default action is run
            // here and the request is deleted, so the download still gets an answer and nothing
            // leaks.
            if (!hWnd || !::PostMessageA(hWnd, MsgShowNextPrompt, reinterpret_cast<WPARAM>(request), 0)) {
                request->RunDefaultAction();
                delete request;
            }
        }
    }
    // At most one sound per event. The two exact statuses are tested before the class, so they
    // keep their own sounds whatever class they belong to.
    if (status == StatusFinished)
        PlayEventSound(1);
    else if (status == StatusDownloading)
        PlayEventSound(0);
    else if (StatusClass(status) == 1)
        PlayEventSound(2);

    UINT post = 0;
    if (StatusClass(status) == 2) {
        // Opens the window only on entering class 2. A change from 0x00020001 to 0x00020002 stays
        // inside the class and posts nothing, so a window the user has closed does not reopen at
        // each step.
        if (GetDnlPropAutoOpen() && StatusClass(download->GetPreviousStatus()) != 2)
            post = MsgPropertiesOpen;
    } else if (status == StatusFinished && GetDnlPropAutoClose()) {
        post = MsgPropertiesClose;
    }
    if (post && hWnd) {
        // The message carries a reference of its own, since the caller's may be gone before it is
        // handled. WindowProc releases it after MsgPropertiesOpen or MsgPropertiesClose; when the
        // post fails it is released here.
        download->AddRef();
        if (!::PostMessageA(hWnd, post, reinterpret_cast<WPARAM>(download), 0))
            download->Release();
    }
}

// ---------------------------------------------------------------------------------------------------------
// Component

void CDownloadsPP::StartComponent()
{
    // A second start would advise the sink twice while StopComponent unadvises it once, so the
    // flag makes repeated calls do nothing.
    if (m_bComponentStarted)
        return;
    m_bComponentStarted = TRUE;
    if (m_pDownloader)
        m_pDownloader->Advise(&m_sink);
    if (m_hWnd)
        SetTimer(TimerApply, ApplyPeriodMs);
}

// Shuts down in a fixed order: the timer, the event queue, the sink, the properties windows, the
// rows, and then any open prompt. New work is cut off first, so nothing adds rows or windows while
// the later steps empty them. The stop is reported at the end of this call, or later from
// WindowProc when a prompt is still open.
void CDownloadsPP::StopComponent()
{
    if (m_hWnd)
        KillTimer(TimerApply);
    // The queue turns every later event away under the page lock; the sink is unadvised without that lock,
    // since the downloader notifies under its listener lock and a notification waits for the page lock.
    m_events.Stop();
    if (m_pDownloader && m_bComponentStarted)
        m_pDownloader->Unadvise(&m_sink);
    m_bComponentStarted = FALSE;
    // Each window leaves the list as it closes.
    while (!m_propertiesWindows.empty()) {
        CDownPropDlg* pDlg = m_propertiesWindows.back();
        pDlg->Close();
        RemovePropertiesWindow(pDlg);
    }
    RemoveAllRows();
    // A prompt still open runs its modal loop below this call: it is cancelled, and the stop is reported
    // once its run has returned (MsgShowNextPrompt), so that the rest of the shutdown, which destroys the
    // page, never happens while the prompt queue is still inside that run.
    if (m_prompts.GetOpenRequest()) {
        m_bStopPending = TRUE;
        CWnd* pMain = AfxGetMainWnd();
        HWND hPrompt = pMain && pMain->m_hWnd ? ::GetLastActivePopup(pMain->m_hWnd) : nullptr;
        // GetLastActivePopup returns the window it was given when that window has no popup;
        // without the comparison the cancel would go to the main window. It is posted, not sent,
        // so the prompt's own modal loop handles it after this call has returned.
        if (hPrompt && hPrompt != pMain->m_hWnd)
            ::PostMessageA(hPrompt, WM_COMMAND, IDCANCEL, 0);
        return;
    }
    ReportStopped();
}

// Tells the registry that this component has finished stopping. It is called once per stop, either
// directly from StopComponent or after the last prompt has closed, and does nothing when the
// registry or its stop sink is unavailable.
void CDownloadsPP::ReportStopped()
{
    IServiceRegistry* registry = nullptr;
    if (GetServiceRegistry(&registry) && registry) {
        IServiceStopSink* stopSink = nullptr;
        if (SUCCEEDED(registry->QueryInterface(IID_IServiceStopSink, reinterpret_cast<void**>(&stopSink))) &&
            stopSink) {
            stopSink->OnServiceStopped(&m_component);
            stopSink->Release();
        }
        registry->Release();
    }
}

// ---------------------------------------------------------------------------------------------------------
// Window

BOOL CDownloadsPP::OnInitDialog()
{
    // Creates the controls and registers the component, but leaves the tabs and the first layout
    // to a posted message, which is handled after this call has returned. The downloader is
    // fetched before the registration, because StartComponent advises the sink only if it already
    // has one.
    CMainPage::OnInitDialog();
    SetPromptWindow(m_hWnd);
    m_hAccel = ::LoadAcceleratorsA(AfxGetInstanceHandle(), MAKEINTRESOURCEA(IDA_DOWNLOADS_PAGE));
    QueryDownloader(&m_pDownloader, FALSE);

    if (m_toolBar.CreateEx(this, TBSTYLE_FLAT | TBSTYLE_TOOLTIPS, WS_CHILD | WS_VISIBLE | CBRS_TOP, 0xE800) &&
        m_toolBar.LoadToolBar(IDR_DOWNLOADS_TOOLBAR, FALSE)) {
        m_toolBar.SetImageLists(IDB_DOWNLOADS_TOOLBAR, IDB_DOWNLOADS_TOOLBAR_DISABLED, IDB_DOWNLOADS_TOOLBAR_HOT, 24,
                                24, kToolBarImages);
        m_toolBar.EnableDropDownArrows();
        m_toolBar.SetButtonDropDown(ID_DL_DELETE);
        m_toolBar.SetButtonDropDown(ID_DL_RETRY);
    }
    m_rowsCtrl.Create(this, IDC_DL_ROWS);
    m_headerCtrl.Create(this, IDC_DL_HEADER);
    m_headerCtrl.SetSingleSelection(true);
    PrintHeader();
    m_tabs.m_bMultiSelect = 1;
    m_tabs.Create(this, IDC_DL_TABS);

    IServiceRegistry* registry = nullptr;
    if (GetServiceRegistry(&registry) && registry) {
        registry->RegisterService(SID_DownloadsPage, &m_component);
        registry->Release();
    }
    PostMessage(MsgFirstFill);
    UpdateToolBar();
    return TRUE;
}

void CDownloadsPP::OnDestroy()
{
    if (GetPromptWindow() == m_hWnd)
        SetPromptWindow(nullptr);
    // Covers a window destroyed without a preceding StopComponent. After a regular stop the flag
    // is already clear and this is skipped. As there, the queue is stopped before the sink is
    // unadvised.
    if (m_bComponentStarted) {
        m_events.Stop();
        if (m_pDownloader)
            m_pDownloader->Unadvise(&m_sink);
        m_bComponentStarted = FALSE;
    }
    KillTimer(TimerApply);
    RemoveAllRows();
    // The downloader must not find a page that is gone (refused, and harmless, while a shutdown runs).
    IServiceRegistry* registry = nullptr;
    if (GetServiceRegistry(&registry) && registry) {
        IEngine* registered = nullptr;
        if (registry->GetService(SID_DownloadsPage, &registered) && registered) {
            // Compared by address, so that a component registered by someone else under the same
            // id stays registered.
            if (registered == &m_component)
                registry->UnregisterService(SID_DownloadsPage);
            registered->Release();
        }
        registry->Release();
    }
    CMainPage::OnDestroy();
}

// Builds the header in stages. The first call creates the shared column sets and text styles and
// stores them in members, the second places the header row in them, and the loop fills one cell
// per column. The members keep their references until the destructor.
void CDownloadsPP::PrintHeader()
{
    PrintMarkup(&m_headerCtrl, "H(%w%w%w%r)H(%r)H(%w%w%r)S(%b%r)S(%r)S(%c%r)", 0, 0, 0, &m_pHeaderWordColumns,
                &m_pColumns, 0, 0, &m_pOuterColumns, 700, &m_pBold, &m_pNormal, HybridGrey, &m_pGrey);
    // Inserted with width 0; the real widths depend on the window and are set in OnSize.
    for (int i = 0; i < ColumnCount; ++i)
        m_pColumns->InsertColumn(i, 0);
    IHybridItem* pHeaderRow = nullptr;
    PrintMarkup(&m_headerCtrl, "C(%h){C(%h%C)h(%S)}", &m_pOuterColumns, &m_pColumns, &pHeaderRow, StyleAlternate);
    // Column 1 has no text id because its cell is built from two separate words, which
    // UpdateHeaderWords restyles individually; the loop below branches on that index.
    static const UINT texts[ColumnCount] = {IDS_DL_COLUMN_PICTURE, 0, IDS_DL_COLUMN_TIME_LEFT, IDS_DL_COLUMN_STATUS,
                                            IDS_DL_COLUMN_PROGRESS, IDS_DL_COLUMN_GRAPHIC};
    for (int i = 0; i < ColumnCount; ++i) {
        if (i == 1) {
            // The arguments are matched to the format purely by position, and the compiler does
            // not check them. Adding or removing a format item means changing the argument list at
            // the same place, or every later argument is misread.
            PrintMarkup(&m_headerCtrl, "C(%p){h(%n%r%h%S){T(%t%s%S%r)T(%t%s%S)T(%t%s%S%r)}}", &pHeaderRow, i,
                        static_cast<void*>(nullptr), &m_pHeaderWordColumns, StyleAlternate, "URL",
                        reinterpret_cast<INT_PTR>(&m_pBold), StyleTransparent, &m_pUrlWord, "|",
                        reinterpret_cast<INT_PTR>(&m_pBold), StyleTransparent, "File name",
                        reinterpret_cast<INT_PTR>(&m_pBold), StyleTransparent, &m_pNameWord);
        } else {
            CString text;
            text.LoadString(texts[i]);
            PrintMarkup(&m_headerCtrl, "C(%p){h(%n%t%s%S)}", &pHeaderRow, i, text.GetString(),
                        reinterpret_cast<INT_PTR>(&m_pBold), StyleAlternate);
        }
    }
    ReleaseRef(pHeaderRow);
    UpdateHeaderWords();
}

void CDownloadsPP::UpdateHeaderWords()
{
    if (!m_pUrlWord || !m_pNameWord)
        return;
    // Exactly one of the two words has the link flags at any time, chosen by the full path
    // setting: with full paths it is the file name, otherwise the URL. A click on it arrives as
    // NotifyLinkClicked and toggles the view.
    const int plain = StyleDraggable | StyleTransparent, link = StyleAlternate | StyleTransparent;
    BOOL full = GetShowDownloadFullPath();
    m_pUrlWord->SetTextFlags(full ? plain : link);
    m_pNameWord->SetTextFlags(full ? link : plain);
}

void CDownloadsPP::OnSize(UINT nType, int cx, int cy)
{
    CMainPage::OnSize(nType, cx, cy);
    // WM_SIZE can arrive while the dialog is still being created, before the child windows exist.
    if (!m_toolBar.m_hWnd || !m_rowsCtrl.m_hWnd)
        return;
    SIZE bar = {0, 0};
    if (!m_toolBar.SendMessage(TB_GETMAXSIZE, 0, reinterpret_cast<LPARAM>(&bar)))
        return;
    // Layout from top to bottom: toolbar, frame with header and rows inside, tabs. With cx 1000,
    // cy 600, toolbar height 30, tab height 20 and header height 18, the tabs start at 578, the
    // frame spans 31 to 578, the header starts at 32, and the rows start at 50 with height 527.
    // They end at 577, where the frame's bottom line is drawn.
    const int T = bar.cy;
    m_toolBar.MoveWindow(0, 0, bar.cx + 40, T);
    int G = m_tabs.m_hWnd ? m_tabs.m_nTallestTab : 0;
    if (m_tabs.m_hWnd)
        m_tabs.MoveWindow(0, cy - G - 2, cx, G);
    ::SetRect(&m_frame, 0, T + 1, cx, cy - G - 2);

    // The header's height is known only after its layout has run, and the position of the rows
    // depends on it.
    m_headerCtrl.RecalcLayout();
    int H = m_headerCtrl.GetContentHeight();
    m_headerCtrl.MoveWindow(1, T + 2, cx - 2, H);
    // One scroll step equals the height of the header.
    m_rowsCtrl.SetLineStep(H);
    m_rowsCtrl.MoveWindow(1, H + T + 2, cx - 2, cy - H - G - T - 5);

    if (m_pColumns && m_pHeaderWordColumns && m_pOuterColumns) {
        RECT rc;
        m_rowsCtrl.GetWindowRect(&rc);
        int W = (rc.right - rc.left) - ::GetSystemMetrics(SM_CXHSCROLL) - kPictureWidth;
        int sum = 0;
        m_pColumns->SetWidth(0, kPictureWidth);
        for (int i = 1; i < ColumnCount; ++i) {
            // Stored widths are thousandths of W: with W 900, a share of 250 gives 225 - 1 = 224
            // pixels. The subtracted pixel would turn a share of 0 into -1, hence the clamp below.
            int width = GetColWidth(i) * W / 1000 - 1;
            if (width < 0)
                width = 0;
            m_pColumns->SetWidth(i, width);
            sum += width;
        }
        m_pHeaderWordColumns->SetWidth(0, 50);
        m_pHeaderWordColumns->SetWidth(1, 20);
        m_pHeaderWordColumns->SetWidth(2, 100);
        // The outer set has two columns: the first spans the picture and all data columns, the
        // second takes the rest of the control, whose width is cx - 2.
        int L = kPictureWidth + sum;
        m_pOuterColumns->SetWidth(0, L);
        m_pOuterColumns->SetWidth(1, cx - L - 2);
    }
    m_headerCtrl.RequestLayout();
    m_rowsCtrl.RequestLayout();
    Invalidate();
}

void CDownloadsPP::OnPaint()
{
    PAINTSTRUCT ps;
    // BeginPaint and EndPaint run even when there is no frame to draw. They validate the update
    // region; without them Windows would keep sending WM_PAINT.
    HDC hDC = ::BeginPaint(m_hWnd, &ps);
    if (m_frame.right > m_frame.left && m_frame.bottom > m_frame.top) {
        HPEN dark = ::CreatePen(PS_SOLID, 1, HybridGrey);
        HPEN light = ::CreatePen(PS_SOLID, 1, HybridWhite);
        // The previous pen is kept and selected back before the two pens are deleted, since a pen
        // must not be deleted while it is selected into a device context. LineTo leaves out its
        // end point, but each following line starts there, so the corners are closed.
        HGDIOBJ old = ::SelectObject(hDC, dark);
        ::MoveToEx(hDC, m_frame.left, m_frame.bottom - 1, nullptr);
        ::LineTo(hDC, m_frame.left, m_frame.top);
        ::LineTo(hDC, m_frame.right - 1, m_frame.top);
        ::SelectObject(hDC, light);
        ::LineTo(hDC, m_frame.right - 1, m_frame.bottom - 1);
        ::LineTo(hDC, m_frame.left, m_frame.bottom - 1);
        ::SelectObject(hDC, old);
        ::DeleteObject(dark);
        ::DeleteObject(light);
    }
    ::EndPaint(m_hWnd, &ps);
}

void CDownloadsPP::OnTimer(UINT_PTR nIDEvent)
{
    if (nIDEvent != TimerApply) {
        CMainPage::OnTimer(nIDEvent);
        return;
    }
    // Cleared before the queued events are applied and tested afterwards, so however many rows one
    // tick changes, a single layout is requested. The toolbar is refreshed on every tick, because
    // a status change can affect its buttons without changing the layout.
    m_bRowsChanged = FALSE;
    m_events.Apply(this);
    if (m_bRowsChanged)
        m_rowsCtrl.RequestLayout();
    UpdateToolBar();
}

BOOL CDownloadsPP::PreTranslateMessage(MSG* pMsg)
{
    // The accelerators apply only while the page is visible, so its keys do not act when another
    // page is shown. The resulting command is sent to the main window and not to this page.
    if (m_hAccel && (pMsg->message == WM_KEYDOWN || pMsg->message == WM_SYSKEYDOWN) && IsWindowVisible()) {
        CWnd* pMain = AfxGetMainWnd();
        if (pMain && pMain->m_hWnd && ::TranslateAcceleratorA(pMain->m_hWnd, m_hAccel, pMsg))
            return TRUE;
    }
    return CMainPage::PreTranslateMessage(pMsg);
}

// Receives the page's private messages. Several carry a pointer in wParam whose ownership passes
// to the handler: a prompt request, a referenced download, or a row array. Each such case must
// consume its pointer on every path, including after a stop.
LRESULT CDownloadsPP::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case MsgFirstFill: {
        FillTabs();
        RECT rc;
        GetClientRect(&rc);
        PostMessage(WM_SIZE, SIZE_RESTORED, MAKELPARAM(rc.right, rc.bottom));
        return 0;
    }
    case MsgShowNextPrompt:
        if (m_events.IsStopped()) {
            // Stopped: no prompt opens any more; the downloads wait in their state, as saved.
            delete reinterpret_cast<CPromptRequest*>(wParam);
        } else {
            m_prompts.Step(reinterpret_cast<CPromptRequest*>(wParam));
        }
        // A prompt's modal loop dispatches messages too, so this code can also run inside an open
        // prompt. The test for an open request keeps such a nested call from reporting the stop
        // early.
        if (m_bStopPending && !m_prompts.GetOpenRequest()) {
            m_bStopPending = FALSE;
            ReportStopped();
        }
        return 0;
    case MsgSelChanged:
        if (wParam == IDC_DL_TABS)
            ApplyTabs();
        return 0;
    case 0x803B: {   // the tab strip's right click
        CWnd* pMain = AfxGetMainWnd();
        TrackContextMenu(5, pMain ? pMain->m_hWnd : m_hWnd, IDM_CONTEXT_MENUS, nullptr);
        return 0;
    }
    case MsgPropertiesOpen:
    case MsgPropertiesClose: {
        IDownloadItem* download = reinterpret_cast<IDownloadItem*>(wParam);
        if (download) {
            if (message == MsgPropertiesOpen)
                OpenPropertiesWindow(std::vector<IDownloadItem*>(1, download), TRUE);
            else
                ClosePropertiesWindowOf(download);
            download->Release();
        }
        return 0;
    }
    case MsgDownloadRows:
        OnRowsDelivered(reinterpret_cast<CDownloadItemArray*>(wParam));
        return 0;
    case MsgHybridNotify:
        OnHybridNotify(static_cast<int>(wParam), reinterpret_cast<IHybridItem*>(lParam));
        return 0;
    default:
        return CMainPage::WindowProc(message, wParam, lParam);
    }
}

BOOL CDownloadsPP::OnCmdMsg(UINT nID, int nCode, CCmdUI* pCmdUI)
{
    // Commands and their enabling pass through here often, so the header words follow a changed
    // full path setting without a notification of their own.
    UpdateHeaderWords();
    return CMainPage::OnCmdMsg(nID, nCode, pCmdUI);
}

BOOL CDownloadsPP::OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* pResult)
{
    const NMHDR* pHdr = reinterpret_cast<const NMHDR*>(lParam);
    if (pHdr && pHdr->hwndFrom == m_toolBar.m_hWnd && pHdr->code == TBN_DROPDOWN) {
        OnToolBarDropDown(reinterpret_cast<const NMTOOLBARA*>(lParam));
        *pResult = TBDDRET_DEFAULT;
        return TRUE;
    }
    return CMainPage::OnNotify(wParam, lParam, pResult);
}

// Replaces all rows with a delivered set and takes ownership of the array, which is deleted at the
// end. A null array leaves the list empty. The event lock is held throughout, so no event is
// queued against a half-replaced list.
void CDownloadsPP::OnRowsDelivered(CDownloadItemArray* rows)
{
    m_bRowsLoaded = TRUE;
    CSingleLock lock(&m_events.GetLock(), TRUE);
    // A new row set (the first one comes a moment after the start, when the user may already have chosen
    // rows that events brought) keeps the selection and the current row of the downloads still shown.
    std::vector<IUnknown*> selected;
    IUnknown* current = nullptr;
    IUnknown* focus = nullptr;
    for (const CRow& row : m_rows) {
        if (!row.pItem)
            continue;
        if (row.pItem->IsSelected())
            selected.push_back(row.pIdentity);
        if (m_rowsCtrl.IsCurrentItem(row.pItem))
            current = row.pIdentity;
        if (m_rowsCtrl.IsFocusItem(row.pItem))
            focus = row.pIdentity;
    }
    // The downloads of the new set are held by it, so no identity seen above can be reused by another one.
    RemoveAllRows();
    if (rows) {
        m_rows.reserve(rows->GetSize());
        for (int i = 0; i < rows->GetSize(); ++i) {
            IDownloadItem* download = rows->GetAt(i);
            if (!download)
                continue;
            int at = AddRowAt(download, FALSE, FALSE);
            // A negative index means no row was added for this download, so there is nothing to
            // select.
            if (at < 0)
                continue;
            IUnknown* identity = m_rows[at].pIdentity;
            if (std::find(selected.begin(), selected.end(), identity) != selected.end())
                m_rows[at].pItem->SetSelected(true);
            // The current row and the focus row are restored separately, as they may be different
            // rows. Both stay null when there was none before, and then match nothing.
            if (identity == current)
                m_rowsCtrl.SetCurrentItem(m_rows[at].pItem, false);
            if (identity == focus)
                m_rowsCtrl.SetCurrentItem(m_rows[at].pItem, true);
        }
    }
    delete rows;
    m_rowsCtrl.RequestLayout();
    UpdateToolBar();
}

// ---------------------------------------------------------------------------------------------------------
// Filter tabs

void CDownloadsPP::FillTabs()
{
    // Rebuilds the tab strip from the configured filters and selects the first tab, so an earlier
    // choice of tabs is not kept. The page's active filters are emptied first, so the view face
    // does not hand out the old selection while the tabs are rebuilt.
    if (!m_tabs.m_hWnd)
        return;
    {
        CSingleLock lock(&m_filterLock, TRUE);
        m_filters.RemoveAll();
    }
    m_tabs.RemoveAllTabs();
    CViewFilterArray* filters = ::GetFilters();
    int previousType = -1;
    for (int i = 0; i < filters->GetSize(); ++i) {
        CViewFilter* filter = filters->GetAt(i);
        // A separator goes between filters of different types and takes up a tab index of its own,
        // which is why the index is read again afterwards. Types 0, 0, 1 give tabs at 0 and 1, a
        // separator at 2 and a tab at 3.
        if (i > 0 && filter->m_iType != previousType)
            m_tabs.InsertSeparator(m_tabs.GetTabCount());
        previousType = filter->m_iType;
        int index = m_tabs.GetTabCount();
        m_tabs.InsertTab(index, filter->m_csName);
        m_tabs.SetTabData(index, filter);
    }
    if (CPowerTab* first = m_tabs.GetTab(0))
        first->m_bSelected = 1;
    ApplyTabs();
    RECT rc;
    GetClientRect(&rc);
    // New names can change the height of the tallest tab, on which the whole vertical layout
    // depends.
    OnSize(SIZE_RESTORED, rc.right, rc.bottom);
}

void CDownloadsPP::ApplyTabs()
{
    // Before the first row set has arrived, a tab change neither fills the active filters nor asks
    // the downloader for a refresh.
    if (!m_bRowsLoaded)
        return;
    {
        CSingleLock lock(&m_filterLock, TRUE);
        m_filters.RemoveAll();
        for (int i = 0; i < m_tabs.GetTabCount(); ++i) {
            CPowerTab* tab = m_tabs.GetTab(i);
            if (tab && tab->m_bSelected && !tab->IsSeparator() && tab->m_pData)
                m_filters.Add(static_cast<CViewFilter*>(tab->m_pData));
        }
        // At least one filter has to be active, so clearing the last tab selects the first one
        // again. Index 0 cannot be a separator, since FillTabs inserts one only after the first
        // filter.
        if (m_filters.GetSize() == 0 && m_tabs.GetTabCount() > 0) {
            CPowerTab* first = m_tabs.GetTab(0);
            first->m_bSelected = 1;
            if (first->m_pData)
                m_filters.Add(static_cast<CViewFilter*>(first->m_pData));
            m_tabs.Invalidate();
        }
    }
    // The filter lock ended with the block above, so no downloader code runs while the page holds
    // it.
    if (m_pDownloader)
        m_pDownloader->RefreshView();
}

// ---------------------------------------------------------------------------------------------------------
// Notifications of the two HybridCtrls

void CDownloadsPP::OnHybridNotify(int code, IHybridItem* pItem)
{
    switch (code) {
    case NotifyRightButtonUp: {
        CWnd* pMain = AfxGetMainWnd();
        TrackContextMenu(0, pMain ? pMain->m_hWnd : m_hWnd, IDM_CONTEXT_MENUS, nullptr);
        break;
    }
    case NotifyDoubleClick: {
        // The header sends its notifications here as well; a double click there, or on no item,
        // must not open the current download.
        if (!pItem || pItem->GetCtrl() != &m_rowsCtrl)
            break;
        IDownloadItem* current = nullptr;
        if (!GetCurrentDownload(&current))
            break;
        // Action 1 opens the properties and 2 launches the file. Action 3 depends on the download:
        // it launches a finished one and opens the properties of an unfinished one. Other values
        // do nothing.
        int action = GetDoubleClickAction();
        BOOL finished = current->IsFinished();
        current->Release();
        if (action == 1 || (action == 3 && !finished))
            OnProperties();
        else if (action == 2 || action == 3)
            OnLaunch();
        break;
    }
    case NotifyLinkClicked:
        OnToggleView(FALSE);
        break;
    case NotifyColumnResized:
        OnColumnResized();
        break;
    default:
        break;
    }
}

// Reverse of the conversion in OnSize: pixel widths become thousandths of the view without the
// picture column. With V 900, a column of 225 pixels is stored as 250. Shares survive a resize of
// the window, which pixel widths would not.
void CDownloadsPP::OnColumnResized()
{
    if (!m_pColumns)
        return;
    m_rowsCtrl.RecalcLayout();
    RECT view;
    m_rowsCtrl.GetViewRect(&view);
    int V = (view.right - view.left) - kPictureWidth;
    // In a window too narrow for more than the picture, the division below would fail or store
    // negative shares, so the previous settings are kept.
    if (V <= 0)
        return;
    for (int i = 1; i < ColumnCount; ++i)
        SetColWidth(i, m_pColumns->GetWidth(i) * 1000 / V);
    NormalizeColWidths();
    ForceRelayout(m_hWnd);
}

void CDownloadsPP::UpdateToolBar() { m_toolBar.UpdateButtons(this); }

void CDownloadsPP::CancelAllPrompts() { m_prompts.CancelAll(); }

void CDownloadsPP::ApplyLoginToQueuedPrompts(IDownloadItem* download, const char* user, const char* password)
{
    m_prompts.ApplyLogin(download, user, password);
}
