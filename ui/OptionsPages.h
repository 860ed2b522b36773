// The page objects of the options dialog, one maker each, in page order. Each page's own file defines its
// maker; the page's window is created by COptionsPage::CreatePage.
#pragma once

class COptionsPage;

COptionsPage* NewGeneralOptionsPage();
COptionsPage* NewProxyOptionsPage();
COptionsPage* NewDialUpOptionsPage();
COptionsPage* NewTrafficModesOptionsPage();
COptionsPage* NewCategoriesOptionsPage();
COptionsPage* NewFiltersOptionsPage();
COptionsPage* NewViewOptionsPage();
COptionsPage* NewDownPropOptionsPage();
COptionsPage* NewIntegrationOptionsPage();
COptionsPage* NewSitesOptionsPage();
COptionsPage* NewSoundsOptionsPage();
COptionsPage* NewBasketOptionsPage();
COptionsPage* NewAutomationOptionsPage();
COptionsPage* NewSearchEnginesOptionsPage();
