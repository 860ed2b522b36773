/*
 * Picks the pages from the download count at construction and passes each refresh on to them. The
 * choice is final: General and Sections stay null in a sheet made for several downloads.
 */
#include <winsock2.h>
#include <windows.h>

#include "ui/DownPropPS.h"

#include "ui/DownPropDetailPP.h"
#include "ui/DownPropGeneralPP.h"
#include "ui/DownPropSectionsPP.h"

CDownPropPS::CDownPropPS(CDownPropDlg* pWindow, int downloadCount)
    : CPropertySheet("Download properties PS", nullptr, 0)
{
    if (downloadCount == 1) {
        m_pGeneral = new CDownPropGeneralPP(pWindow);
        AddPage(m_pGeneral);
    }
    m_pDetail = new CDownPropDetailPP(pWindow);
    AddPage(m_pDetail);
    if (downloadCount == 1) {
        m_pSections = new CDownPropSectionsPP(pWindow);
        AddPage(m_pSections);
    }
}

CDownPropPS::~CDownPropPS()
{
    // The page windows are children of the sheet: they go first.
    if (m_hWnd)
        DestroyWindow();
    delete m_pGeneral;
    delete m_pDetail;
    delete m_pSections;
}

BOOL CDownPropPS::OnInitDialog()
{
    CPropertySheet::OnInitDialog();
    // Counting down leaves page 0 active. The visit to each page makes its window, without which
    // General and Sections ignore Update.
    for (int i = GetPageCount() - 1; i >= 0; --i)
        SetActivePage(i);
    return TRUE;
}

void CDownPropPS::Update(const CDownloadItemArray& downloads)
{
    // The Sections page is given entry 0, so an empty list must stop here.
    if (downloads.GetSize() == 0)
        return;
    if (m_pGeneral)
        m_pGeneral->Update(downloads);
    if (m_pDetail)
        m_pDetail->Update(downloads);
    if (m_pSections)
        m_pSections->Update(downloads.GetAt(0));
}
