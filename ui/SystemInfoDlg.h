// The "System Information" report: facts about the computer gathered on a worker thread and listed as
// label and value rows while they come in; when the gathering has ended the report can be copied, saved
// as a text file or handed to the mail client. User-interface thread.
#pragma once

#include <vector>

#include "classlib/Dialog.h"
#include "classlib/String.h"
#include "uikit/HybridCtrl.h"

class CColumnSet;
class CSystemInfoLink;
struct ITextStyle;

// Runs the report modally.
void ShowSystemInfo();

// The report text: every line followed by "\r\n".
CString JoinReportLines(const std::vector<CString>& lines);
// Writes the lines, each followed by "\r\n", to the file (an existing one is replaced). FALSE when the
// file could not be created or written whole.
BOOL SaveReportLines(const char* pszPath, const std::vector<CString>& lines);

class CSystemInfoDlg : public CDialog
{
public:
    explicit CSystemInfoDlg(CWnd* pParent = nullptr);
    ~CSystemInfoDlg() override;

    const std::vector<CString>& GetReportLines() const { return m_lines; }

protected:
    BOOL OnInitDialog() override;
    void OnDestroy() override;
    void OnTimer(UINT_PTR nIDEvent) override;
    void OnSize(UINT nType, int cx, int cy) override;
    BOOL OnCommandId(UINT nID) override;
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

private:
    void AddRow(const char* pszLabel, const char* pszValue);
    void OnGatheringDone();
    void Copy();
    void Save();
    void Send();
    void ForceLayout();

    CHybridCtrl m_ctrl;
    CColumnSet* m_pColumns;
    ITextStyle* m_pBold;
    CString m_caption;
    bool m_blink;
    std::vector<CString> m_lines;
    CSystemInfoLink* m_pLink;
};
