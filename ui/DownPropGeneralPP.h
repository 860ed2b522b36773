// CDownPropGeneralPP: the General page of the download properties window, shown for one download only:
// the file icon and name, the site and whether it allows resuming, the progress line, the time left, the
// status, a progress bar, and while the file is being moved a second bar with the move's progress.
#pragma once

#include "engine/IDownloadsView.h"
#include "ui/DownPropPage.h"

class CColumnSet;
struct IHybridItem;
struct IPictureElement;
struct IProgressElement;
struct ITextElement;
struct ITextStyle;

class CDownPropGeneralPP : public CDownPropPage
{
public:
    explicit CDownPropGeneralPP(CDownPropDlg* pWindow);
    ~CDownPropGeneralPP() override;

    // Refreshes the page from the window's downloads; with more than one it shows nothing.
    void Update(const CDownloadItemArray& downloads);

protected:
    BOOL OnInitDialog() override;
    void OnDestroy() override;
    void OnCtrlSized(int cx, int cy) override;

private:
    enum ELayout { LayoutNone = 0, LayoutOne = 1, LayoutSeveral = 2 };

    void ReleaseAll();
    void ReleaseLayout();
    void PrintLayout();
    void UpdateIcon(IDownloadItem* pItem);
    void UpdateRelocation(IDownloadItem* pItem);
    void SetColumnWidths(int width);

    CDownloadItemArray m_downloads;
    ITextStyle* m_pBold = nullptr;
    ITextStyle* m_pPlain = nullptr;
    CColumnSet* m_pCols3a = nullptr;   // 40, C, 5 C: the status row
    CColumnSet* m_pCols2 = nullptr;    // 40, the rest: text lines and the progress bar
    CColumnSet* m_pCols3b = nullptr;   // 5, 35, the rest: icon and file name
    CColumnSet* m_pCols4 = nullptr;    // 40, C, the rest, 150: the site row
    int m_layout = LayoutNone;
    IPictureElement* m_pIcon = nullptr;
    ITextElement* m_pName = nullptr;
    ITextElement* m_pServer = nullptr;
    ITextElement* m_pResume = nullptr;
    ITextElement* m_pProgressText = nullptr;
    ITextElement* m_pTimeText = nullptr;
    IHybridItem* m_pStatusRow = nullptr;
    ITextElement* m_pStatus = nullptr;
    IHybridItem* m_pAfterStatus = nullptr;
    IProgressElement* m_pProgress = nullptr;
    IHybridItem* m_pRelocationRow = nullptr;
    IProgressElement* m_pRelocation = nullptr;
    HICON m_hIcon = nullptr;
    bool m_bShellIcon = false;
    bool m_bComplete = false;
};
