// CHybridCtrl: the program's owner-drawn child window ("Orvane_HybridCtrl"). It owns a tree of items
// (IHybridItem) whose root lays its children out in a vertical list; callers fill it with PrintMarkup and
// react to MsgHybridNotify sent to the parent window. It scrolls vertically, paints through a window DC
// (never erasing), and repaints single items through a locked queue that any thread may fill.
//
// Ownership: embedded as a member of its owner; the object destroys its window when it dies. Every
// operation runs on the thread that created the window, except QueueRepaint (any thread).
#pragma once

#include <windows.h>

#include <vector>

#include "uikit/UnknownArray.h"
#include "classlib/Sync.h"
#include "classlib/ToolTip.h"
#include "classlib/WinApp.h"
#include "classlib/Wnd.h"
#include "uikit/HybridDefs.h"

class CDC;
struct IComboElement;
struct IHybridItem;
struct IHybridTimerSink;
struct IItemArrangement;
struct ITextStyle;

class CHybridCtrl : public CWnd
{
public:
    CHybridCtrl();
    ~CHybridCtrl() override;

    static const char* const ClassName;   // "Orvane_HybridCtrl"
    static constexpr UINT ToolTipId = 1105;

    BOOL Create(CWnd* pParent, UINT nID, DWORD dwExStyle = 0);
    BOOL Create(HWND hParent, UINT nID, DWORD dwExStyle = 0);

    void SetLineStep(int pixels) { m_lineStep = pixels; }
    void RecalcLayout();
    void RequestLayout();
    void Reset(bool recreateRoot);
    void InvalidateAll(BOOL bErase);
    void SetBackgroundColor(COLORREF color);
    COLORREF GetBackgroundColor() const { return m_background; }
    void SetSingleSelection(bool single) { m_singleSelection = single; }
    void SetHoverSelection(bool hover) { m_hoverSelects = hover; }
    void SetCurrentItem(IHybridItem* pItem, bool focus);
    bool GetFocusItem(IHybridItem** ppItem);
    // The current row (AddRef'd); false when there is none.
    bool GetCurrentItem(IHybridItem** ppItem);
    // The item under the mouse (AddRef'd); false when there is none.
    bool GetHoverItem(IHybridItem** ppItem);
    bool IsFocusItem(IHybridItem* pItem);
    bool IsCurrentItem(IHybridItem* pItem);
    void EnsureVisible(IHybridItem* pItem);
    void GetViewRect(RECT* pRect);
    void ClearSelection();
    void GetSelectedItems(CUnknownArray& items, IHybridItem* pStart = nullptr);
    void GetFocusableItems(CUnknownArray& items, IHybridItem* pStart = nullptr);
    void RemoveItem(IHybridItem* pItem);
    void RemoveItems(CUnknownArray& items, bool empty);
    bool CreateTextStyle(ITextStyle** ppStyle);
    UINT SetElementTimer(UINT periodMs, IHybridTimerSink* pSink);
    void KillElementTimer(UINT timerId);
    void SetCaptureItem(IHybridItem* pItem);
    void ReleaseCaptureItem(IHybridItem* pItem);
    bool IsCaptureItem(IHybridItem* pItem);
    void QueueRepaint(IHybridItem* pItem);
    void Notify(int code, IHybridItem* pItem);
    int GetScrollPos();
    void ScrollTo(int y);

    // The tree (AddRef'd).
    bool GetRootItem(IHybridItem** ppItem);
    bool GetRootArrangement(IItemArrangement** ppArrangement);
    int GetContentHeight() const { return m_contentHeight; }
    bool IsScrollBarShown() const { return m_scrollBarShown; }
    // The built-in styles: 1 normal, 2 bold, 3 large (not AddRef'd; null before the window exists).
    ITextStyle* GetBuiltinStyle(int index) const;
    // Set by the edit element while its context menu is shown.
    void SetContextMenuOpen(bool open) { m_contextMenuOpen = open; }
    bool IsRootItem(IHybridItem* pItem);
    // Drops every reference the control keeps to an item being removed (focus, current, hover, capture),
    // so that no input is routed to it afterwards.
    void ForgetItem(IHybridItem* pItem);
    // Paints the whole control into a DC (the window's or an off-screen one of the client's size).
    void PaintAll(HDC hDC);
    // The tool-tip control (its tool ToolTipId covers the hover item when that has a tip).
    CToolTipCtrl& GetToolTip() { return m_toolTip; }

    // The markup interpreter: prints one level into pParent and returns the position of the "}" that ended
    // it (or of the terminating zero).
    const char* ParseMarkup(IItemArrangement* pParent, const char* format, va_list* pArgs);

    BOOL PreTranslateMessage(MSG* pMsg) override;
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

protected:
    int OnCreate(LPCREATESTRUCTA lpCreateStruct) override;
    void OnDestroy() override;
    void OnSize(UINT nType, int cx, int cy) override;
    void OnTimer(UINT_PTR nIDEvent) override;
    void OnPaint() override;
    BOOL OnEraseBkgnd(HDC hDC) override { return TRUE; }
    BOOL OnSetCursor(HWND hWnd, UINT nHitTest, UINT message) override;
    void OnSetFocus(HWND hOldWnd) override;
    void OnKillFocus(HWND hNewWnd) override;

private:
    void UpdateScrollBar();
    void OnVScroll(UINT code);
    void OnMouseWheel(int delta);
    void OnEnsureVisible(IHybridItem* pItem);
    void DrainRepaintQueue();
    void ToggleRubberBand(HDC hDC);
    bool HitTestRoot(POINT pt, IHybridItem** ppItem);

    // Input (HybridCtrlInput.cpp).
    void OnButtonDown(bool left, UINT flags, POINT pt);
    void OnLButtonUp(UINT flags, POINT pt);
    void OnRButtonUp(UINT flags, POINT pt);
    void OnLButtonDblClk(UINT flags, POINT pt);
    void OnMouseMove(UINT flags, POINT pt);
    void EndRubberBand();
    void OnAutoScrollTimer();
    void OnMouseLeaveTimer();
    // A key dispatched to the window that PreTranslateMessage has not seen; true when it was used.
    bool OnDispatchedKey(UINT message, WPARAM wParam, LPARAM lParam);
    void UpdateCursorAndTip(POINT pt);
    void SetHoverItem(IHybridItem* pItem);
    bool OnNavigationKey(UINT key, UINT flags);
    void CycleFocus(bool backward);
    void FocusFirstFocusable(bool last);
    void SelectRange(IHybridItem* pFrom, IHybridItem* pTo);

    IHybridItem* m_pRoot;
    IItemArrangement* m_pRootArrangement;
    IHybridItem* m_pFocusItem;
    IHybridItem* m_pCurrentItem;
    IHybridItem* m_pHoverItem;
    IHybridItem* m_pCaptureItem;
    COLORREF m_background;
    volatile bool m_wholeRepaintPending;
    HWND m_hScrollBar;
    int m_scrollBarWidth;
    int m_contentHeight;
    int m_scrollPos;
    CToolTipCtrl m_toolTip;
    CString m_tipText;
    RECT m_tipRect;
    bool m_scrollBarShown;
    DWORD m_lastVisibilityRelayout;
    std::vector<IHybridTimerSink*> m_timers;
    HCURSOR m_hCursor;
    bool m_mouseLeaveTimerRunning;
    bool m_contextMenuOpen;
    CUnknownArray m_repaintQueue;
    int m_lineStep;
    CCriticalSection m_repaintLock;
    volatile bool m_relayoutPosted;
    bool m_singleSelection;
    bool m_hoverSelects;
    bool m_rubberBandDrawn;
    bool m_rubberBandActive;
    bool m_autoScrollRunning;
    int m_bandAnchorX, m_bandAnchorY, m_bandEndX, m_bandEndY;
    ITextStyle* m_pStyles[3];
    bool m_inLayout;
    // The last key message offered to PreTranslateMessage, so that its dispatch is not handled twice.
    MSG m_lastKey = {};
};

// Prints markup into the control's root list; a null format does nothing. Returns where printing stopped.
const char* PrintMarkup(CHybridCtrl* pCtrl, const char* format, ...);
const char* PrintMarkupV(CHybridCtrl* pCtrl, const char* format, va_list args);
// Prints a text with <b>...</b> runs as full-width text rows, one per line and run.
void PrintRichText(CHybridCtrl* pCtrl, const char* text);
int GetComboIntValue(IComboElement* pCombo);
void SelectComboIntValue(IComboElement* pCombo, int value);
// Sizes a small dialog whose body is the control to the control's content (at most 300 pixels) plus the
// OK and Cancel buttons below it.
void FitDialogToHybridCtrl(CWnd* pDialog, CHybridCtrl* pCtrl);
