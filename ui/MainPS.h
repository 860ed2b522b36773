// CMainPS: the main sheet, filling the main view. It owns its five pages, whose indices are fixed:
// 0 Downloads, 1 FTP browser, 2 Internet search, 3 Scheduler, 4 Log. Every page window is made at start-up;
// the active page is kept in the settings across runs, and each change of page makes the main frame show
// that page's menu bar. User-interface thread only.
#pragma once

#include "classlib/PropertySheet.h"
#include "ui/MainPage.h"

class CLogPP;

class CMainPS : public CPropertySheet
{
public:
    enum { PageDownloads = 0, PageFTPBrowser = 1, PageSearch = 2, PageScheduler = 3, PageLog = 4, PageCount = 5 };
    // Private messages: the first layout after start-up, a page change by the tab.
    enum { MsgFirstLayout = 0x8008, MsgPageChanged = 0x8013 };

    CMainPS();
    ~CMainPS() override;

    CMainPage* GetMainPage(int nPage) const { return static_cast<CMainPage*>(GetPage(nPage)); }
    CLogPP* GetLogPage() const { return m_pLog; }

    // Makes the page active; on success stores its index and shows its menu bar. FALSE when refused.
    BOOL ActivatePage(CPropertyPage* pPage);

    // The sheet handles no commands itself: the view offers them to the active page.
    BOOL OnCmdMsg(UINT, int, CCmdUI*) override { return FALSE; }
    BOOL PreTranslateMessage(MSG* pMsg) override;
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

protected:
    BOOL OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* pResult) override;
    BOOL OnInitDialog() override;

private:
    // The active page's index goes to the settings and its menu bar to the frame.
    void OnPageChanged();

    CMainPage* m_pages[PageCount];
    CLogPP* m_pLog;
};
