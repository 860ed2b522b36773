// CItemArrangement: what the three arrangement kinds share: the owner item (counted), the control, the left
// and right values, the margin strips and the content rectangle. Reference count starts at 0.
#pragma once

#include "uikit/IItemArrangement.h"

class CHybridCtrl;

class CItemArrangement : public IItemArrangement
{
public:
    CItemArrangement(CHybridCtrl* pCtrl, IHybridItem* pOwner);

    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID riid, void** ppv) override;
    ULONG STDMETHODCALLTYPE AddRef() override;
    ULONG STDMETHODCALLTYPE Release() override;

    void STDMETHODCALLTYPE Paint(CDC* pDC, bool ownerHasNoElement) override;
    bool STDMETHODCALLTYPE GetOwnerItem(IHybridItem** ppItem) override;
    int STDMETHODCALLTYPE GetHeight(int width) override { return 0; }
    int STDMETHODCALLTYPE GetPreferredWidth() override { return 0; }
    bool STDMETHODCALLTYPE GetColumnSet(CColumnSet** ppSet) override { return false; }
    int STDMETHODCALLTYPE GetChildCount() override { return 0; }
    bool STDMETHODCALLTYPE GetChildAt(int index, IHybridItem** ppItem) override { return false; }
    void STDMETHODCALLTYPE SetLeft(int value) override { m_left = value; }
    int STDMETHODCALLTYPE GetLeft() override { return m_left; }
    int STDMETHODCALLTYPE GetRight() override { return m_right; }
    void STDMETHODCALLTYPE SetRight(int value) override { m_right = value; }

protected:
    virtual ~CItemArrangement();
    // The owner's inner rectangle less the left and right values (client coordinates).
    RECT GetContentRect();
    // The owner's packed border widths.
    int GetOwnerBorders();
    // The colour of the gaps: the highlight colour when the owner is selected, else the owner's colour.
    COLORREF GetGapColor();
    COLORREF GetOwnerColor();
    // Fills the part of rc that meets the DC's clip box.
    static void FillClipped(CDC* pDC, RECT rc, COLORREF color);
    // The point lies inside the owner's rectangle (client coordinates).
    bool InsideOwner(POINT pt);
    // A new item with this arrangement as parent, AddRef'd.
    IHybridItem* MakeItem();

    CHybridCtrl* m_pCtrl;
    IHybridItem* m_pOwner;
    int m_left;
    int m_right;

private:
    LONG m_refs;
};
