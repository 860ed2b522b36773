// CDownPropSectionsPP: the Sections page of the download properties window, for one download: a summary
// row of what is written (lowest and highest byte, percent, a bar of the written ranges) and one row per
// running connection with its range and a bar of it.
#pragma once

#include <vector>

#include "engine/IDownloadsView.h"
#include "ui/DownPropPage.h"

class CColumnSet;
class CDownloadSectionsBar;
struct IHybridItem;
struct ITextElement;
struct ITextStyle;

class CDownPropSectionsPP : public CDownPropPage
{
public:
    explicit CDownPropSectionsPP(CDownPropDlg* pWindow);
    ~CDownPropSectionsPP() override;

    void Update(IDownloadItem* pItem);

    // The rows of the running connections now shown.
    int GetSectionRowCount() const { return static_cast<int>(m_rows.size()); }

protected:
    BOOL OnInitDialog() override;
    void OnDestroy() override;
    void OnCtrlSized(int cx, int cy) override;

private:
    struct CRow
    {
        IHybridItem* pItem = nullptr;
        ITextElement* pTexts[4] = {};
        CDownloadSectionsBar* pBar = nullptr;
    };

    void ReleaseAll();
    void ReleaseRow(CRow& row);
    void SetColumnWidths();

    ITextStyle* m_pBold = nullptr;
    ITextStyle* m_pPlain = nullptr;
    CColumnSet* m_pCols4 = nullptr;
    CColumnSet* m_pCols5 = nullptr;
    CRow m_summary;
    std::vector<CRow> m_rows;
};
