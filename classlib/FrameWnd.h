// CFrameWnd: a top-level window holding control bars (tool bar on top, status bar at the bottom) and one
// view that fills the rest.
//
// LoadFrame(id) takes the frame's menu, icon, accelerators and title from resources of that id and creates
// the window; during WM_CREATE the frame makes its view from the creation context (OnCreateClient).
// Commands (WM_COMMAND of menus, accelerators and tool-bar buttons) go through OnCmdMsg: the active view
// (which asks its document), then the frame, then the application. Menus are brought up to date through the
// same route before they open (WM_INITMENUPOPUP), the bars whenever the message loop goes idle. A selected
// menu item shows the first line of its string (same id) in status pane 0, a tool-bar button's tool tip is
// the second line.
//
// Frames are heap objects: the window's destruction deletes the object. A frame that is the application's
// main window ends the application's message loop when it is destroyed. User-interface thread only.
#pragma once

#include <vector>

#include "classlib/Wnd.h"

class CControlBar;
class CDocument;
class CView;
struct CCreateContext;

class CFrameWnd : public CWnd
{
public:
    CFrameWnd();
    ~CFrameWnd() override;

    // FALSE when the window could not be made; the frame object is then deleted.
    virtual BOOL LoadFrame(UINT nIDResource, DWORD dwDefaultStyle = WS_OVERLAPPEDWINDOW, CWnd* pParentWnd = nullptr,
                           CCreateContext* pContext = nullptr);

    // Places the bars and the view in the client area.
    virtual void RecalcLayout();
    CView* GetActiveView() const { return m_pViewActive; }
    void SetActiveView(CView* pView);
    CDocument* GetActiveDocument() const;

    // The view's initial update, then ActivateFrame when bMakeVisible.
    virtual void InitialUpdateFrame(CDocument* pDoc, BOOL bMakeVisible);
    virtual void ActivateFrame(int nCmdShow = -1);
    // Called when the document's title changes; the default shows "<document> - <title>".
    virtual void OnUpdateFrameTitle(BOOL bAddToTitle);

    // Status pane 0 (the message pane) of the frame's status bar.
    void SetMessageText(const char* lpszText);
    void SetMessageText(UINT nID);

    // Bars register themselves when created with the frame as parent.
    void AddControlBar(CControlBar* pBar);
    void RemoveControlBar(CControlBar* pBar);
    CControlBar* GetControlBar(UINT nID) const;
    void ShowControlBar(CControlBar* pBar, BOOL bShow);
    // Saves and restores which bars are shown, under the profile section.
    void SaveBarState(const char* lpszProfileName) const;
    void LoadBarState(const char* lpszProfileName);

    BOOL OnCmdMsg(UINT nID, int nCode, CCmdUI* pCmdUI) override;
    BOOL PreTranslateMessage(MSG* pMsg) override;
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

    const CString& GetTitle() const { return m_strTitle; }
    void SetTitle(const char* lpszTitle) { m_strTitle = lpszTitle; }

protected:
    int OnCreate(LPCREATESTRUCTA lpCreateStruct) override;
    virtual BOOL OnCreateClient(LPCREATESTRUCTA lpcs, CCreateContext* pContext);
    void OnSize(UINT nType, int cx, int cy) override;
    void OnClose() override;
    void OnSetFocus(HWND hOldWnd) override;
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
    BOOL OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* pResult) override;
    void OnInitMenuPopup(HMENU hPopupMenu, UINT nIndex, BOOL bSysMenu) override;
    void OnMenuSelect(UINT nItemID, UINT nFlags, HMENU hSysMenu) override;
    BOOL OnEraseBkgnd(HDC hDC) override;
    void PostNcDestroy() override;
    // Brings the bars' command states up to date (WM_IDLEUPDATECMDUI).
    virtual void OnIdleUpdateCmdUI();

    UINT m_nIDResource;
    HACCEL m_hAccelTable;
    CString m_strTitle;

private:
    std::vector<CControlBar*> m_bars;
    CView* m_pViewActive;
    CCreateContext* m_pCreateContext;   // valid during LoadFrame only
};
