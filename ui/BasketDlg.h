// CBasketDlg: the Basket, a small floating, always-on-top window onto which links are dropped. A dropped URL
// opens the New Download dialog or goes straight into the list, started or paused, as the Basket options
// say. It draws a miniature of the traffic bar's graph and its newest rate, takes its transparency from the
// options every second, can be dragged (unless locked), and offers sub-menu 8 of menu 138 on a right click.
//
// Created modeless without parent or owner by the main frame, which destroys it (DestroyWindow) and then
// deletes the object. User-interface thread only; the drop callbacks come on it too.
#pragma once

#include "classlib/Dialog.h"
#include "core/BasketOptions.h"
#include "ui/BasketDropTarget.h"

class CTrafficHistory;

class CBasketDlg : public CDialog
{
public:
    enum { TimerRefresh = 1, RefreshPeriodMs = 1000, ContextSubMenu = 8 };
    enum { MinTransparency = 10, MaxTransparency = 255 };

    CBasketDlg();
    ~CBasketDlg() override;

    // Creates the window from its template, without a parent.
    BOOL CreateBasket();

    // Where the Basket opens: the stored position when it lies inside the work area (x and y above 0, not
    // beyond its right and bottom edges), otherwise six sevenths of the work area's width and height.
    static POINT StartPosition(POINT stored, const RECT& rcWorkArea);
    // The opacity the window is given for a stored transparency value.
    static BYTE ClampTransparency(DWORD dwTransparency);

    // The Basket's picture of the traffic history into hDC over the client rectangle rc, as the options ask
    // (what WM_PAINT copies to the screen, the history being the traffic bar's).
    static void Draw(HDC hDC, const RECT& rc, const CTrafficHistory& history, const CBasketOptions& options);

    CBasketDropTarget& GetDropTarget() { return m_dropTarget; }
    BOOL IsInitialised() const { return m_bInitialised; }

    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

protected:
    BOOL OnInitDialog() override;
    void OnOK() override {}
    void OnCancel() override {}
    void OnDestroy() override;
    void OnTimer(UINT_PTR nIDEvent) override;
    void OnPaint() override;
    BOOL OnEraseBkgnd(HDC) override { return TRUE; }
    BOOL OnCommandId(UINT nID) override;
    BOOL OnUpdateCommand(CCmdUI* pCmdUI) override;

private:
    void Refresh();
    void OnUrlDropped(const char* pszUrl);

    BOOL m_bInitialised;
    CBasketDropTarget m_dropTarget;
};
