// CSitesOptionsPage: the Sites/Passwords page of the options dialog. Edits copies of the site logins
// (with the Site Properties dialog) and replaces the stored list, in list order, only in Apply.
#pragma once

#include "classlib/ListCtrl.h"
#include "core/SiteLogin.h"
#include "ui/OptionsPage.h"

class CSitesOptionsPage : public COptionsPage
{
public:
    CSitesOptionsPage();

    BOOL Apply() override;

    int GetItemCount() const;
    const CSiteLogin* GetItemSite(int nIndex) const;

protected:
    BOOL OnInitDialog() override;
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
    BOOL OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* pResult) override;
    void OnSize(UINT nType, int cx, int cy) override;
    void OnDestroy() override;

private:
    void UpdateButtons();
    void AppendItem(CSiteLogin* pSite);
    void Add();
    void Edit();
    void Remove();

    CListCtrl m_list;
};
