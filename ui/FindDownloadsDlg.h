// CFindDownloadsDlg: the options of a search of the download list. It opens with the options of the last
// search (the settings' "FindInfo") and an empty text, so OK starts disabled; "Advanced >>" shows or hides
// the lower part (which kinds of downloads are candidates, where the search starts, what it does).
//
// Use: DoModal; after IDOK TakeFindInfo hands over the new options, text included (the caller owns them,
// runs the search with them, see FindDownloadsWalk.h, and stores them with SetFindInfo). OK with a text but
// neither "Look in file name" nor "Look in server names" is refused with a message. User-interface thread.
#pragma once

#include "core/FindInfo.h"
#include "ui/CountedDialog.h"

class CFindDownloadsDlg : public CCountedDialog
{
public:
    CFindDownloadsDlg();
    ~CFindDownloadsDlg() override;

    // After IDOK: the options; the caller owns them. Null otherwise, and on a second call.
    CFindInfo* TakeFindInfo();

protected:
    BOOL OnInitDialog() override;
    void OnOK() override;
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
    void DoDataExchange(CDataExchange* pDX) override;

private:
    void FillChoices(int nID, UINT nFirstText, UINT nSecondText);
    void ApplyAdvancedLayout();
    void EnableOk();

    CFindInfo m_options;                // what the controls show
    CFindInfo* m_pResult = nullptr;     // made on OK
    bool m_bFilling = false;            // the controls are being filled: their changes are not typing
};
