// CAdvancedPane: the "Advanced" pane of the search window: scan depth, results, scanners and pages, each a
// drop-down list of numbers.
#pragma once

#include "uikit/ExpandableSection.h"

struct IComboElement;
class CSearchParams;

class CAdvancedPane : public CExpandableSection
{
public:
    CAdvancedPane();
    ~CAdvancedPane() override;

    void STDMETHODCALLTYPE OnAttach(CHybridCtrl* pCtrl, IHybridItem* pItem) override;

    // The selected numbers become the parameters' limits.
    void Fill(CSearchParams* pParams) const;
    IComboElement* GetCombo(int i) const { return m_pCombos[i]; }

private:
    IComboElement* m_pCombos[4];
};
