// CDeleteDownloadsDlg: the confirmation of deleting the selected downloads ("Yes" deletes, "No" is the
// default). With more than one download selected it offers check boxes that narrow the deletion by kind:
// "All", and "Failed", "Finished", "Scheduled" for each kind that is among them, all checked at first.
//
// Use: construct with the counts of the selection (a download counts in the first kind that fits: failed,
// else finished, else scheduled), DoModal; after IDOK ask Accepts for each selected download. OK with no
// box checked is refused with a message. User-interface thread.
#pragma once

#include "ui/CountedDialog.h"
#include "uikit/HybridCtrl.h"

class CColumnSet;
struct ICheckElement;
struct IDownloadItem;

class CDeleteDownloadsDlg : public CCountedDialog
{
public:
    CDeleteDownloadsDlg(int nTotal, int nFailed, int nFinished, int nScheduled);
    ~CDeleteDownloadsDlg() override;

    // After IDOK: whether the download is to be deleted by the choice made. FALSE for null.
    BOOL Accepts(IDownloadItem* pItem) const;

    BOOL m_bAcceptAll = FALSE;
    BOOL m_bAcceptFailed = FALSE;
    BOOL m_bAcceptFinished = FALSE;
    BOOL m_bAcceptScheduled = FALSE;

    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

protected:
    BOOL OnInitDialog() override;
    void OnOK() override;
    void OnDestroy() override;

private:
    void AddCheckBox(IHybridItem* pContainer, UINT nTextId, ICheckElement** ppCheck);
    void ReleaseElements();

    int m_nTotal;
    int m_nFailed;
    int m_nFinished;
    int m_nScheduled;
    CHybridCtrl m_ctrl;
    CColumnSet* m_pColumns = nullptr;
    ICheckElement* m_pAll = nullptr;
    ICheckElement* m_pFailed = nullptr;
    ICheckElement* m_pFinished = nullptr;
    ICheckElement* m_pScheduled = nullptr;
};
