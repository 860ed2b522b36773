// CWnd: a window object bound to one HWND.
//
// Binding. The object is stored with its window (a window property), so FromHandle finds it directly. A
// window gets its object in one of three ways:
//  - CreateEx: windows of our own classes (RegisterWndClass) are bound from their very first message;
//    windows of system classes (controls) are created first and then subclassed;
//  - SubclassWindow / SubclassDlgItem: an existing window (a dialog control) gets our window procedure; the
//    previous procedure does the default handling;
//  - Attach: binds without changing the window procedure (the object then sees no messages).
//
// Dispatch. Every message of a bound window (created or subclassed) goes to the virtual WindowProc, which
// calls the typed handler of the message (OnCreate, OnSize, OnTimer, OnCommand, ...). Each base handler does
// the default handling (Default: the previous window procedure or DefWindowProc). A class handles further
// messages by overriding WindowProc and calling the base for the rest. No C++ exception leaves the window
// procedure: one that escapes a handler is caught there and the message answers 0.
//
// Lifetime. At WM_NCDESTROY the object is unbound (m_hWnd null, the old procedure restored) and
// PostNcDestroy is called (when the window was destroyed from inside one of its own handlers, only once the
// outermost handler has returned); heap-only classes (frames, views, modeless windows) delete themselves there. The
// destructor of an object whose window still exists destroys the window (created) or unbinds it (subclassed
// or attached).
//
// Threads: a window belongs to the thread that created it; call its methods from that thread.
#pragma once

#include <windows.h>
#include <windowsx.h>
// windowsx.h names a macro like our member; it is included here first so the name stays ours.
#undef SubclassWindow

#include "classlib/CmdTarget.h"
#include "classlib/String.h"

class CWnd : public CCmdTarget
{
public:
    CWnd();
    ~CWnd() override;

    HWND m_hWnd;

    // The object bound to hWnd, or null when the window has none (or hWnd is null).
    static CWnd* FromHandle(HWND hWnd);

    operator HWND() const { return m_hWnd; }
    HWND GetSafeHwnd() const { return m_hWnd; }

    // Registers (once per process) a window class of ours served by CWnd's window procedure and returns its
    // name. Classes are told apart by their style, cursor, background and icon.
    static const char* RegisterWndClass(UINT nClassStyle, HCURSOR hCursor = nullptr, HBRUSH hbrBackground = nullptr,
                                        HICON hIcon = nullptr);

    // The window procedure of the class library, for window classes of ours registered under a fixed name.
    static WNDPROC GetStandardWndProc() { return &StdWndProc; }

    // Creates the window. pParentWnd may be null for a top-level window; nID is a child's control id or, for a
    // top-level window, its menu handle. FALSE when the window could not be created.
    virtual BOOL CreateEx(DWORD dwExStyle, const char* lpszClassName, const char* lpszWindowName, DWORD dwStyle,
                          const RECT& rect, CWnd* pParentWnd, UINT_PTR nID, LPVOID lpParam = nullptr);
    BOOL CreateEx(DWORD dwExStyle, const char* lpszClassName, const char* lpszWindowName, DWORD dwStyle,
                  const RECT& rect, HWND hParent, UINT_PTR nID, LPVOID lpParam = nullptr);
    virtual BOOL DestroyWindow();
    // After a CreateEx that failed: TRUE when the window had already reached this object (its WM_NCDESTROY,
    // and so PostNcDestroy, has then run; a self-deleting object is gone). Thread-local.
    static bool LastCreateReachedObject();

    BOOL SubclassWindow(HWND hWnd);
    BOOL SubclassDlgItem(UINT nID, CWnd* pParent);
    HWND UnsubclassWindow();
    BOOL Attach(HWND hWnd);
    HWND Detach();

    // Called by the message loop for messages of this window and of its children before they are
    // dispatched (Application walks the parent chain). TRUE when the message was consumed.
    virtual BOOL PreTranslateMessage(MSG* pMsg) { return FALSE; }

    // Thin calls of the window API.
    BOOL ShowWindow(int nCmdShow) { return ::ShowWindow(m_hWnd, nCmdShow); }
    BOOL UpdateWindow() { return ::UpdateWindow(m_hWnd); }
    BOOL IsWindowVisible() const { return ::IsWindowVisible(m_hWnd); }
    BOOL IsWindow() const { return m_hWnd != nullptr && ::IsWindow(m_hWnd); }
    BOOL IsIconic() const { return ::IsIconic(m_hWnd); }
    BOOL IsZoomed() const { return ::IsZoomed(m_hWnd); }
    BOOL EnableWindow(BOOL bEnable = TRUE) { return ::EnableWindow(m_hWnd, bEnable); }
    BOOL MoveWindow(int x, int y, int cx, int cy, BOOL bRepaint = TRUE)
    {
        return ::MoveWindow(m_hWnd, x, y, cx, cy, bRepaint);
    }
    BOOL MoveWindow(const RECT& rc, BOOL bRepaint = TRUE)
    {
        return ::MoveWindow(m_hWnd, rc.left, rc.top, rc.right - rc.left, rc.bottom - rc.top, bRepaint);
    }
    BOOL SetWindowPos(HWND hAfter, int x, int y, int cx, int cy, UINT nFlags)
    {
        return ::SetWindowPos(m_hWnd, hAfter, x, y, cx, cy, nFlags);
    }
    void GetClientRect(RECT* pRect) const { ::GetClientRect(m_hWnd, pRect); }
    void GetWindowRect(RECT* pRect) const { ::GetWindowRect(m_hWnd, pRect); }
    void ClientToScreen(POINT* pt) const { ::ClientToScreen(m_hWnd, pt); }
    void ClientToScreen(RECT* rc) const;
    void ScreenToClient(POINT* pt) const { ::ScreenToClient(m_hWnd, pt); }
    void ScreenToClient(RECT* rc) const;
    void SetWindowText(const char* lpszText) { ::SetWindowTextA(m_hWnd, lpszText); }
    void GetWindowText(CString& text) const;
    CString GetWindowText() const;
    int GetDlgCtrlID() const { return ::GetDlgCtrlID(m_hWnd); }
    HWND GetDlgItem(int nID) const { return ::GetDlgItem(m_hWnd, nID); }
    void SetDlgItemText(int nID, const char* lpszText) { ::SetDlgItemTextA(m_hWnd, nID, lpszText); }
    HWND GetParentHwnd() const { return ::GetParent(m_hWnd); }
    CWnd* GetParent() const { return FromHandle(::GetParent(m_hWnd)); }
    DWORD GetStyle() const { return static_cast<DWORD>(::GetWindowLongPtrA(m_hWnd, GWL_STYLE)); }
    DWORD GetExStyle() const { return static_cast<DWORD>(::GetWindowLongPtrA(m_hWnd, GWL_EXSTYLE)); }
    BOOL ModifyStyle(DWORD dwRemove, DWORD dwAdd, UINT nFlags = 0);
    BOOL ModifyStyleEx(DWORD dwRemove, DWORD dwAdd, UINT nFlags = 0);
    LRESULT SendMessage(UINT message, WPARAM wParam = 0, LPARAM lParam = 0) const
    {
        return ::SendMessageA(m_hWnd, message, wParam, lParam);
    }
    BOOL PostMessage(UINT message, WPARAM wParam = 0, LPARAM lParam = 0) const
    {
        return ::PostMessageA(m_hWnd, message, wParam, lParam);
    }
    UINT_PTR SetTimer(UINT_PTR nIDEvent, UINT nElapse) { return ::SetTimer(m_hWnd, nIDEvent, nElapse, nullptr); }
    BOOL KillTimer(UINT_PTR nIDEvent) { return ::KillTimer(m_hWnd, nIDEvent); }
    void Invalidate(BOOL bErase = TRUE) { ::InvalidateRect(m_hWnd, nullptr, bErase); }
    void InvalidateRect(const RECT* rc, BOOL bErase = TRUE) { ::InvalidateRect(m_hWnd, rc, bErase); }
    HWND SetFocus() { return ::SetFocus(m_hWnd); }
    BOOL SetForegroundWindow() { return ::SetForegroundWindow(m_hWnd); }
    BOOL BringWindowToTop() { return ::BringWindowToTop(m_hWnd); }
    HWND SetActiveWindow() { return ::SetActiveWindow(m_hWnd); }
    HMENU GetMenu() const { return ::GetMenu(m_hWnd); }
    BOOL SetMenu(HMENU hMenu) { return ::SetMenu(m_hWnd, hMenu); }
    BOOL DrawMenuBar() { return ::DrawMenuBar(m_hWnd); }
    HFONT GetFont() const { return reinterpret_cast<HFONT>(SendMessage(WM_GETFONT)); }
    void SetFont(HFONT hFont, BOOL bRedraw = TRUE) { SendMessage(WM_SETFONT, (WPARAM)hFont, bRedraw); }
    HICON SetIcon(HICON hIcon, BOOL bBig)
    {
        return reinterpret_cast<HICON>(SendMessage(WM_SETICON, bBig ? ICON_BIG : ICON_SMALL, (LPARAM)hIcon));
    }
    void CenterWindow(HWND hAlternateOwner = nullptr);
    int MessageBox(const char* lpszText, const char* lpszCaption = nullptr, UINT nType = MB_OK);

    // Message handling. WindowProc is the one entry; the handlers below are what it calls. Each base
    // handler performs the default handling of its message.
    virtual LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam);
    // Default handling of the message being handled now.
    LRESULT Default();
    // Default handling of any message: the previous window procedure, else DefWindowProc.
    virtual LRESULT DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam);

protected:
    virtual int OnCreate(LPCREATESTRUCTA lpCreateStruct);
    virtual void OnDestroy();
    virtual void OnClose();
    virtual void OnSize(UINT nType, int cx, int cy);
    virtual void OnTimer(UINT_PTR nIDEvent);
    virtual void OnPaint();
    virtual BOOL OnEraseBkgnd(HDC hDC);
    // WM_COMMAND: TRUE when handled. The default reflects nothing and returns FALSE (then Default runs).
    virtual BOOL OnCommand(WPARAM wParam, LPARAM lParam);
    // WM_NOTIFY: TRUE when handled, with the answer in *pResult.
    virtual BOOL OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* pResult);
    virtual void OnGetMinMaxInfo(MINMAXINFO* lpMMI);
    virtual void OnDrawItem(int nIDCtl, LPDRAWITEMSTRUCT lpDrawItemStruct);
    virtual void OnMeasureItem(int nIDCtl, LPMEASUREITEMSTRUCT lpMeasureItemStruct);
    virtual BOOL OnSetCursor(HWND hWnd, UINT nHitTest, UINT message);
    virtual void OnInitMenuPopup(HMENU hPopupMenu, UINT nIndex, BOOL bSysMenu);
    virtual void OnMenuSelect(UINT nItemID, UINT nFlags, HMENU hSysMenu);
    virtual void OnSetFocus(HWND hOldWnd);
    virtual void OnKillFocus(HWND hNewWnd);
    virtual void OnShowWindow(BOOL bShow, UINT nStatus);
    virtual void OnContextMenu(HWND hWnd, POINT pos);

    // Called once the object is bound to its window: after SubclassWindow (dialog controls) and after
    // CreateEx (windows it creates). Controls finish their set-up here.
    virtual void PreSubclassWindow() {}

    // Called after WM_NCDESTROY once the object is unbound. Heap-only classes delete themselves here.
    virtual void PostNcDestroy() {}

    // The message being handled by WindowProc now (for Default).
    struct CurrentMsg { UINT message; WPARAM wParam; LPARAM lParam; };
    const CurrentMsg& GetCurrentMessage() const { return m_cur; }

private:
    static LRESULT CALLBACK StdWndProc(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam);
    friend class CDialog;
    LRESULT Dispatch(UINT message, WPARAM wParam, LPARAM lParam);
    void Bind(HWND hWnd);
    void Unbind();

    WNDPROC m_pfnSuper;     // previous window procedure of a subclassed window
    bool m_bCreated;        // this object created its window (the destructor destroys it)
    CurrentMsg m_cur;
    int m_nDispatchDepth;       // handlers of this window running now (nested sends count)
    bool m_bNcDestroyPending;   // WM_NCDESTROY seen; PostNcDestroy runs when the outermost handler returns
};
