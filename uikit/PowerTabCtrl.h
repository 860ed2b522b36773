// CPowerTabCtrl: an owner-drawn strip of tabs hanging down from its top edge. Tabs have a text ("^" makes a
// separator), and may have a tooltip, an icon (greyed while the tab is not selected) and a data pointer.
// A click selects the clicked tab alone; with multi-select a Ctrl-click toggles it. The strip posts
// MsgSelChanged and MsgTabRightClick (WPARAM its control id) to its parent. Neighbouring tabs overlap by
// 4 pixels; where they do, the earlier one is drawn on top but a click hits the later one. Tabs that do not
// fit shrink evenly. User-interface thread only.
#pragma once

#include "classlib/ToolTip.h"
#include "classlib/Wnd.h"
#include "core/OwningArrays.h"
#include "uikit/PowerTab.h"

class CPowerTabCtrl : public CWnd
{
public:
    static const char kClassName[];   // "Orvane_PowerTabCtrl"
    static const UINT_PTR kHoverTimer = 1;
    static const UINT kToolId = 1105;

    CPowerTabCtrl();
    ~CPowerTabCtrl() override;

    // Creates the strip as an empty child of the parent; the owner moves it into place.
    BOOL Create(CWnd* pParent, UINT nID);

    // Inserts a tab at nIndex (0 to the tab count); the strip takes the icon. Requests a layout.
    void InsertTab(int nIndex, const char* lpszText, HICON hIcon = nullptr, const char* lpszToolTip = nullptr);
    void InsertSeparator(int nIndex);
    // Ignored for a null or empty text or a bad index.
    void SetTabText(int nIndex, const char* lpszText);
    void* GetTabData(int nIndex) const;
    void SetTabData(int nIndex, void* pData);
    // The first selected tab; -1 when none is.
    int GetCurSel() const;
    // Deletes every tab (the next insertion lays the strip out again).
    void RemoveAllTabs();

    int GetTabCount() const { return m_tabs.GetSize(); }
    // The record of a tab (the owner may set its selected flag directly); null for a bad index.
    CPowerTab* GetTab(int nIndex) const;
    int GetPressedTab() const { return m_nPressedTab; }
    const CToolTipCtrl& GetToolTip() const { return m_toolTip; }

    // Lays the tabs out now (normally done on the posted MsgTabRelayout).
    void RecalcLayout();

    // Height of the tallest tab after the last layout; the owner sizes the strip with it.
    int m_nTallestTab;
    // 0 for no limit.
    int m_nMaxTabWidth;
    // Selected tabs drawn in bold (and every tab measured in bold).
    BYTE m_bBold;
    // Ctrl-click toggles tabs.
    BYTE m_bMultiSelect;

    BOOL PreTranslateMessage(MSG* pMsg) override;
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

protected:
    int OnCreate(LPCREATESTRUCTA lpCreateStruct) override;
    void OnDestroy() override;
    void OnSize(UINT nType, int cx, int cy) override;
    void OnTimer(UINT_PTR nIDEvent) override;
    void OnPaint() override;
    BOOL OnEraseBkgnd(HDC) override { return TRUE; }

private:
    void RequestLayout();
    void OnLButtonDown(UINT nFlags, POINT pt);
    void OnMouseMove(POINT pt);
    void PostToParent(UINT message);

    // Drawing (PowerTabPaint.cpp).
    void Paint(HDC hDC, const RECT& rcClient);
    void DrawShape(HDC hDC, const RECT& rc, bool selected, bool hot);
    void DrawContent(HDC hDC, const CPowerTab& tab);

    COwningPtrArray<CPowerTab> m_tabs;
    BYTE m_bLayoutPending;
    CToolTipCtrl m_toolTip;
    int m_nPressedTab;
};
