// CScheduledDownloadsPanel: the "Scheduled downloads" section of a Perform download step's options: the
// links "Add new download" (50210) and "Add paused download" (50213) and one row per listed download with
// its URL and a "Remove URL" button (50100 + row). As the New Download dialog's callback it appends the
// downloads the dialog creates. It keeps its own copy of the step's ID list, written back by Store, and a
// counted reference to the step it shows, so that a download created after its editor closed still reaches
// the step. UI thread only.
#pragma once

#include "classlib/Collections.h"
#include "ui/INewDownloadCallback.h"
#include "uikit/ExpandableSection.h"

class ISchedulerStep;

class CScheduledDownloadsPanel : public CExpandableSection, public INewDownloadCallback
{
public:
    static constexpr int AddNewId = 50210;
    static constexpr int AddPausedId = 50213;
    static constexpr int FirstRemoveId = 50100;
    static constexpr int LastRemoveId = 50199;

    CScheduledDownloadsPanel();
    ~CScheduledDownloadsPanel() override;

    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID riid, void** ppv) override;
    ULONG STDMETHODCALLTYPE AddRef() override { return CExpandableSection::AddRef(); }
    ULONG STDMETHODCALLTYPE Release() override { return CExpandableSection::Release(); }

    void STDMETHODCALLTYPE OnAttach(CHybridCtrl* pCtrl, IHybridItem* pItem) override;
    bool STDMETHODCALLTYPE OnNotify(int code, IHybridItem* pItem) override;
    void OnDownloadCreated(IDownloadItem* item) override;

    // Copies the step's list and shows it; a step made by "Schedule Download" opens the New Download dialog.
    void Attach(ISchedulerStep* pStep);
    // Writes the panel's list into the step.
    void Store(ISchedulerStep* pStep);
    const CDWordArray& GetIDs() const { return m_ids; }

private:
    void RebuildRows();
    void AddPausedDownloads();
    void RemoveAt(int index);

    CDWordArray m_ids;
    ISchedulerStep* m_pStep;
    IHybridItem* m_pRows;   // the container of the download rows
};
