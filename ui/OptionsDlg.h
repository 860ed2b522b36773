// The options dialog: one modeless, ownerless instance; its pages by index.
//
// COptionsDlg lists the fourteen pages on the left, paints the shown page's title in a band above the page
// area and creates each page the first time it is shown. OK and Apply run the apply run (ApplyAll): every
// page that exists and is modified is applied in index order; the first one that refuses is shown and ends
// the run; when all succeed the settings are saved (ApplyOptions). The dialog owns its pages and deletes
// itself when its window is destroyed. User-interface thread only.
#pragma once

#include <windows.h>

#include "classlib/Dialog.h"
#include "classlib/ImageList.h"
#include "classlib/ListCtrl.h"
#include "ui/OptionsPage.h"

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
// A new page object of the index with its window made as a hidden modeless child of parent; null above 13
// and for a page whose window cannot be made.
COptionsPage* CreateOptionsPage(CWnd* parent, int index);
// Every settings value to the registry, then a scheduling pass of the downloader when it runs.
void ApplyOptions();

class COptionsDlg : public CDialog, public IOptionsPageHost
{
public:
    // The open dialog, or null.
    static COptionsDlg* GetInstance();

    explicit COptionsDlg(int index);

    // Shows the page of the index (nothing when it is shown now or the current page may not be left).
    void SelectPage(int index);
    // The apply run; TRUE when every modified page applied and the settings were saved.
    BOOL ApplyAll();
    // Applies one page when it exists and is modified; FALSE when it refused (it is then shown).
    BOOL ApplyPage(int index);

    int GetCurrentIndex() const { return m_nCurrent; }
    COptionsPage* GetCurrentPage() const { return m_pCurrentPage; }
    // The page of the index when it has been created, else null.
    COptionsPage* GetExistingPage(int index) const;

    // IOptionsPageHost
    COptionsPage* GetPage(int index) override;
    void PageOK() override { OnOK(); }
    void PageCancel() override { OnCancel(); }

    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

protected:
    BOOL OnInitDialog() override;
    void OnOK() override;
    void OnCancel() override;
    void OnDestroy() override;
    void OnPaint() override;
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
    BOOL OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* pResult) override;
    void PostNcDestroy() override { delete this; }

private:
    void SwitchTo(int index, bool bFromList);
    void UpdateApplyButton();
    void ClearModifiedFlags();

    CListCtrl m_list;
    CImageList m_images;
    COptionsPage* m_pCurrentPage = nullptr;
    int m_nCurrent;
    int m_nRequested;
};
