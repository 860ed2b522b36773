// CCannotCreateFileDlg: the download's target file could not be created (it is probably in use). Retry,
// rename the download, or pause it (Cancel).
#pragma once

#include "ui/TimedPromptDlg.h"

class CCannotCreateFileDlg : public CTimedPromptDlg
{
public:
    CCannotCreateFileDlg(CPromptQueue* queue, CPromptRequest* request);

protected:
    BOOL OnInitDialog() override;
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
};
