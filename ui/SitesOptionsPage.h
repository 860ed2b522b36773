// CSitesOptionsPage: the Sites/Passwords page of the options dialog. Edits copies of the site logins
// (with the Site Properties dialog) and replaces the stored list, in list order, only in Apply.
#pragma once

#include "core/SiteLogin.h"
#include "ui/OptionsRecordPage.h"

class CSitesOptionsPage : public COptionsRecordPage<CSiteLogin>
{
public:
    CSitesOptionsPage();

    BOOL Apply() override;

protected:
    void FillItems() override;
    CString FirstText(const CSiteLogin& site) const override { return site.m_csSite; }
    CString SecondText(const CSiteLogin& site) const override { return site.m_login.GetUser(); }
    void OnButton(EButton button) override;
};
