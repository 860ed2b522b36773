// CSearchEnginesOptionsPage: page 13 of the options dialog, "Searching Engines". It lists copies of the
// global searching engines (one framed row each, the row's id being its copy) and edits the copies with
// the Search Engine Properties dialog. Apply replaces the global list by copies of the rows, in row order,
// and tells the search window. Reset acts on the global list at once: a Cancel of the options dialog does
// not undo it. User-interface thread only.
#pragma once

#include <vector>

#include "ui/OptionsPage.h"
#include "uikit/HybridCtrl.h"

class CSearchEngineInfo;
struct IHybridItem;

class CSearchEnginesOptionsPage : public COptionsPage
{
public:
    CSearchEnginesOptionsPage();
    ~CSearchEnginesOptionsPage() override;

    BOOL Apply() override;


    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

protected:
    BOOL OnInitDialog() override;
    void OnDestroy() override;
    void OnSize(UINT nType, int cx, int cy) override;
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;

private:
    // The copies in row order (not AddRef'd).
    std::vector<CSearchEngineInfo*> GetRowEngines();
    // A row for the engine; the page takes over the caller's reference.
    void AppendRow(CSearchEngineInfo* pEngine);
    void FillFromGlobalList();
    void RemoveAllRows();
    // The current row and its copy (AddRef'd item); false when there is none.
    bool GetCurrentRow(IHybridItem** ppItem, CSearchEngineInfo** ppEngine);
    void UpdateButtons();
    void Add();
    void Edit();
    void Remove();
    void Reset();

    CHybridCtrl m_list;
    std::vector<CSearchEngineInfo*> m_engines;   // one reference each
    bool m_bUpdatingButtons = false;
};
