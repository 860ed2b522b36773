// CTrafficBar: the thin bar along the bottom of the main view that draws the bytes received per second as
// a scrolling graph, with the newest rate and the traffic mode in its corner. It counts the bytes of every
// traffic event of the downloader, closes a sample every second and draws the running second at most ten
// times a second in between. Enter and Escape never end it. User-interface thread, except the sink.
#pragma once

#include "classlib/Dialog.h"
#include "ui/EmbeddedEventSink.h"
#include "uikit/ImageButton.h"
#include "ui/TrafficHistory.h"

struct IDownloader;

class CTrafficBar : public CDialog
{
public:
    enum { TimerSample = 1, SamplePeriodMs = 1000, RepaintIntervalMs = 100 };
    // Posted by the sink: draw the running second.
    enum { MsgDrawCurrent = 0x8020 };

    CTrafficBar();
    ~CTrafficBar() override;

    // Bytes per second at the top of the graph, or CTrafficHistory::AutomaticScale; stored in the settings.
    void SetScale(DWORD nScale);
    void ClearHistory();
    CTrafficHistory& GetHistory() { return m_history; }

    // The whole bar (graph, labels, mode mark) into the DC over rc.
    void DrawBar(HDC hDC, const RECT& rc);
    // The running second's line straight onto the DC.
    void DrawCurrent(HDC hDC, const RECT& rc);

    BOOL PreTranslateMessage(MSG* pMsg) override;
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

protected:
    BOOL OnInitDialog() override;
    void OnOK() override {}
    void OnCancel() override {}
    void OnTimer(UINT_PTR nIDEvent) override;
    void OnPaint() override;
    BOOL OnEraseBkgnd(HDC) override { return TRUE; }
    void OnSize(UINT nType, int cx, int cy) override;
    void OnDestroy() override;
    BOOL OnCommandId(UINT nID) override;

private:
    struct CSink : public CEmbeddedEventSink<CTrafficBar>
    {
        DWORD m_nLastRequest = 0;   // used only by the notifying thread
        void OnEvent(int event, DWORD_PTR arg1, DWORD_PTR arg2) override;
    };

    void DrawGraph(HDC hDC, const RECT& rc);
    void DrawLabels(HDC hDC, const RECT& rc);

    CImageButton m_btnClose;
    IDownloader* m_pDownloader;
    CTrafficHistory m_history;
    CSink m_sink;
};
