// CMainView: the client area of the main frame. It holds the main sheet and, along its bottom edge while
// it is switched on, the traffic bar. It carries the commands that belong to no single page (download list
// files, traffic modes and bar, dial-up, help, page switches, the scheduler switch), saves the download list
// every few minutes and dials up by itself while auto-dial is on. Commands go to the active page first.
// User-interface thread, except the sink.
#pragma once

#include "classlib/View.h"
#include "ui/EmbeddedEventSink.h"

struct IDownloader;
struct IDialUpEngine;
class CMainPS;
class CMainPage;
class CTrafficBar;

class CMainView : public CView
{
public:
    enum { TimerAutoSave = 1, AutoSavePeriodMs = 10000, TimerAutoDial = 2, AutoDialPeriodMs = 1000 };

    CMainView();
    ~CMainView() override;

    CMainPS* GetSheet() const { return m_pSheet; }
    CTrafficBar* GetTrafficBar() const { return m_pTrafficBar; }
    // Page 0 of the sheet; null without a sheet.
    CMainPage* GetDownloadsPage() const;

    // TRUE when more than nMinutes have passed from the tick count nLast to nNow; unsigned tick arithmetic,
    // so the tick count's wrap after 49.7 days is harmless. With 0 minutes every check is due.
    static BOOL IsAutoSaveDue(DWORD nNow, DWORD nLast, DWORD nMinutes);
    // One auto-save check at tick count now: saves the default list when it is due.
    void CheckAutoSave(DWORD nNow);
    DWORD GetLastSaveTime() const { return m_nLastSaveTime; }
    void SetLastSaveTime(DWORD nTime) { m_nLastSaveTime = nTime; }

    BOOL OnCmdMsg(UINT nID, int nCode, CCmdUI* pCmdUI) override;
    BOOL PreTranslateMessage(MSG* pMsg) override;
    void OnInitialUpdate() override;
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

protected:
    void OnDestroy() override;
    void OnSize(UINT nType, int cx, int cy) override;
    void OnTimer(UINT_PTR nIDEvent) override;
    BOOL OnCommandId(UINT nID) override;
    BOOL OnUpdateCommand(CCmdUI* pCmdUI) override;

private:
    struct CSink : public CEmbeddedEventSink<CMainView>
    {
        void OnEvent(int event, DWORD_PTR arg1, DWORD_PTR arg2) override;
    };

    void Layout();
    void UpdateAutoDialTimer();
    void OnAutoDialTick();
    void OnDialUpHangUp();
    void OnAutoDial();
    // The four list-file commands.
    void OnListFile(UINT nID);
    void OnHelpContents();

    CMainPS* m_pSheet;
    CTrafficBar* m_pTrafficBar;
    DWORD m_nLastSaveTime;
    IDownloader* m_pDownloader;
    IDialUpEngine* m_pDialer;
    CSink m_sink;
};

// The one main view, or null before it exists (and after it is gone).
CMainView* GetMainView();
