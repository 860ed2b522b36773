// CSplitterBar: a vertical bar, 6 pixels wide, between a left and a right pane of its parent. The owner
// binds it to a button-class child of its dialog, names the panes, gives the first position and calls
// RecalcLayout from its size handler; dragging the bar moves it (never nearer than 50 pixels to either
// edge of the parent) and lays the panes out again. The left pane can be hidden, giving the whole width
// to the right one. User-interface thread only.
#pragma once

#include "classlib/Button.h"

class CSplitterBar : public CButton
{
public:
    static const int kWidth = 6;
    static const int kEdgeMargin = 50;

    CSplitterBar();

    void SetPanes(CWnd* pLeft, CWnd* pRight);
    // Moves the bar's left edge to x (with bClamp, kept kEdgeMargin pixels inside the parent; the right
    // edge wins in a narrow parent) and redraws the panes and the bar.
    void SetPosition(int x, BOOL bClamp);
    // The bar's left edge in the parent's client coordinates.
    int GetPosition() const;
    // Places the panes and the bar in the band from y, height pixels high.
    void RecalcLayout(int y, int height);
    void ShowLeftPane(BOOL bShow);
    BOOL IsLeftPaneShown() const { return m_bLeftShown; }

    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

protected:
    void OnPaint() override;
    BOOL OnEraseBkgnd(HDC) override { return TRUE; }
    BOOL OnSetCursor(HWND hWnd, UINT nHitTest, UINT message) override;

private:
    int ParentClientWidth() const;
    void OnDrag(POINT ptClient);

    CWnd* m_pLeft;
    CWnd* m_pRight;
    BOOL m_bLeftShown;
    int m_nLastY;
    int m_nLastHeight;
};
