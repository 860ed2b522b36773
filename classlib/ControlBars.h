// Control bars of a frame: the status bar and the tool bar (common controls). A bar is a member object of its
// frame; Create registers it with the frame (FrameWnd.h), which places it in RecalcLayout and brings its
// command states up to date when the message loop is idle. User-interface thread only.
#pragma once

#include <windows.h>
#include <commctrl.h>

#include <vector>

#include "classlib/String.h"
#include "classlib/Wnd.h"

class CFrameWnd;

// Bar placement (the bar's style word as given to Create).
enum : DWORD {
    CBRS_ALIGN_TOP = 0x1000,
    CBRS_ALIGN_BOTTOM = 0x4000,
    CBRS_TOP = CBRS_ALIGN_TOP,
    CBRS_BOTTOM = CBRS_ALIGN_BOTTOM
};

// Status-pane styles.
enum : UINT {
    SBPS_NORMAL = 0x0000,
    SBPS_NOBORDERS = 0x0100,
    SBPS_POPOUT = 0x0200,
    SBPS_DISABLED = 0x0400,
    SBPS_STRETCH = 0x0800
};

class CControlBar : public CWnd
{
public:
    CControlBar();
    ~CControlBar() override;

    // Height the bar takes in its frame's client area of the given width.
    virtual int CalcHeight(int cxAvail) = 0;
    virtual void OnUpdateCmdUI(CFrameWnd* pTarget) {}
    BOOL IsTop() const { return (m_dwBarStyle & CBRS_ALIGN_TOP) != 0; }
    UINT GetBarID() const { return m_nBarID; }

protected:
    BOOL CreateBar(const char* lpszClass, DWORD dwCtrlStyle, DWORD dwBarStyle, CWnd* pParent, UINT nID);
    void OnDestroy() override;

    DWORD m_dwBarStyle;
    UINT m_nBarID;
    CFrameWnd* m_pDockSite;
};

class CStatusBar : public CControlBar
{
public:
    BOOL Create(CWnd* pParent, DWORD dwStyle = WS_CHILD | WS_VISIBLE | CBRS_BOTTOM, UINT nID = 0xE801);
    // One pane per id; ID_SEPARATOR (0) makes the stretching message pane. A pane's width is that of its
    // id's string, which is also its first text.
    BOOL SetIndicators(const UINT* lpIDArray, int nIDCount);
    int GetCount() const { return static_cast<int>(m_panes.size()); }
    int CommandToIndex(UINT nIDFind) const;
    UINT GetItemID(int nIndex) const;
    void GetPaneInfo(int nIndex, UINT& nID, UINT& nStyle, int& cxWidth) const;
    void SetPaneInfo(int nIndex, UINT nID, UINT nStyle, int cxWidth);
    UINT GetPaneStyle(int nIndex) const;
    void SetPaneStyle(int nIndex, UINT nStyle);
    BOOL SetPaneText(int nIndex, const char* lpszNewText, BOOL bUpdate = TRUE);
    CString GetPaneText(int nIndex) const;

    int CalcHeight(int cxAvail) override;

protected:
    void OnSize(UINT nType, int cx, int cy) override;

private:
    struct Pane { UINT nID; UINT nStyle; int cxText; CString strText; };
    void UpdateParts();
    void ApplyText(int nIndex);
    std::vector<Pane> m_panes;
};

class CToolBar : public CControlBar
{
public:
    BOOL CreateEx(CWnd* pParent, DWORD dwCtrlStyle = TBSTYLE_FLAT,
                  DWORD dwStyle = WS_CHILD | WS_VISIBLE | CBRS_TOP, UINT nID = 0xE800);
    // Buttons from a TOOLBAR resource (ids, 0 = separator) and, when present, its bitmap of the same id. With
    // bButtonText each button shows the second line of its id's string under its image.
    BOOL LoadToolBar(UINT nIDResource, BOOL bButtonText = FALSE);
    void SetSizes(SIZE sizeButton, SIZE sizeImage);
    // Image lists stay owned by the caller and must outlive the bar's window.
    void SetImageLists(HIMAGELIST hNormal, HIMAGELIST hDisabled, HIMAGELIST hHot);
    int GetCount() const;
    int CommandToIndex(UINT nIDFind) const;
    UINT GetItemID(int nIndex) const;
    // The button's rectangle in the bar's client coordinates; FALSE for a bad index.
    BOOL GetItemRect(int nIndex, RECT* pRect) const;
    // Asks the target for the state of every button (a bar of a window's own, not the frame's).
    void UpdateButtons(CCmdTarget* pTarget);

    int CalcHeight(int cxAvail) override;
    void OnUpdateCmdUI(CFrameWnd* pTarget) override;
};
