// CIntegrationOptionsPage: the Browser Integration page of the options dialog (the browser extension's
// interception and its extension list, the clipboard monitor, the browser's context-menu entry).
#pragma once

#include "ui/OptionsPage.h"

class CIntegrationOptionsPage : public COptionsPage
{
public:
    CIntegrationOptionsPage();

    BOOL Apply() override;

protected:
    BOOL OnInitDialog() override;
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
    void DoDataExchange(CDataExchange* pDX) override;

private:
    int m_nIntercept = 0;
    int m_nClipboard = 0;
    int m_nContextMenu = 0;
    CString m_csExtList;
};
