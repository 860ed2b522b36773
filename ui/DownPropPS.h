// CDownPropPS: the property sheet inside a download properties window. For one download it holds the
// General, Details and Sections pages, for several only Details. It owns and deletes its pages; when its
// window is made every page window is made too, and the first page is shown.
#pragma once

#include "classlib/PropertySheet.h"
#include "engine/IDownloadsView.h"

class CDownPropDlg;
class CDownPropGeneralPP;
class CDownPropDetailPP;
class CDownPropSectionsPP;

class CDownPropPS : public CPropertySheet
{
public:
    CDownPropPS(CDownPropDlg* pWindow, int downloadCount);
    ~CDownPropPS() override;

    // The pages that exist (General and Sections only for one download).
    CDownPropGeneralPP* GetGeneralPage() const { return m_pGeneral; }
    CDownPropDetailPP* GetDetailPage() const { return m_pDetail; }
    CDownPropSectionsPP* GetSectionsPage() const { return m_pSections; }

    // Refreshes every page: General and Details from the downloads, Sections from the first.
    void Update(const CDownloadItemArray& downloads);

protected:
    BOOL OnInitDialog() override;

private:
    CDownPropGeneralPP* m_pGeneral = nullptr;
    CDownPropDetailPP* m_pDetail = nullptr;
    CDownPropSectionsPP* m_pSections = nullptr;
};
