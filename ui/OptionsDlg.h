// The options dialog: one modeless, ownerless instance; its pages by index.
#pragma once

#include <windows.h>

class CWnd;
class COptionsPage;

// Page indexes.
enum EOptionsPage
{
    OptionsPageGeneral = 0,
    OptionsPageProxy = 1,
    OptionsPageDialUp = 2,
    OptionsPageTrafficModes = 3,
    OptionsPageCategories = 4,
    OptionsPageFilters = 5,
    OptionsPageView = 6,
    OptionsPageDownloadProperties = 7,
    OptionsPageIntegration = 8,
    OptionsPageSites = 9,
    OptionsPageSounds = 10,
    OptionsPageBasket = 11,
    OptionsPageAutomation = 12,
    OptionsPageSearchEngines = 13,
};

// Shows page index in the open dialog, or opens the dialog at that page.
void ShowOptionsDialog(int index);
BOOL IsOptionsDialogOpen();
int GetOptionsPageCount();
UINT GetOptionsPageTitleID(int index);
// A new page object of the index with its window made as a hidden modeless child of parent; null above 13.
COptionsPage* CreateOptionsPage(CWnd* parent, int index);
// Every settings value to the registry, then a scheduling pass of the downloader when it runs.
void ApplyOptions();
