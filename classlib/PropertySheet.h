// CPropertySheet: a child window holding a tab control and one page dialog per tab (CPropertyPage). The
// sheet does not own its pages: the class that adds them deletes them. Page windows are made the first time
// a page is shown and are laid over the tab control's display area. Switching pages (by a tab click or
// SetActivePage) asks the page being left first; a refusal keeps it. User-interface thread only.
#pragma once

#include <vector>

#include "classlib/PropertyPage.h"

class CPropertySheet : public CWnd
{
public:
    enum { TabControlId = 0x3020 };

    // The caption names the sheet's window; iSelectPage is the page shown when the window is created.
    explicit CPropertySheet(const char* lpszCaption, CWnd* pParentWnd = nullptr, UINT iSelectPage = 0);
    ~CPropertySheet() override;

    void AddPage(CPropertyPage* pPage);
    int GetPageCount() const { return static_cast<int>(m_pages.size()); }
    CPropertyPage* GetPage(int nPage) const;
    int GetPageIndex(const CPropertyPage* pPage) const;
    CPropertyPage* GetActivePage() const { return GetPage(m_nActive); }
    int GetActiveIndex() const { return m_nActive; }
    HWND GetTabControl() const { return m_hTab; }

    // Shows the page; FALSE when the index is out of range, its window cannot be made, or the page being
    // left or the new page refuses.
    BOOL SetActivePage(int nPage);
    BOOL SetActivePage(CPropertyPage* pPage) { return SetActivePage(GetPageIndex(pPage)); }

    // Creates the sheet's window as a child of pParentWnd (or of the parent given at construction).
    BOOL Create(CWnd* pParentWnd = nullptr, DWORD dwStyle = WS_CHILD | WS_VISIBLE, DWORD dwExStyle = 0);

    BOOL PreTranslateMessage(MSG* pMsg) override;
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

protected:
    // After the window is made: the tab control, one tab per page and the initial page. TRUE.
    virtual BOOL OnInitDialog();
    void OnSize(UINT nType, int cx, int cy) override;
    BOOL OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* pResult) override;
    // Places every existing page window over the tab control's display area.
    void LayoutPages();

    CString m_strCaption;
    CWnd* m_pParentWnd;
    HWND m_hTab;

private:
    BOOL MakePageWindow(CPropertyPage* pPage);
    // Makes the page's window when needed and shows it in place of the active page, unless it refuses.
    BOOL ShowPage(int nPage);

    std::vector<CPropertyPage*> m_pages;
    int m_nActive;
    int m_nSelectPage;
};
