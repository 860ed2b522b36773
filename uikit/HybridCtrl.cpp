/*
 * Hosts a tree of layout items in one scrolling window. Changes are gathered and handled later
 * through posted messages: RequestLayout leads to RecalcLayout, which measures the tree and
 * adjusts the scroll bar, and QueueRepaint leads to DrainRepaintQueue, which paints single items.
 * OnPaint draws the full picture off screen. The pending flags and the repaint queue are guarded
 * by m_repaintLock. Focus, current, hover and capture items are counted references, which Reset
 * and ForgetItem drop when items go away.
 */
#include "uikit/HybridCtrl.h"

#include <algorithm>
#include <cstdlib>

#include "classlib/Gdi.h"
#include "classlib/OffscreenDC.h"
#include "uikit/HybridElements.h"
#include "uikit/HybridItem.h"
#include "uikit/IItemArrangement.h"
#include "uikit/ITextStyle.h"
#include "uikit/TextStyle.h"

const char* const CHybridCtrl::ClassName = "Orvane_HybridCtrl";

namespace
{
const UINT ScrollBarId = 1;
const DWORD ControlStyle = 0x56010000;   // WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS | WS_CLIPCHILDREN | WS_TABSTOP

// Registers the control's class once per process with the class library's window procedure.
bool RegisterHybridClass()
{
    static bool registered = false;
    if (registered)
        return true;
    WNDCLASSA probe = {};
    // The library's class is registered just to learn its window procedure, so that windows of the
    // named class are still served by the library's message dispatch.
    const char* libraryClass = CWnd::RegisterWndClass(CS_DBLCLKS | CS_OWNDC);
    if (!libraryClass || !::GetClassInfoA(AfxGetInstanceHandle(), libraryClass, &probe))
        return false;
    // No background brush is set, so the system erases nothing before a paint; the paint code must
    // cover each pixel of the view itself.
    WNDCLASSA wc = {};
    wc.style = CS_DBLCLKS | CS_OWNDC;
    wc.lpfnWndProc = probe.lpfnWndProc;
    wc.hInstance = AfxGetInstanceHandle();
    wc.lpszClassName = CHybridCtrl::ClassName;
    // A class that exists already counts as success.
    if (!::RegisterClassA(&wc) && ::GetLastError() != ERROR_CLASS_ALREADY_EXISTS)
        return false;
    registered = true;
    return true;
}
}

// A scroll position of -1 means "not known": the next GetScrollPos reads it from the bar.
CHybridCtrl::CHybridCtrl()
    : m_pRoot(nullptr), m_pRootArrangement(nullptr), m_pFocusItem(nullptr), m_pCurrentItem(nullptr),
      m_pHoverItem(nullptr), m_pCaptureItem(nullptr), m_background(::GetSysColor(COLOR_WINDOW)),
      m_wholeRepaintPending(false), m_hScrollBar(nullptr), m_scrollBarWidth(0), m_contentHeight(0),
      m_scrollPos(-1), m_tipRect(), m_scrollBarShown(false), m_lastVisibilityRelayout(0), m_hCursor(nullptr),
      m_mouseLeaveTimerRunning(false), m_contextMenuOpen(false), m_repaintQueue(true), m_lineStep(1),
      m_relayoutPosted(false), m_singleSelection(false), m_hoverSelects(false), m_rubberBandDrawn(false),
      m_rubberBandActive(false), m_autoScrollRunning(false), m_bandAnchorX(0), m_bandAnchorY(0), m_bandEndX(0),
      m_bandEndY(0), m_pStyles{nullptr, nullptr, nullptr}, m_inLayout(false)
{
}

CHybridCtrl::~CHybridCtrl()
{
    // The window must go while this object is still a CHybridCtrl. In the base destructor the
    // OnDestroy of this class would no longer be called, and the item tree would not be taken down
    // by Reset.
    if (m_hWnd)
        DestroyWindow();
    for (ITextStyle*& pStyle : m_pStyles)
        ReleaseCounted(pStyle);
    m_repaintQueue.RemoveAll();
    // Timers that were not killed still hold a reference to their sink.
    for (IHybridTimerSink*& pSink : m_timers)
        ReleaseCounted(pSink);
    ReleaseCounted(m_pCaptureItem);
    ReleaseCounted(m_pHoverItem);
    ReleaseCounted(m_pCurrentItem);
    ReleaseCounted(m_pFocusItem);
    ReleaseCounted(m_pRootArrangement);
    ReleaseCounted(m_pRoot);
}

BOOL CHybridCtrl::Create(CWnd* pParent, UINT nID, DWORD dwExStyle)
{
    return Create(pParent ? pParent->m_hWnd : nullptr, nID, dwExStyle);
}

BOOL CHybridCtrl::Create(HWND hParent, UINT nID, DWORD dwExStyle)
{
    if (!RegisterHybridClass())
        return FALSE;
    RECT empty = {};
    return CreateEx(dwExStyle, ClassName, "HybridCtrl", ControlStyle, empty, hParent, nID);
}

int CHybridCtrl::OnCreate(LPCREATESTRUCTA lpCreateStruct)
{
    int result = CWnd::OnCreate(lpCreateStruct);
    if (result == -1)
        return -1;
    // The root has no parent. It always gets a list arrangement, whose pointer is kept beside it
    // because hit tests and selection start there.
    m_pRoot = new CHybridItem(this, nullptr);
    m_pRoot->AddRef();
    m_pRoot->SetArrangement(ArrangeList);
    m_pRoot->GetArrangement(&m_pRootArrangement);
    COLORREF text = ::GetSysColor(COLOR_WINDOWTEXT);
    // The markup stores the three built-in styles through the addresses given, each address
    // followed by the values of its own S part. GetBuiltinStyle numbers them 1 to 3.
    PrintMarkup(this, "S(%r%c)S(%r%b%c)S(%r%s)", &m_pStyles[0], text, &m_pStyles[1], 700, text, &m_pStyles[2], 200);
    m_hScrollBar = ::CreateWindowExA(0, "SCROLLBAR", "", WS_CHILD | WS_VISIBLE | SBS_VERT | SBS_RIGHTALIGN, 0, 0, 0,
                                     0, m_hWnd, reinterpret_cast<HMENU>(static_cast<UINT_PTR>(ScrollBarId)),
                                     AfxGetInstanceHandle(), nullptr);
    // The control works without a tool tip, so a failure here does not fail the creation.
    if (m_toolTip.Create(m_hWnd, TTS_ALWAYSTIP))
        m_toolTip.Activate(TRUE);
    return result;
}

void CHybridCtrl::OnDestroy()
{
    // The items are removed while the window handle is still valid, so they can still kill timers
    // or give back the capture. No new root is made.
    Reset(false);
    if (m_toolTip.m_hWnd)
        m_toolTip.DestroyWindow();
    CWnd::OnDestroy();
}

// The index counts from 1; 0 or anything above 3 gives null. The style is not AddRef'd for the
// caller.
ITextStyle* CHybridCtrl::GetBuiltinStyle(int index) const
{
    return index >= 1 && index <= 3 ? m_pStyles[index - 1] : nullptr;
}

// On success the caller owns a reference and must release it.
bool CHybridCtrl::GetRootItem(IHybridItem** ppItem)
{
    if (!ppItem || !m_pRoot)
        return false;
    *ppItem = m_pRoot;
    m_pRoot->AddRef();
    return true;
}

bool CHybridCtrl::GetRootArrangement(IItemArrangement** ppArrangement)
{
    if (!ppArrangement || !m_pRootArrangement)
        return false;
    *ppArrangement = m_pRootArrangement;
    m_pRootArrangement->AddRef();
    return true;
}

bool CHybridCtrl::IsRootItem(IHybridItem* pItem) { return m_pRoot && IsSameObject(pItem, m_pRoot); }

void CHybridCtrl::RecalcLayout()
{
    if (!m_pRoot)
        return;
    {
        CSingleLock lock(&m_repaintLock, TRUE);
        // Cleared before the early return below. If it stayed set, RequestLayout would post
        // nothing more and QueueRepaint would drop each item.
        m_relayoutPosted = false;
    }
    RECT view;
    GetViewRect(&view);
    int width = view.right - view.left;
    if (width <= 0)
        return;
    // Item rectangles are kept in content coordinates: the scroll position counts as 0 meanwhile, and size
    // changes found during the run do not ask for another one.
    m_inLayout = true;
    // Just the width is given. As the root starts at 0, the bottom that Layout returns is also the
    // height of the content.
    m_pRoot->SetRect({0, 0, width, 0});
    m_contentHeight = m_pRoot->Layout(true);
    m_inLayout = false;
    UpdateScrollBar();
}

void CHybridCtrl::RequestLayout()
{
    if (!m_hWnd || m_inLayout)
        return;
    {
        CSingleLock lock(&m_repaintLock, TRUE);
        // One message serves all requests made until it is handled.
        if (m_relayoutPosted)
            return;
        m_relayoutPosted = true;
    }
    PostMessage(MsgHybridRelayout);
}

void CHybridCtrl::UpdateScrollBar()
{
    if (!m_hScrollBar)
        return;
    RECT client;
    GetClientRect(&client);
    int viewHeight = client.bottom - client.top;
    // Compared with the full client height. Without overflow the range is set to 0..0, which
    // ScrollTo takes as the sign that there is nothing to scroll.
    bool show = m_contentHeight > viewHeight;
    SCROLLINFO si = {};
    si.cbSize = sizeof(si);
    si.fMask = SIF_RANGE | SIF_PAGE;
    si.nMin = 0;
    si.nMax = show ? m_contentHeight : 0;
    si.nPage = show ? static_cast<UINT>(viewHeight) : 0;
    ::SetScrollInfo(m_hScrollBar, SB_CTL, &si, TRUE);
    ::EnableWindow(m_hScrollBar, show);
    ::ShowWindow(m_hScrollBar, show ? SW_SHOWNA : SW_HIDE);
    // A new range can make the system move the position, so the remembered value is dropped and
    // read afresh.
    m_scrollPos = -1;
    GetScrollPos();
    // If the bar neither came nor went, the view width is unchanged and a repaint is enough.
    // Otherwise the content must be laid out again for the new width.
    if (show == m_scrollBarShown) {
        InvalidateAll(FALSE);
        ::InvalidateRect(m_hScrollBar, nullptr, TRUE);
        return;
    }
    m_scrollBarShown = show;
    DWORD now = ::GetTickCount();
    // Showing the bar changes the width, which can change the height and with it the need for the
    // bar. The limit of one relayout per second keeps this from going round without pause. The
    // unsigned subtraction stays right when the tick count wraps.
    if (now - m_lastVisibilityRelayout > 1000) {
        m_lastVisibilityRelayout = now;
        RequestLayout();
    } else {
        // No second relayout within the second, but the picture must follow the bar.
        InvalidateAll(FALSE);
    }
}

void CHybridCtrl::OnSize(UINT nType, int cx, int cy)
{
    CWnd::OnSize(nType, cx, cy);
    if (m_hScrollBar) {
        RECT bar;
        ::GetWindowRect(m_hScrollBar, &bar);
        int w = bar.right - bar.left;
        // The bar is created with width 0, so the first sizing takes the system's scroll bar
        // width.
        if (w <= 0)
            w = ::GetSystemMetrics(SM_CXVSCROLL);
        m_scrollBarWidth = w;
        ::MoveWindow(m_hScrollBar, cx - w, 0, w, cy, TRUE);
    }
    // Runs with the old content height; the layout requested next brings the new one.
    UpdateScrollBar();
    RequestLayout();
}

void CHybridCtrl::GetViewRect(RECT* pRect)
{
    if (!pRect)
        return;
    *pRect = {};
    if (!m_hWnd)
        return;
    GetClientRect(pRect);
    // The max keeps the width from becoming negative when the window is narrower than the bar.
    if (m_scrollBarShown)
        pRect->right = std::max(pRect->left, pRect->right - m_scrollBarWidth);
}

int CHybridCtrl::GetScrollPos()
{
    // Layout works in content coordinates, so code that asks for the position while it runs must
    // get 0.
    if (m_inLayout)
        return 0;
    if (m_scrollPos == -1 && m_hScrollBar)
        m_scrollPos = ::GetScrollPos(m_hScrollBar, SB_CTL);
    return m_scrollPos < 0 ? 0 : m_scrollPos;
}

void CHybridCtrl::ScrollTo(int y)
{
    if (!m_hScrollBar || !::IsWindow(m_hScrollBar))
        return;
    SCROLLINFO si = {};
    si.cbSize = sizeof(si);
    si.fMask = SIF_ALL;
    ::GetScrollInfo(m_hScrollBar, SB_CTL, &si);
    if (si.nMin == 0 && si.nMax == 0)
        return;
    // The highest position the bar can reach. Example: content 500 and a view of 200 give 500 -
    // 200 + 1 = 301.
    int limit = std::max(0, si.nMax - static_cast<int>(si.nPage) + 1);
    y = std::max(0, std::min(y, limit));
    int old = GetScrollPos();
    if (y == old)
        return;
    // The existing pixels are shifted and just the uncovered strip is marked for painting: from 40
    // to 100 the picture moves up by 60. The paint message comes later and finds the new position
    // already set.
    RECT view;
    GetViewRect(&view);
    ::ScrollWindowEx(m_hWnd, 0, old - y, &view, &view, nullptr, nullptr, SW_INVALIDATE);
    ::SetScrollPos(m_hScrollBar, SB_CTL, y, TRUE);
    m_scrollPos = -1;
    // Hover, cursor, tool tip and a rubber band follow the moved content: the cursor is set where it is so
    // that the system sends a mouse move; where setting it in place sends none, one is posted.
    POINT pt;
    if (::GetCursorPos(&pt)) {
        ::SetCursorPos(pt.x, pt.y);
        RECT window;
        GetWindowRect(&window);
        if (::PtInRect(&window, pt) || ::GetCapture() == m_hWnd) {
            ScreenToClient(&pt);
            // The posted move must carry the same button and key flags as a real one, or a running
            // drag would look finished.
            WPARAM keys = (::GetKeyState(VK_LBUTTON) & 0x8000 ? MK_LBUTTON : 0) |
                          (::GetKeyState(VK_SHIFT) & 0x8000 ? MK_SHIFT : 0) |
                          (::GetKeyState(VK_CONTROL) & 0x8000 ? MK_CONTROL : 0);
            PostMessage(WM_MOUSEMOVE, keys, MAKELPARAM(pt.x, pt.y));
        }
    }
}

void CHybridCtrl::OnVScroll(UINT code)
{
    RECT view;
    GetViewRect(&view);
    int viewHeight = view.bottom - view.top;
    int pos = GetScrollPos();
    switch (code) {
    case SB_LINEUP: pos -= m_lineStep; break;
    case SB_LINEDOWN: pos += m_lineStep; break;
    case SB_PAGEUP: pos -= viewHeight; break;
    case SB_PAGEDOWN: pos += viewHeight; break;
    case SB_THUMBPOSITION:
    case SB_THUMBTRACK: {
        // The tracking position is read from the bar because the scroll message itself carries
        // just 16 bits, too few for tall content.
        SCROLLINFO si = {};
        si.cbSize = sizeof(si);
        si.fMask = SIF_TRACKPOS;
        ::GetScrollInfo(m_hScrollBar, SB_CTL, &si);
        pos = si.nTrackPos;
        break;
    }
    case SB_TOP: pos = 0; break;
    // May lie beyond the last valid position; ScrollTo clamps it.
    case SB_BOTTOM: pos = m_contentHeight - 1; break;
    default: break;
    }
    ScrollTo(pos);
}

void CHybridCtrl::OnMouseWheel(int delta)
{
    // The wheel is ignored while a rubber band is being drawn.
    if (m_rubberBandActive)
        return;
    UINT lines = 3;
    if (!::SystemParametersInfoA(SPI_GETWHEELSCROLLLINES, 0, &lines, 0))
        lines = 3;
    int notches = delta / 120;
    if (notches == 0)
        return;
    // A line counts as 20 pixels here, and turning away from the user scrolls up. Example: delta
    // 120 with 3 lines moves by 60 pixels towards the top.
    int pos = GetScrollPos() - notches * static_cast<int>(lines) * 20;
    pos = std::min(pos, m_contentHeight - 1);
    ScrollTo(std::max(pos, 0));
}

void CHybridCtrl::EnsureVisible(IHybridItem* pItem)
{
    if (!pItem || !m_hWnd)
        return;
    // The reference travels with the message and is released by OnEnsureVisible, or right here if
    // posting fails. Posting also lets a relayout requested earlier run first, so the item's place
    // is up to date.
    pItem->AddRef();
    if (!PostMessage(MsgHybridEnsureVisible, reinterpret_cast<WPARAM>(pItem)))
        pItem->Release();
}

void CHybridCtrl::OnEnsureVisible(IHybridItem* pItem)
{
    RECT rc, view;
    pItem->GetRect(&rc);
    GetViewRect(&view);
    // Item rectangles are relative to the view, so adding the position gives content coordinates.
    // Example: view 0..200, position 40, item 250..290: the target is 290 + 40 - 200 = 130, which
    // puts the item's bottom at 200.
    int pos = GetScrollPos();
    if (rc.bottom > view.bottom)
        ScrollTo(rc.bottom + pos - (view.bottom - view.top));
    else if (rc.top < view.top)
        ScrollTo(rc.top + pos);
    pItem->Release();
}

void CHybridCtrl::InvalidateAll(BOOL bErase)
{
    {
        CSingleLock lock(&m_repaintLock, TRUE);
        // Until OnPaint clears the flag, QueueRepaint skips single items, as the full paint will
        // cover them.
        m_wholeRepaintPending = true;
    }
    if (m_hWnd)
        ::InvalidateRect(m_hWnd, nullptr, bErase);
}

void CHybridCtrl::SetBackgroundColor(COLORREF color)
{
    m_background = color;
    if (m_pStyles[0])
        m_pStyles[0]->SetBackColor(color);
    if (m_pRoot)
        m_pRoot->SetColor(color);
    InvalidateAll(FALSE);
}

// DrawFocusRect inverts pixels, so the same call draws the band and, at the same place, removes
// it. This works just while the pixels below are unchanged; m_rubberBandDrawn records which state
// the screen is in. The band's corners are content coordinates. An empty band is not drawn and
// leaves the flag alone.
void CHybridCtrl::ToggleRubberBand(HDC hDC)
{
    RECT rc = {std::min(m_bandAnchorX, m_bandEndX), std::min(m_bandAnchorY, m_bandEndY),
               std::max(m_bandAnchorX, m_bandEndX), std::max(m_bandAnchorY, m_bandEndY)};
    if (rc.right == rc.left && rc.bottom == rc.top)
        return;
    ::OffsetRect(&rc, 0, -GetScrollPos());
    ::SetTextColor(hDC, 0);
    ::SetBkColor(hDC, HybridWhite);
    ::DrawFocusRect(hDC, &rc);
    m_rubberBandDrawn = !m_rubberBandDrawn;
}

void CHybridCtrl::PaintAll(HDC hDC)
{
    bool wasDrawn = m_rubberBandDrawn;
    // The band is taken off before the items change the pixels below it; removing it afterwards
    // would leave traces.
    if (m_rubberBandDrawn)
        ToggleRubberBand(hDC);
    CDC dc(hDC);
    if (m_pRoot)
        m_pRoot->Paint(&dc);
    RECT view;
    GetViewRect(&view);
    // The items cover the view down to the end of the content, and the rest is filled here.
    // Example: content 150 in a view of 300 fills 150..300.
    int top = std::max(static_cast<int>(view.top), m_contentHeight - GetScrollPos());
    if (top < view.bottom)
        dc.FillSolidRect({view.left, top, view.right, view.bottom}, m_background);
    if (wasDrawn || m_rubberBandActive)
        ToggleRubberBand(hDC);
}

void CHybridCtrl::OnPaint()
{
    {
        CSingleLock lock(&m_repaintLock, TRUE);
        // Cleared before painting, so that a change made during the paint can ask for another one.
        m_wholeRepaintPending = false;
    }
    // This pair just marks the window as valid, which stops further paint messages. The drawing
    // uses a client DC because the full view is painted, not merely the invalid part.
    PAINTSTRUCT ps;
    ::BeginPaint(m_hWnd, &ps);
    ::EndPaint(m_hWnd, &ps);
    CClientDC dc(m_hWnd);
    RECT client;
    GetClientRect(&client);
    int w = client.right, h = client.bottom;
    if (w <= 0 || h <= 0)
        return;
    // The whole picture is made off screen and copied in one operation: no flicker.
    COffscreenDC picture(dc, w, h);
    // Without a bitmap the picture is drawn straight to the window.
    if (!picture.Valid()) {
        PaintAll(dc);
        return;
    }
    bool bandDrawn = m_rubberBandDrawn;
    m_rubberBandDrawn = false;   // the off-screen picture has no band yet
    PaintAll(picture);
    // PaintAll draws an active band itself. This adds one that was on the screen without being
    // active; the test of the flag prevents a second toggle, which would erase it.
    if (!m_rubberBandDrawn && (bandDrawn || m_rubberBandActive))
        ToggleRubberBand(picture);
    RECT view;
    GetViewRect(&view);
    // Copies up to the view's right border, leaving the scroll bar's strip out.
    picture.CopyTo(dc, 0, 0, view.right, h);
}

void CHybridCtrl::QueueRepaint(IHybridItem* pItem)
{
    if (!pItem || !m_hWnd)
        return;
    CSingleLock lock(&m_repaintLock, TRUE);
    // A pending full repaint or relayout will show the item anyway.
    if (m_wholeRepaintPending || m_relayoutPosted)
        return;
    bool wasEmpty = m_repaintQueue.IsEmpty();
    m_repaintQueue.Add(pItem);
    // Just the first item of an empty queue posts the message. If that fails the queue is emptied
    // again, or later items would wait for a message that never comes.
    if (wasEmpty && !::PostMessageA(m_hWnd, MsgHybridRepaint, 0, 0))
        m_repaintQueue.RemoveAll();
}

void CHybridCtrl::DrainRepaintQueue()
{
    {
        CSingleLock lock(&m_repaintLock, TRUE);
        if (m_repaintQueue.IsEmpty())
            return;
    }
    CClientDC dc(m_hWnd);
    // The band stays off for the whole run and is put back once at the end.
    bool wasDrawn = m_rubberBandDrawn;
    if (wasDrawn)
        ToggleRubberBand(dc);
    for (;;) {
        IHybridItem* pItem = nullptr;
        {
            CSingleLock lock(&m_repaintLock, TRUE);
            if (m_repaintQueue.IsEmpty())
                break;
            pItem = m_repaintQueue.Get<IHybridItem>(0);
            // The item needs its own reference, as removing it from the queue can release the last
            // one. It is painted outside the lock, so others can queue items meanwhile; those are
            // painted in this same run.
            pItem->AddRef();
            m_repaintQueue.RemoveAt(0);
        }
        pItem->Paint(&dc);
        pItem->Release();
    }
    if (wasDrawn)
        ToggleRubberBand(dc);
}

void CHybridCtrl::Reset(bool recreateRoot)
{
    ReleaseCounted(m_pFocusItem);
    ReleaseCounted(m_pCurrentItem);
    ReleaseCounted(m_pHoverItem);
    if (m_pCaptureItem) {
        ReleaseCounted(m_pCaptureItem);
        if (m_hWnd && ::GetCapture() == m_hWnd)
            ::ReleaseCapture();
    }
    if (m_pRootArrangement) {
        IHybridItem* pRoot = m_pRoot;
        // The extra reference keeps the root alive until its removal has finished, even if members
        // that point to it are cleared on the way.
        pRoot->AddRef();
        RemoveItem(pRoot);
        pRoot->Release();
        ReleaseCounted(m_pRootArrangement);
        ReleaseCounted(m_pRoot);
        if (recreateRoot) {
            m_pRoot = new CHybridItem(this, nullptr);
            m_pRoot->AddRef();
            m_pRoot->SetArrangement(ArrangeList);
            m_pRoot->GetArrangement(&m_pRootArrangement);
        }
    }
    // Done last, because removing the items may have queued repaints for them.
    CSingleLock lock(&m_repaintLock, TRUE);
    m_repaintQueue.RemoveAll();
}

void CHybridCtrl::ForgetItem(IHybridItem* pItem)
{
    if (!pItem)
        return;
    // Items are compared by object identity, since pointers to different interfaces of one item
    // can differ. Focus and current item are changed through SetCurrentItem; hover and capture
    // just drop their reference.
    if (m_pFocusItem && IsSameObject(m_pFocusItem, pItem))
        SetCurrentItem(nullptr, true);
    if (m_pCurrentItem && IsSameObject(m_pCurrentItem, pItem))
        SetCurrentItem(nullptr, false);
    if (m_pHoverItem && IsSameObject(m_pHoverItem, pItem))
        ReleaseCounted(m_pHoverItem);
    if (m_pCaptureItem && IsSameObject(m_pCaptureItem, pItem)) {
        ReleaseCounted(m_pCaptureItem);
        if (m_hWnd && ::GetCapture() == m_hWnd)
            ::ReleaseCapture();
    }
}

void CHybridCtrl::RemoveItem(IHybridItem* pItem)
{
    if (!pItem)
        return;
    pItem->Remove();
}

void CHybridCtrl::RemoveItems(CUnknownArray& items, bool empty)
{
    // The array still holds its references while the items are removed. If it is not emptied, the
    // caller keeps a list of detached items.
    for (int i = 0; i < items.GetSize(); i++)
        RemoveItem(items.Get<IHybridItem>(i));
    if (empty)
        items.RemoveAll();
}

void CHybridCtrl::ClearSelection()
{
    if (m_pRootArrangement)
        m_pRootArrangement->SelectAll(false);
}

void CHybridCtrl::GetSelectedItems(CUnknownArray& items, IHybridItem* pStart)
{
    if (!pStart)
        pStart = m_pRoot;
    if (!pStart)
        return;
    // A framed item stands for itself: it is added if selected, and its children are not searched.
    // Results are appended to what the array already holds.
    if (pStart->GetStyle() & StyleFramed) {
        if (pStart->IsSelected())
            items.Add(pStart);
        return;
    }
    IItemArrangement* pArrangement = nullptr;
    if (pStart->GetArrangement(&pArrangement)) {
        pArrangement->GetSelectedItems(items);
        pArrangement->Release();
    }
}

void CHybridCtrl::GetFocusableItems(CUnknownArray& items, IHybridItem* pStart)
{
    if (!pStart)
        pStart = m_pRoot;
    if (!pStart)
        return;
    // An invisible item hides its whole subtree from the search. Otherwise an item comes before
    // its children, so the result is in tree order.
    if (!pStart->IsVisible())
        return;
    IHybridElement* pElement = nullptr;
    if (pStart->GetElement(&pElement)) {
        if (pElement->CanFocus() && pElement->IsEnabled())
            items.Add(pStart);
        pElement->Release();
    }
    IItemArrangement* pArrangement = nullptr;
    if (pStart->GetArrangement(&pArrangement)) {
        // The children are copied out first, so the arrangement can be released before the
        // recursion.
        CUnknownArray children;
        pArrangement->GetChildren(children);
        pArrangement->Release();
        for (int i = 0; i < children.GetSize(); i++)
            GetFocusableItems(items, children.Get<IHybridItem>(i));
    }
}

bool CHybridCtrl::CreateTextStyle(ITextStyle** ppStyle)
{
    if (!ppStyle)
        return false;
    *ppStyle = new CTextStyle;
    return true;
}

UINT CHybridCtrl::SetElementTimer(UINT periodMs, IHybridTimerSink* pSink)
{
    // The slot index is also the window timer's id, and the lowest free slot is used again.
    // Example: with 0 and 2 taken the new timer gets 1. Slots are not removed from the vector, as
    // that would change the ids of running timers.
    size_t slot = 0;
    while (slot < m_timers.size() && m_timers[slot])
        slot++;
    if (slot == m_timers.size())
        m_timers.push_back(nullptr);
    if (pSink)
        pSink->AddRef();
    m_timers[slot] = pSink;
    SetTimer(slot, periodMs);
    return static_cast<UINT>(slot);
}

void CHybridCtrl::KillElementTimer(UINT timerId)
{
    if (timerId >= m_timers.size() || !m_timers[timerId])
        return;
    KillTimer(timerId);
    ReleaseCounted(m_timers[timerId]);
}

void CHybridCtrl::OnTimer(UINT_PTR nIDEvent)
{
    // The control's own two ids are tested first; the others are looked up in the table of sinks.
    if (nIDEvent == TimerMouseLeave) {
        OnMouseLeaveTimer();
        return;
    }
    if (nIDEvent == TimerAutoScroll) {
        OnAutoScrollTimer();
        return;
    }
    if (nIDEvent < m_timers.size() && m_timers[nIDEvent]) {
        IHybridTimerSink* pSink = m_timers[nIDEvent];
        // A sink may kill its own timer in the call, which releases the table's reference; this
        // one keeps it alive until the call returns.
        pSink->AddRef();
        pSink->OnTimer(static_cast<UINT>(nIDEvent));
        pSink->Release();
        return;
    }
    CWnd::OnTimer(nIDEvent);
}

void CHybridCtrl::SetCaptureItem(IHybridItem* pItem)
{
    // AddRef comes before the release, so setting the same item again can't destroy it.
    if (pItem)
        pItem->AddRef();
    ReleaseCounted(m_pCaptureItem);
    m_pCaptureItem = pItem;
    if (m_hWnd)
        ::SetCapture(m_hWnd);
}

void CHybridCtrl::ReleaseCaptureItem(IHybridItem* pItem)
{
    // An item that does not hold the capture can't end another one's.
    if (!m_pCaptureItem || !IsSameObject(m_pCaptureItem, pItem))
        return;
    ReleaseCounted(m_pCaptureItem);
    if (m_hWnd && ::GetCapture() == m_hWnd)
        ::ReleaseCapture();
}

bool CHybridCtrl::IsCaptureItem(IHybridItem* pItem) { return m_pCaptureItem && IsSameObject(m_pCaptureItem, pItem); }

void CHybridCtrl::Notify(int code, IHybridItem* pItem)
{
    // Sent, not posted: the parent has handled the code when Notify returns, so the item needs no
    // extra reference.
    if (m_hWnd)
        ::SendMessageA(::GetParent(m_hWnd), MsgHybridNotify, static_cast<WPARAM>(code), reinterpret_cast<LPARAM>(pItem));
}

bool CHybridCtrl::HitTestRoot(POINT pt, IHybridItem** ppItem)
{
    *ppItem = nullptr;
    return m_pRootArrangement && m_pRootArrangement->HitTest(pt, ppItem) && *ppItem;
}

LRESULT CHybridCtrl::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    // The coordinates are read as signed values, because a captured mouse can be left of or above
    // the window.
    POINT pt = {GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
    switch (message) {
    case MsgHybridRelayout:
        RecalcLayout();
        return 0;
    case MsgHybridEnsureVisible:
        if (wParam)
            OnEnsureVisible(reinterpret_cast<IHybridItem*>(wParam));
        return 0;
    case MsgHybridRepaint:
        DrainRepaintQueue();
        return 0;
    case WM_VSCROLL:
        OnVScroll(LOWORD(wParam));
        return 0;
    case WM_MOUSEWHEEL:
        OnMouseWheel(GET_WHEEL_DELTA_WPARAM(wParam));
        return 0;
    case WM_LBUTTONDOWN:
        OnButtonDown(true, static_cast<UINT>(wParam), pt);
        return 0;
    case WM_RBUTTONDOWN:
        OnButtonDown(false, static_cast<UINT>(wParam), pt);
        return 0;
    case WM_LBUTTONUP:
        OnLButtonUp(static_cast<UINT>(wParam), pt);
        return 0;
    case WM_RBUTTONUP:
        OnRButtonUp(static_cast<UINT>(wParam), pt);
        return 0;
    case WM_LBUTTONDBLCLK:
        OnLButtonDblClk(static_cast<UINT>(wParam), pt);
        return 0;
    // Swallowed, so the second press of a fast right double click starts nothing.
    case WM_RBUTTONDBLCLK:
        return 0;
    case WM_MOUSEMOVE:
        OnMouseMove(static_cast<UINT>(wParam), pt);
        return 0;
    case WM_GETDLGCODE:
        // Inside a dialog this brings the arrow keys, Tab and characters to the control instead of
        // to the dialog's own navigation.
        return DLGC_WANTARROWS | DLGC_WANTCHARS | DLGC_WANTTAB;
    case WM_KEYDOWN:
    case WM_SYSKEYDOWN:
    case WM_KEYUP:
        // Keys that are not used go on to the base class, which keeps system keys such as Alt+F4
        // working.
        if (OnDispatchedKey(message, wParam, lParam))
            return 0;
        return CWnd::WindowProc(message, wParam, lParam);
    default:
        return CWnd::WindowProc(message, wParam, lParam);
    }
}

// Reads the leading number of the selected text: "12 px" gives 12. No selection and a text without
// a number both give 0.
int GetComboIntValue(IComboElement* pCombo)
{
    if (!pCombo || pCombo->GetCurSel() < 0)
        return 0;
    const char* text = pCombo->GetString(pCombo->GetCurSel());
    return text ? static_cast<int>(strtol(text, nullptr, 10)) : 0;
}

void SelectComboIntValue(IComboElement* pCombo, int value)
{
    if (!pCombo)
        return;
    // The first entry with that number wins; without a match the selection stays as it is.
    for (int i = 0; i < pCombo->GetCount(); i++) {
        const char* text = pCombo->GetString(i);
        if (text && static_cast<int>(strtol(text, nullptr, 10)) == value) {
            pCombo->SetCurSel(i);
            return;
        }
    }
}

void FitDialogToHybridCtrl(CWnd* pDialog, CHybridCtrl* pCtrl)
{
    if (!pDialog || !pCtrl || !pDialog->m_hWnd || !pCtrl->m_hWnd)
        return;
    RECT client;
    pDialog->GetClientRect(&client);
    int width = client.right - client.left;
    // The width must be set first because the content height depends on it. The layout is then run
    // directly, as a posted one would come too late for the next lines.
    pCtrl->MoveWindow(0, 0, width, 0);
    pCtrl->RecalcLayout();
    // Taller content is limited to 300 pixels and scrolls.
    int height = std::min(pCtrl->GetContentHeight(), 300);
    pCtrl->MoveWindow(0, 0, width, height);
    int y = height + 6;
    HWND hOk = pDialog->GetDlgItem(IDOK);
    HWND hCancel = pDialog->GetDlgItem(IDCANCEL);
    // Both buttons take the size of OK and stand at the right, 6 pixels apart. Example: width 300
    // and buttons 75 wide put Cancel at 219 and OK at 138.
    if (hOk && hCancel) {
        RECT ok;
        ::GetWindowRect(hOk, &ok);
        int w = ok.right - ok.left, h = ok.bottom - ok.top;
        ::MoveWindow(hCancel, width - w - 6, y, w, h, TRUE);
        ::MoveWindow(hOk, width - 2 * w - 12, y, w, h, TRUE);
        y += h + 6;
    }
    // The client size wanted is turned into a window size by adding the borders and caption of the
    // dialog's styles, without a menu.
    RECT rc = {0, 0, width, y};
    ::AdjustWindowRectEx(&rc, pDialog->GetStyle(), FALSE, pDialog->GetExStyle());
    pDialog->SetWindowPos(nullptr, 0, 0, rc.right - rc.left, rc.bottom - rc.top,
                          SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
}
