// CHybridItem: the item of a HybridCtrl tree (see IHybridItem). Made by arrangements and by the control for
// its root; the reference count starts at 0 and the creator AddRefs.
#pragma once

#include "uikit/IHybridItem.h"

// The inline setters only store their value: they neither repaint nor lay out, so a caller who
// wants the change to show must ask for that separately.
class CHybridItem : public IHybridItem
{
public:
    CHybridItem(CHybridCtrl* pCtrl, IItemArrangement* pParent);

    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID riid, void** ppv) override;
    ULONG STDMETHODCALLTYPE AddRef() override;
    ULONG STDMETHODCALLTYPE Release() override;

    void STDMETHODCALLTYPE SetElement(IHybridElement* pElement) override;
    bool STDMETHODCALLTYPE SetType(char letter) override;
    bool STDMETHODCALLTYPE GetElement(IHybridElement** ppElement) override;
    char STDMETHODCALLTYPE GetType() override;
    void STDMETHODCALLTYPE SetColumns(CColumnSet** ppSet) override;
    void STDMETHODCALLTYPE SetArrangement(int kind) override;
    bool STDMETHODCALLTYPE GetArrangement(IItemArrangement** ppArrangement) override;
    // Returns the bottom edge in content coordinates; store decides whether it is also written to
    // the item's rectangle.
    int STDMETHODCALLTYPE Layout(bool store) override;
    int STDMETHODCALLTYPE GetHeight(int width, bool elementOnly) override;
    int STDMETHODCALLTYPE GetPreferredWidth() override;
    void STDMETHODCALLTYPE SetRect(const RECT& rc) override;
    void STDMETHODCALLTYPE GetRect(RECT* pRect) override;
    void STDMETHODCALLTYPE GetInnerRect(RECT* pRect) override;
    bool STDMETHODCALLTYPE HitTest(POINT pt, IHybridItem** ppItem) override;
    void STDMETHODCALLTYPE SetStyle(int style) override { m_style = style; }
    int STDMETHODCALLTYPE GetStyle() override { return m_style; }
    // Overwrites every state bit at once and tells no children, unlike Expand and SetSelected.
    void STDMETHODCALLTYPE SetState(int state) override { m_state = state; }
    int STDMETHODCALLTYPE GetState() override { return m_state; }
    void STDMETHODCALLTYPE Paint(CDC* pDC) override;
    void STDMETHODCALLTYPE Invalidate() override;
    void STDMETHODCALLTYPE SelectInRect(const RECT& rcContent, int reserved) override;
    bool STDMETHODCALLTYPE IsSelected() override;
    void STDMETHODCALLTYPE SetSelected(bool select) override;
    bool STDMETHODCALLTYPE GetSelectableItem(IHybridItem** ppItem) override;
    bool STDMETHODCALLTYPE IsHot(bool tracked) override;
    bool STDMETHODCALLTYPE GetParentArrangement(IItemArrangement** ppArrangement) override;
    bool STDMETHODCALLTYPE GetParentItem(IHybridItem** ppItem) override;
    CHybridCtrl* STDMETHODCALLTYPE GetCtrl() override { return m_pCtrl; }
    void STDMETHODCALLTYPE SetNext(IHybridItem* pItem) override;
    void STDMETHODCALLTYPE SetPrev(IHybridItem* pItem) override;
    bool STDMETHODCALLTYPE GetPrev(IHybridItem** ppItem) override;
    bool STDMETHODCALLTYPE GetNext(IHybridItem** ppItem) override;
    void STDMETHODCALLTYPE SetId(int id) override { m_id = id; }
    int STDMETHODCALLTYPE GetId() override { return m_id; }
    // Takes one byte per side. For a framed item GetBorders reports more than was set here, as it
    // adds the frame line.
    void STDMETHODCALLTYPE SetBorders(int borders) override { m_borders = borders; }
    int STDMETHODCALLTYPE GetBorders() override;
    void STDMETHODCALLTYPE Remove() override;
    void STDMETHODCALLTYPE Notify(int code, IHybridItem* pItem) override;
    void STDMETHODCALLTYPE SetListener(IItemListener* pListener) override;
    bool STDMETHODCALLTYPE GetListener(IItemListener** ppListener) override;
    void STDMETHODCALLTYPE SetColor(COLORREF color) override { m_color = color; }
    COLORREF STDMETHODCALLTYPE GetColor() override { return m_color; }
    void STDMETHODCALLTYPE Expand(bool expand, bool fromParent) override;
    bool STDMETHODCALLTYPE IsExpanded() override;
    bool STDMETHODCALLTYPE IsVisible() override;

protected:
    // Protected, so that outside code ends an item's life through Release and not with delete.
    virtual ~CHybridItem();

private:
    void SetArrangementObject(IItemArrangement* pArrangement);
    void ExpandChildren(bool expand);
    // The figures of a slide animation: false when there is nothing to animate.
    struct CSlide
    {
        // The step is also the distance moved per frame. top and bottom have the scroll position
        // taken off, so top is negative when the item starts above the view.
        int height, step, width, viewHeight, top, bottom;
    };
    bool SlideGeometry(CSlide* pSlide);
    void SlideOpen();
    void SlideShut();

    // Not counted, so the item does not keep the control alive. It may be null; the slide methods
    // rely on Expand having checked it.
    CHybridCtrl* m_pCtrl;
    // Counted from the constructor until Remove or the destructor.
    IItemArrangement* m_pParent;
    // Both sibling links are counted, so two neighbours keep each other alive until Remove, or a
    // new SetNext or SetPrev, breaks the loop.
    IHybridItem* m_pNext;
    IHybridItem* m_pPrev;
    // Can be present together with m_pArrangement; the element is then painted first, with the
    // children over it.
    IHybridElement* m_pElement;
    IItemArrangement* m_pArrangement;
    IItemListener* m_pListener;
    int m_style;
    // Holds the StateExpanded, StateHidden and StateSelected bits. An item is visible when it is
    // expanded and not hidden.
    int m_state;
    int m_id;
    // Packed with left in the lowest byte, then top, right and bottom.
    int m_borders;
    COLORREF m_color;
    // In content coordinates, so scrolling does not change it.
    RECT m_rect;
    LONG m_refs;
};

// The built-in element of a markup letter (B E P T c d h p s x), reference count 0; null for other letters.
IHybridElement* CreateBuiltinElement(char letter);
