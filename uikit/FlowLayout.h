// CFlowLayout: children placed left to right at their preferred sizes and wrapped into lines. The gaps at
// the ends of lines are recorded at every layout and filled when painting.
#pragma once

#include <vector>

#include "uikit/ItemList.h"

class CFlowLayout : public CItemList
{
public:
    CFlowLayout(CHybridCtrl* pCtrl, IHybridItem* pOwner) : CItemList(pCtrl, pOwner) {}

    int STDMETHODCALLTYPE GetKind() override { return ArrangeFlow; }
    int STDMETHODCALLTYPE Layout() override;
    void STDMETHODCALLTYPE Paint(CDC* pDC, bool ownerHasNoElement) override;
    int STDMETHODCALLTYPE GetHeight(int width) override { return 0; }
    // The owner's current width: a flow takes the width its owner already has.
    int STDMETHODCALLTYPE GetPreferredWidth() override;

    // The gaps of the last layout (content coordinates).
    const std::vector<RECT>& GetGaps() const { return m_gaps; }

private:
    std::vector<RECT> m_gaps;
};
