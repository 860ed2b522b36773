// CTargetExistsDlg: the download's target file exists already. Overwrite it (optionally always, from now on),
// rename the download, or pause it (Cancel).
#pragma once

#include "ui/TimedPromptDlg.h"

class CTargetExistsDlg : public CTimedPromptDlg
{
public:
    CTargetExistsDlg(CPromptQueue* queue, CPromptRequest* request);

protected:
    BOOL OnInitDialog() override;
    void OnOK() override;
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
    void DoDataExchange(CDataExchange* pDX) override;

    int m_nAlwaysOverwrite;
};
