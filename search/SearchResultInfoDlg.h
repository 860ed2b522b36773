// The Properties popup of a search result: one modeless, ownerless window at a time (dialog 267) showing a
// result's URL and referrer in a HybridCtrl. The popup keeps copies of what it shows, so the results window
// may free its records (Clear) while it is open. A click on the URL opens the New Download dialog with it;
// a click on the referrer opens that page in the default web browser, when it is an http or https address.
// The popup opens where the last one was closed (pointSearchResultInfoPos) and deletes itself when its
// window is destroyed. User-interface thread only.
#pragma once

#include "classlib/Dialog.h"
#include "classlib/String.h"
#include "search/SearchParams.h"
#include "uikit/HybridCtrl.h"

// Shows the result in the popup, making the popup when there is none; null is ignored.
void ShowSearchResultInfo(CSearchResult* pResult);

class CSearchResultInfoDlg : public CDialog
{
public:
    enum { UrlItemId = 151, ReferrerItemId = 152 };

    // The open popup, or null.
    static CSearchResultInfoDlg* GetInstance();

    // Replaces what the popup shows by a copy of the result.
    void ShowResult(const CSearchResult& result);

    CHybridCtrl& GetCtrl() { return m_ctrl; }

    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

protected:
    CSearchResultInfoDlg();
    friend void ShowSearchResultInfo(CSearchResult* pResult);

    BOOL OnInitDialog() override;
    void OnOK() override;
    void OnCancel() override;
    void OnDestroy() override;
    void PostNcDestroy() override;

private:
    void FitToContent();
    void OnItemClicked(int id);

    CHybridCtrl m_ctrl;
    CSearchResult m_shown;   // a copy: the results window may free its record meanwhile
};
