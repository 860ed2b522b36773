/*
 * Ties window objects to their HWNDs and turns window messages into virtual handler calls.
 * CreateEx leaves the object in a per-thread slot, and StdWndProc binds it when the first message
 * of a window without an object arrives; later messages find it through the window property.
 * Dispatch records the message in m_cur, calls WindowProc and through it the typed handler, and
 * Default replays m_cur to the previous or system procedure. Dispatch also counts nested handlers,
 * so that PostNcDestroy, which may delete the object, comes last.
 */
#include <windows.h>

#include <map>
#include <tuple>

#include "classlib/OwnerDraw.h"
#include "classlib/WinApp.h"
#include "classlib/Wnd.h"

namespace {

// Bind, Unbind and FromHandle share this property name; the property holds the plain object
// pointer, so it must be removed before the object dies.
const char kObjectProp[] = "TwWndObject";

// The object whose window CreateEx is creating on this thread, bound at the window's first message.
thread_local CWnd* t_pCreating = nullptr;
// Set when the window being created reached its object (see LastCreateReachedObject).
thread_local bool t_bCreateReachedObject = false;

}  // namespace

CWnd::CWnd() : m_hWnd(nullptr), m_pfnSuper(nullptr), m_bCreated(false), m_cur{0, 0, 0}, m_nDispatchDepth(0),
      m_bNcDestroyPending(false) {}

CWnd::~CWnd()
{
    // After PostNcDestroy the handle is already null and nothing is left to do. When an object is
    // deleted with its window alive, the derived parts are gone by now, so the messages of
    // DestroyWindow reach only the handlers of CWnd, and its empty PostNcDestroy cannot delete a
    // second time.
    if (m_hWnd) {
        if (m_bCreated && ::IsWindow(m_hWnd))
            ::DestroyWindow(m_hWnd);   // WM_NCDESTROY unbinds
        if (m_hWnd)
            Unbind();
    }
}

CWnd* CWnd::FromHandle(HWND hWnd)
{
    if (!hWnd)
        return nullptr;
    return static_cast<CWnd*>(::GetPropA(hWnd, kObjectProp));
}

const char* CWnd::RegisterWndClass(UINT nClassStyle, HCURSOR hCursor, HBRUSH hbrBackground, HICON hIcon)
{
    // Only the user-interface thread registers classes; the table is therefore not locked.
    static std::map<std::tuple<UINT, HCURSOR, HBRUSH, HICON>, CString> classes;
    auto key = std::make_tuple(nClassStyle, hCursor, hbrBackground, hIcon);
    auto it = classes.find(key);
    // The returned pointer refers to the text inside the map entry. Entries are never erased and
    // map nodes do not move, so callers may keep it.
    if (it != classes.end())
        return it->second;
    CString name;
    name.Format("TwWnd:%x:%p:%p:%p", nClassStyle, (void*)hCursor, (void*)hbrBackground, (void*)hIcon);
    WNDCLASSA wc = {};
    wc.style = nClassStyle;
    wc.lpfnWndProc = StdWndProc;
    wc.hInstance = AfxGetInstanceHandle();
    wc.hCursor = hCursor;
    wc.hbrBackground = hbrBackground;
    wc.hIcon = hIcon;
    wc.lpszClassName = name;
    // The name spells out all four attributes, so an existing class of that name is taken as the
    // same one. A failure is not stored, and the next call tries again.
    if (!::RegisterClassA(&wc) && ::GetLastError() != ERROR_CLASS_ALREADY_EXISTS)
        return nullptr;
    return classes.emplace(key, name).first->second;
}

BOOL CWnd::CreateEx(DWORD dwExStyle, const char* lpszClassName, const char* lpszWindowName, DWORD dwStyle,
                    const RECT& rect, CWnd* pParentWnd, UINT_PTR nID, LPVOID lpParam)
{
    // Only this overload is virtual: an override of it does not see calls made directly with an
    // HWND parent.
    return CreateEx(dwExStyle, lpszClassName, lpszWindowName, dwStyle, rect,
                    pParentWnd ? pParentWnd->m_hWnd : nullptr, nID, lpParam);
}

BOOL CWnd::CreateEx(DWORD dwExStyle, const char* lpszClassName, const char* lpszWindowName, DWORD dwStyle,
                    const RECT& rect, HWND hParent, UINT_PTR nID, LPVOID lpParam)
{
    // An object serves one window at a time; a bound object must be released or its window
    // destroyed before it can create another.
    if (m_hWnd || !lpszClassName)
        return FALSE;
    CWnd* pPrevious = t_pCreating;
    t_pCreating = this;
    t_bCreateReachedObject = false;
    // The rectangle is turned into position and size: {10, 20, 110, 70} creates a window at (10,
    // 20) that is 100 wide and 50 high.
    HWND hWnd = ::CreateWindowExA(dwExStyle, lpszClassName, lpszWindowName, dwStyle, rect.left, rect.top,
                                  rect.right - rect.left, rect.bottom - rect.top, hParent,
                                  reinterpret_cast<HMENU>(nID), AfxGetInstanceHandle(), lpParam);
    // StdWndProc empties the slot when it binds. If this object is still in it, the window's
    // messages go to another procedure, or creation failed before the first message.
    bool reached = t_pCreating != this;
    if (!reached)
        t_pCreating = pPrevious;
    // The flag is written again here because handlers that ran during the creation may have called
    // CreateEx themselves and changed it.
    if (!hWnd) {
        t_bCreateReachedObject = reached;   // this object may be gone: touch no member
        return FALSE;
    }
    // A system control has handled WM_CREATE before it is taken over here, so OnCreate is not
    // called for it; its set-up belongs in PreSubclassWindow, which SubclassWindow calls.
    if (!m_hWnd) {
        if (!SubclassWindow(hWnd)) {   // a system class: take it over now
            ::DestroyWindow(hWnd);
            return FALSE;
        }
    } else {
        // By now OnCreate and any OnSize sent during creation have run, so this hook comes after
        // them for our own classes.
        PreSubclassWindow();   // a class of ours, bound since its first message
    }
    m_bCreated = true;
    return TRUE;
}

bool CWnd::LastCreateReachedObject() { return t_bCreateReachedObject; }

BOOL CWnd::DestroyWindow()
{
    if (!m_hWnd)
        return FALSE;
    // WM_DESTROY and WM_NCDESTROY are handled before this returns, so a self-deleting object may
    // be gone and the caller must not use it afterwards. Subclassed and attached windows are
    // destroyed as well.
    return ::DestroyWindow(m_hWnd);
}

void CWnd::Bind(HWND hWnd)
{
    // Bind checks nothing itself; its callers make sure that the object has no window and the
    // window has no object.
    m_hWnd = hWnd;
    ::SetPropA(hWnd, kObjectProp, this);
}

void CWnd::Unbind()
{
    // A second call does nothing. Clearing m_bCreated below also means that the destructor no
    // longer destroys a window that has been released.
    if (!m_hWnd)
        return;
    ::RemovePropA(m_hWnd, kObjectProp);
    if (m_pfnSuper) {
        // Give the window its previous procedure back only when nobody subclassed it after us.
        if (reinterpret_cast<WNDPROC>(::GetWindowLongPtrA(m_hWnd, GWLP_WNDPROC)) == StdWndProc)
            ::SetWindowLongPtrA(m_hWnd, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(m_pfnSuper));
        m_pfnSuper = nullptr;
    }
    m_hWnd = nullptr;
    m_bCreated = false;
}

BOOL CWnd::SubclassWindow(HWND hWnd)
{
    if (m_hWnd || !hWnd || FromHandle(hWnd))
        return FALSE;
    // Binding comes before the procedure is swapped, so that StdWndProc finds the object from the
    // first message it receives.
    Bind(hWnd);
    m_pfnSuper = reinterpret_cast<WNDPROC>(
        ::SetWindowLongPtrA(hWnd, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(StdWndProc)));
    // Kept as the previous procedure, StdWndProc would lead from Default back into Dispatch for
    // the same message without end.
    if (m_pfnSuper == StdWndProc)   // a window of our own classes never needs a second pass
        m_pfnSuper = nullptr;
    PreSubclassWindow();
    return TRUE;
}

BOOL CWnd::SubclassDlgItem(UINT nID, CWnd* pParent)
{
    if (!pParent)
        return FALSE;
    // When the dialog has no such control, GetDlgItem returns null and SubclassWindow answers
    // FALSE.
    return SubclassWindow(::GetDlgItem(pParent->m_hWnd, static_cast<int>(nID)));
}

HWND CWnd::UnsubclassWindow()
{
    // Read first, because Unbind sets m_hWnd to null. The window lives on and is the caller's to
    // destroy.
    HWND hWnd = m_hWnd;
    Unbind();
    return hWnd;
}

BOOL CWnd::Attach(HWND hWnd)
{
    if (m_hWnd || !hWnd || FromHandle(hWnd))
        return FALSE;
    // m_bCreated stays false, so the destructor only unbinds the window. PreSubclassWindow is not
    // called on this path.
    Bind(hWnd);
    return TRUE;
}

HWND CWnd::Detach()
{
    HWND hWnd = m_hWnd;
    Unbind();
    return hWnd;
}

LRESULT CALLBACK CWnd::StdWndProc(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    CWnd* pWnd = FromHandle(hWnd);
    if (!pWnd) {
        // Taking the very first message matters because an overlapped window gets WM_GETMINMAXINFO
        // before WM_NCCREATE; OnGetMinMaxInfo can therefore run before OnCreate. With no object
        // waiting, or one that already has a window, the system default answers.
        pWnd = t_pCreating;
        if (!pWnd || pWnd->m_hWnd)
            return ::DefWindowProcA(hWnd, message, wParam, lParam);
        // Emptied before the message is dispatched, so that a handler can create further windows
        // with the slot free.
        t_pCreating = nullptr;
        pWnd->Bind(hWnd);
        pWnd->m_pfnSuper = nullptr;
    }
    return pWnd->Dispatch(message, wParam, lParam);
}

LRESULT CWnd::Dispatch(UINT message, WPARAM wParam, LPARAM lParam)
{
    // A handler may send its own window another message. Restoring the outer one afterwards, also
    // when an exception was caught, lets Default in the outer handler still forward the right
    // message.
    CurrentMsg saved = m_cur;
    m_cur = CurrentMsg{message, wParam, lParam};
    ++m_nDispatchDepth;
    LRESULT result = 0;
    try {
        result = WindowProc(message, wParam, lParam);
    } catch (...) {
        result = 0;
    }
    m_cur = saved;
    // Unbinding waits until WindowProc has returned, so the WM_NCDESTROY handling still has
    // m_hWnd. Example: OnClose runs at depth 1 and destroys the window; WM_NCDESTROY at depth 2
    // sets the flag and drops to 1, and PostNcDestroy runs only when OnClose has returned and the
    // depth is 0.
    if (message == WM_NCDESTROY) {
        Unbind();
        m_bNcDestroyPending = true;
    }
    // A window destroyed from inside one of its own handlers: PostNcDestroy (which may delete the object)
    // waits until the outermost handler has returned, so no handler runs on a deleted object.
    if (--m_nDispatchDepth == 0 && m_bNcDestroyPending) {
        // Cleared before the call, since the object may be deleted in it; from there on only the
        // local result is used.
        m_bNcDestroyPending = false;
        try {
            PostNcDestroy();
        } catch (...) {
        }
    }
    return result;
}

LRESULT CWnd::Default()
{
    // The recorded message is used, not the handler's arguments, so changing those has no effect
    // here; pass changed values to DefWindowProc instead. Outside a handler m_cur holds the zeros
    // set by the constructor.
    return DefWindowProc(m_cur.message, m_cur.wParam, m_cur.lParam);
}

LRESULT CWnd::DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    if (m_pfnSuper)
        return ::CallWindowProcA(m_pfnSuper, m_hWnd, message, wParam, lParam);
    return ::DefWindowProcA(m_hWnd, message, wParam, lParam);
}

LRESULT CWnd::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_CREATE:
        // A handler result of -1 makes Windows destroy the window and CreateWindowExA return null.
        return OnCreate(reinterpret_cast<LPCREATESTRUCTA>(lParam));
    case WM_DESTROY:
        OnDestroy();
        return 0;
    case WM_CLOSE:
        OnClose();
        return 0;
    case WM_SIZE:
        OnSize(static_cast<UINT>(wParam), GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam));
        return 0;
    case WM_TIMER:
        OnTimer(static_cast<UINT_PTR>(wParam));
        return 0;
    case WM_PAINT:
        OnPaint();
        return 0;
    case WM_ERASEBKGND:
        return OnEraseBkgnd(reinterpret_cast<HDC>(wParam));
    case WM_COMMAND:
        // Unlike most base handlers, those of WM_COMMAND and WM_NOTIFY do not call Default
        // themselves: FALSE makes it run here, so an override must not do both.
        if (OnCommand(wParam, lParam))
            return 0;
        return Default();
    case WM_NOTIFY: {
        LRESULT result = 0;
        if (OnNotify(wParam, lParam, &result))
            return result;
        return Default();
    }
    case WM_GETMINMAXINFO:
        OnGetMinMaxInfo(reinterpret_cast<MINMAXINFO*>(lParam));
        return 0;
    case WM_DRAWITEM:
        OnDrawItem(static_cast<int>(wParam), reinterpret_cast<LPDRAWITEMSTRUCT>(lParam));
        return TRUE;
    case WM_MEASUREITEM:
        OnMeasureItem(static_cast<int>(wParam), reinterpret_cast<LPMEASUREITEMSTRUCT>(lParam));
        return TRUE;
    case WM_SETCURSOR:
        return OnSetCursor(reinterpret_cast<HWND>(wParam), LOWORD(lParam), HIWORD(lParam));
    case WM_INITMENUPOPUP:
        OnInitMenuPopup(reinterpret_cast<HMENU>(wParam), LOWORD(lParam), HIWORD(lParam));
        return 0;
    case WM_MENUSELECT:
        OnMenuSelect(LOWORD(wParam), HIWORD(wParam), reinterpret_cast<HMENU>(lParam));
        return 0;
    case WM_SETFOCUS:
        OnSetFocus(reinterpret_cast<HWND>(wParam));
        return 0;
    case WM_KILLFOCUS:
        OnKillFocus(reinterpret_cast<HWND>(wParam));
        return 0;
    case WM_SHOWWINDOW:
        OnShowWindow(static_cast<BOOL>(wParam), static_cast<UINT>(lParam));
        return 0;
    case WM_CONTEXTMENU: {
        // The signed macros matter: a menu opened from the keyboard reports (-1, -1), which LOWORD
        // and HIWORD would turn into (65535, 65535). Coordinates left of or above the primary
        // monitor are negative too.
        POINT pt = {GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
        OnContextMenu(reinterpret_cast<HWND>(wParam), pt);
        return 0;
    }
    default:
        return Default();
    }
}

int CWnd::OnCreate(LPCREATESTRUCTA) { return static_cast<int>(Default()); }
void CWnd::OnDestroy() { Default(); }
// The system default for WM_CLOSE destroys the window, so an override keeps it open by not calling
// the base.
void CWnd::OnClose() { Default(); }
void CWnd::OnSize(UINT, int, int) { Default(); }
void CWnd::OnTimer(UINT_PTR) { Default(); }
// An override must call the base or BeginPaint and EndPaint; otherwise the area stays invalid and
// WM_PAINT keeps coming.
void CWnd::OnPaint() { Default(); }
BOOL CWnd::OnEraseBkgnd(HDC) { return static_cast<BOOL>(Default()); }
BOOL CWnd::OnCommand(WPARAM, LPARAM) { return FALSE; }
BOOL CWnd::OnNotify(WPARAM, LPARAM, LRESULT*) { return FALSE; }
void CWnd::OnGetMinMaxInfo(MINMAXINFO*) { Default(); }
void CWnd::OnDrawItem(int, LPDRAWITEMSTRUCT lpDrawItemStruct)
{
    if (!ReflectDrawItem(lpDrawItemStruct))
        Default();
}
void CWnd::OnMeasureItem(int, LPMEASUREITEMSTRUCT) { Default(); }
BOOL CWnd::OnSetCursor(HWND, UINT, UINT) { return static_cast<BOOL>(Default()); }
void CWnd::OnInitMenuPopup(HMENU, UINT, BOOL) { Default(); }
void CWnd::OnMenuSelect(UINT, UINT, HMENU) { Default(); }
void CWnd::OnSetFocus(HWND) { Default(); }
void CWnd::OnKillFocus(HWND) { Default(); }
void CWnd::OnShowWindow(BOOL, UINT) { Default(); }
void CWnd::OnContextMenu(HWND, POINT) { Default(); }

void CWnd::ClientToScreen(RECT* rc) const
{
    // A RECT is four LONGs in the order left, top, right, bottom, so it can be read as two points.
    // With the client origin at (100, 50), {0, 0, 20, 10} becomes {100, 50, 120, 60}.
    POINT* pts = reinterpret_cast<POINT*>(rc);
    ::ClientToScreen(m_hWnd, &pts[0]);
    ::ClientToScreen(m_hWnd, &pts[1]);
}

void CWnd::ScreenToClient(RECT* rc) const
{
    POINT* pts = reinterpret_cast<POINT*>(rc);
    ::ScreenToClient(m_hWnd, &pts[0]);
    ::ScreenToClient(m_hWnd, &pts[1]);
}

void CWnd::GetWindowText(CString& text) const
{
    // The reported length can be larger than the real text, so the final length comes from the
    // count GetWindowTextA returns. Failure and an untitled window both give an empty text.
    int len = ::GetWindowTextLengthA(m_hWnd);
    char* buf = text.GetBuffer(len + 1);
    int got = ::GetWindowTextA(m_hWnd, buf, len + 1);
    text.ReleaseBuffer(got > 0 ? got : 0);
}

CString CWnd::GetWindowText() const
{
    CString text;
    GetWindowText(text);
    return text;
}

BOOL CWnd::ModifyStyle(DWORD dwRemove, DWORD dwAdd, UINT nFlags)
{
    DWORD style = GetStyle();
    // Bits are removed before others are added, so a bit in both masks ends up set: 5 with remove
    // 4 and add 2 gives 3. If nothing changes, nFlags is ignored too.
    DWORD newStyle = (style & ~dwRemove) | dwAdd;
    if (style == newStyle)
        return FALSE;
    ::SetWindowLongPtrA(m_hWnd, GWL_STYLE, static_cast<LONG_PTR>(newStyle));
    if (nFlags)
        ::SetWindowPos(m_hWnd, nullptr, 0, 0, 0, 0, SWP_NOSIZE | SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE | nFlags);
    return TRUE;
}

BOOL CWnd::ModifyStyleEx(DWORD dwRemove, DWORD dwAdd, UINT nFlags)
{
    DWORD style = GetExStyle();
    DWORD newStyle = (style & ~dwRemove) | dwAdd;
    if (style == newStyle)
        return FALSE;
    ::SetWindowLongPtrA(m_hWnd, GWL_EXSTYLE, static_cast<LONG_PTR>(newStyle));
    // Windows caches frame data, so a change that affects the border needs SWP_FRAMECHANGED in
    // nFlags to show.
    if (nFlags)
        ::SetWindowPos(m_hWnd, nullptr, 0, 0, 0, 0, SWP_NOSIZE | SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE | nFlags);
    return TRUE;
}

void CWnd::CenterWindow(HWND hAlternateOwner)
{
    RECT rc, area;
    ::GetWindowRect(m_hWnd, &rc);
    HWND hOwner = hAlternateOwner ? hAlternateOwner : ::GetWindow(m_hWnd, GW_OWNER);
    if (!hOwner && (GetStyle() & WS_CHILD))
        hOwner = ::GetParent(m_hWnd);
    // A hidden or minimized owner has no useful place on screen, so the work area of the primary
    // monitor is used instead.
    if (hOwner && ::IsWindowVisible(hOwner) && !::IsIconic(hOwner))
        ::GetWindowRect(hOwner, &area);
    else
        ::SystemParametersInfoA(SPI_GETWORKAREA, 0, &area, 0);
    int w = rc.right - rc.left, h = rc.bottom - rc.top;
    // In an area from 0 to 1000 a window 300 wide starts at 350; one 1200 wide starts at -100.
    int x = area.left + ((area.right - area.left) - w) / 2;
    int y = area.top + ((area.bottom - area.top) - h) / 2;
    if (GetStyle() & WS_CHILD) {
        // SetWindowPos expects a child's position in client coordinates of its parent, while x and
        // y are screen coordinates so far.
        POINT pt = {x, y};
        ::ScreenToClient(::GetParent(m_hWnd), &pt);
        x = pt.x;
        y = pt.y;
    }
    ::SetWindowPos(m_hWnd, nullptr, x, y, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

int CWnd::MessageBox(const char* lpszText, const char* lpszCaption, UINT nType)
{
    // Given a null caption, MessageBoxA would show its own error title, so the application name
    // replaces it.
    return ::MessageBoxA(m_hWnd, lpszText, lpszCaption ? lpszCaption : AfxGetAppName(), nType);
}
