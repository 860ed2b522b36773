// CLogPP: the Log page of the main sheet. It shows the log entries the engines broadcast (while logging is
// on), and clears, saves, scrolls and switches the log by its commands. Entries reach the page's window
// through a posted message, so the list is only touched on the user-interface thread.
#pragma once

#include "ui/EmbeddedEventSink.h"
#include "uikit/ImageToolBar.h"
#include "ui/LogListCtrl.h"
#include "ui/MainPage.h"

struct IDownloader;

class CLogPP : public CMainPage
{
public:
    // Posted by the sink: wParam a heap copy of the text (freed by the page, malloc), lParam the type.
    enum { MsgLogEntry = 0x8026 };

    CLogPP();
    ~CLogPP() override;

    UINT GetMenuID() override;
    CLogListCtrl& GetList() { return m_list; }
    // Writes the log to the file; tells the user and returns FALSE when it cannot be created.
    BOOL SaveLog(const char* lpszPath);

    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

protected:
    BOOL OnInitDialog() override;
    void DoDataExchange(CDataExchange* pDX) override;
    void OnSize(UINT nType, int cx, int cy) override;
    void OnDestroy() override;
    BOOL OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* pResult) override;
    BOOL OnCommandId(UINT nID) override;
    BOOL OnUpdateCommand(CCmdUI* pCmdUI) override;

private:
    struct CSink : public CEmbeddedEventSink<CLogPP>
    {
        void OnEvent(int event, DWORD_PTR arg1, DWORD_PTR arg2) override;
    };

    void OnSaveCommand();
    void UpdateToolBar();

    CImageToolBar m_toolBar;
    IDownloader* m_pDownloader;
    CLogListCtrl m_list;
    CSink m_sink;
};
