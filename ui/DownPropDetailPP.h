// CDownPropDetailPP: the Details page of the download properties window, for one download or several. It
// shows the URLs, path, server, status, time left, sizes, speed, attempt and priority of one download, or
// the sums and the values all downloads share for several; choosing a priority sets it on all of them.
#pragma once

#include "engine/IDownloadsView.h"
#include "ui/DownPropPage.h"

class CColumnSet;
struct IComboElement;
struct IEditElement;
struct ITextElement;
struct ITextStyle;

class CDownPropDetailPP : public CDownPropPage
{
public:
    explicit CDownPropDetailPP(CDownPropDlg* pWindow);
    ~CDownPropDetailPP() override;

    // Refreshes the page and the window's caption from the downloads (at least one).
    void Update(const CDownloadItemArray& downloads);
    // The overall percent of the last update.
    int GetPercent() const { return m_nPercent; }

    // "name (1.2.3.4)" once the address of the download's server is resolved, else the name.
    static CString ServerText(IDownloadItem* pItem);

protected:
    BOOL OnInitDialog() override;
    void OnDestroy() override;
    void OnCtrlNotify(int code, IHybridItem* pItem) override;

private:
    void ReleaseAll();
    void UpdateOne(IDownloadItem* pItem);
    void UpdateSeveral(const CDownloadItemArray& downloads);
    void SetPriority(int priority);

    ITextStyle* m_pBold = nullptr;
    CColumnSet* m_pCols2 = nullptr;
    CColumnSet* m_pCols4 = nullptr;
    IEditElement* m_pOriginalUrl = nullptr;
    IEditElement* m_pRealUrl = nullptr;
    IEditElement* m_pLocalPath = nullptr;
    IEditElement* m_pServer = nullptr;
    ITextElement* m_pStatus = nullptr;
    ITextElement* m_pTimeLeft = nullptr;
    ITextElement* m_pSize = nullptr;
    ITextElement* m_pSpeed = nullptr;
    ITextElement* m_pLoaded = nullptr;
    ITextElement* m_pAttempt = nullptr;
    IComboElement* m_pPriority = nullptr;
    int m_nPercent = 0;
    bool m_bSettingPriority = false;
};
