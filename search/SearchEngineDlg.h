// CSearchEngineDlg: the "Search Engine Properties" dialog, which edits one searching engine: its site (the
// title) and its format (the search URL with the placeholder). "Determine Format..." finds the format with
// CSearchFormatDlg. Site and format must both be given.
//
// Use: construct with the engine to edit (a reference is held), or null to add one; DoModal. After IDOK,
// GetResult gives the edited engine (changed only by OK), or the new one made from what was typed.
// Modal; holds download prompts back while open; user-interface thread.
#pragma once

#include "classlib/String.h"
#include "ui/CountedDialog.h"

class CSearchEngineInfo;

class CSearchEngineDlg : public CCountedDialog
{
public:
    explicit CSearchEngineDlg(CSearchEngineInfo* pEngine = nullptr);
    ~CSearchEngineDlg() override;

    // After IDOK: the engine with a reference for the caller; FALSE (out null) before, or for a null out.
    BOOL GetResult(CSearchEngineInfo** out);

protected:
    BOOL OnInitDialog() override;
    void OnOK() override;
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
    void DoDataExchange(CDataExchange* pDX) override;

private:
    void DetermineFormat();

    CSearchEngineInfo* m_pEngine;
    CSearchEngineInfo* m_pResult = nullptr;
    CString m_csSite;
    CString m_csFormat;
};
