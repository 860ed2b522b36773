/*
 * Implements one node of a tree of visual items, which can hold an element that draws, an
 * arrangement of child items, or both, plus a listener for size changes and notifications. Layout
 * runs downwards and stores rectangles in content coordinates; GetRect takes off the scroll
 * position for painting and hit testing. Unhandled notifications, and repaint requests from
 * transparent items, climb through the item that owns the parent arrangement. Getters that hand
 * out objects add a reference for the caller to release. Neighbouring items hold references on
 * each other, so an item leaves the tree through Remove, which undoes those links.
 */
#include "uikit/HybridItem.h"

#include <algorithm>

#include "classlib/Gdi.h"
#include "uikit/UnknownArray.h"
#include "classlib/OffscreenDC.h"
#include "uikit/ColumnRow.h"
#include "uikit/FlowLayout.h"
#include "uikit/HybridCtrl.h"
#include "uikit/IHybridElement.h"
#include "uikit/IItemListener.h"
#include "uikit/ItemList.h"

// The colour comes from the item that owns the parent arrangement; failing that from the control,
// and without a control from the system window colour.
CHybridItem::CHybridItem(CHybridCtrl* pCtrl, IItemArrangement* pParent)
    : m_pCtrl(pCtrl), m_pParent(pParent), m_pNext(nullptr), m_pPrev(nullptr), m_pElement(nullptr),
      m_pArrangement(nullptr), m_pListener(nullptr), m_style(StyleCellStretch), m_state(StateExpanded), m_id(0),
      m_borders(0), m_color(pCtrl ? pCtrl->GetBackgroundColor() : ::GetSysColor(COLOR_WINDOW)), m_rect(), m_refs(0)
{
    if (m_pParent) {
        m_pParent->AddRef();
        IHybridItem* pOwner = nullptr;
        if (m_pParent->GetOwnerItem(&pOwner) && pOwner) {
            m_color = pOwner->GetColor();
            pOwner->Release();
        }
    }
}

CHybridItem::~CHybridItem()
{
    // The listener is released here without OnDetach; that call is made by SetListener, which
    // Remove uses.
    SetCounted<IItemListener>(m_pListener, nullptr);
    SetCounted<IItemArrangement>(m_pArrangement, nullptr);
    SetCounted<IHybridElement>(m_pElement, nullptr);
    SetCounted<IHybridItem>(m_pNext, nullptr);
    SetCounted<IHybridItem>(m_pPrev, nullptr);
    SetCounted<IItemArrangement>(m_pParent, nullptr);
}

HRESULT STDMETHODCALLTYPE CHybridItem::QueryInterface(REFIID riid, void** ppv)
{
    if (!ppv)
        return E_INVALIDARG;
    *ppv = nullptr;
    if (!IsEqualIID(riid, IID_IUnknown))
        return E_NOINTERFACE;
    *ppv = static_cast<IHybridItem*>(this);
    AddRef();
    return S_OK;
}

ULONG STDMETHODCALLTYPE CHybridItem::AddRef() { return ::InterlockedIncrement(&m_refs); }

ULONG STDMETHODCALLTYPE CHybridItem::Release()
{
    // The count is kept in a local because m_refs no longer exists once the object has deleted
    // itself.
    LONG n = ::InterlockedDecrement(&m_refs);
    if (n == 0)
        delete this;
    return n;
}

void STDMETHODCALLTYPE CHybridItem::SetElement(IHybridElement* pElement)
{
    // Null is ignored, so this method cannot clear an element; SetType and Remove can.
    if (pElement)
        SetCounted(m_pElement, pElement);
}

// The old element is dropped first, so an unknown letter returns false and leaves the item with no
// element. The new one must know its item before OnCreate runs; if OnCreate returns false the
// element still stays in place.
bool STDMETHODCALLTYPE CHybridItem::SetType(char letter)
{
    SetCounted<IHybridElement>(m_pElement, nullptr);
    IHybridElement* pElement = CreateBuiltinElement(letter);
    if (!pElement)
        return false;
    pElement->AddRef();
    pElement->SetItem(this);
    m_pElement = pElement;
    return pElement->OnCreate();
}

bool STDMETHODCALLTYPE CHybridItem::GetElement(IHybridElement** ppElement)
{
    if (!ppElement || !m_pElement)
        return false;
    *ppElement = m_pElement;
    m_pElement->AddRef();
    return true;
}

char STDMETHODCALLTYPE CHybridItem::GetType() { return m_pElement ? m_pElement->GetType() : 0; }

void CHybridItem::SetArrangementObject(IItemArrangement* pArrangement)
{
    SetCounted(m_pArrangement, pArrangement);
}

void STDMETHODCALLTYPE CHybridItem::SetColumns(CColumnSet** ppSet)
{
    // The value -1 is a marker for a flow layout, not an address, so it must be tested before
    // ppSet is dereferenced.
    if (ppSet == reinterpret_cast<CColumnSet**>(-1)) {
        SetArrangementObject(new CFlowLayout(m_pCtrl, this));
        return;
    }
    if (!ppSet || !*ppSet)
        return;
    SetArrangementObject(new CColumnRow(m_pCtrl, this, *ppSet));
}

// Asking for the kind already in place keeps the arrangement and its children. Otherwise the old
// one is let go, and a kind other than ArrangeList leaves the item with none.
void STDMETHODCALLTYPE CHybridItem::SetArrangement(int kind)
{
    if (m_pArrangement && m_pArrangement->GetKind() == kind)
        return;
    SetArrangementObject(kind == ArrangeList ? new CItemList(m_pCtrl, this) : nullptr);
}

bool STDMETHODCALLTYPE CHybridItem::GetArrangement(IItemArrangement** ppArrangement)
{
    if (!ppArrangement || !m_pArrangement)
        return false;
    *ppArrangement = m_pArrangement;
    m_pArrangement->AddRef();
    return true;
}

// Returns a bottom edge, not a height, measured from the top already in m_rect. At top 40, an
// element 20 high and an arrangement ending at 75 give 75; a collapsed or hidden item gives 40.
// With store false, m_rect of this item is left alone.
int STDMETHODCALLTYPE CHybridItem::Layout(bool store)
{
    int top = m_rect.top;
    int bottom = top;
    if (IsVisible()) {
        if (m_pElement)
            bottom = top + GetHeight(m_rect.right - m_rect.left, true);
        if (m_pArrangement)
            bottom = std::max(bottom, m_pArrangement->Layout());
    }
    if (store) {
        RECT rc = m_rect;
        rc.bottom = bottom;
        SetRect(rc);
    }
    return bottom;
}

// Element and arrangement share the same space, so the larger one counts, not the sum. The frame
// adds one pixel at the top and one at the bottom: 20 and 35 give 37 when framed.
int STDMETHODCALLTYPE CHybridItem::GetHeight(int width, bool elementOnly)
{
    int h = m_pElement ? m_pElement->GetHeight(width) : 0;
    if (!elementOnly && m_pArrangement)
        h = std::max(h, m_pArrangement->GetHeight(width));
    return h + ((m_style & StyleFramed) ? 2 : 0);
}

int STDMETHODCALLTYPE CHybridItem::GetPreferredWidth()
{
    int w = m_pElement ? m_pElement->GetPreferredWidth() : 0;
    if (m_pArrangement)
        w = std::max(w, m_pArrangement->GetPreferredWidth());
    return w + ((m_style & StyleFramed) ? 2 : 0);
}

void STDMETHODCALLTYPE CHybridItem::SetRect(const RECT& rc)
{
    // Compared before the store, so that OnSize runs with m_rect up to date. A move without a new
    // size also counts as a change. The extra reference keeps the listener alive if its handler
    // replaces it.
    bool changed = !::EqualRect(&rc, &m_rect);
    m_rect = rc;
    if (changed && m_pListener) {
        IItemListener* pListener = m_pListener;
        pListener->AddRef();
        pListener->OnSize(rc.right - rc.left, rc.bottom - rc.top);
        pListener->Release();
    }
}

// Content coordinates become window coordinates here: a stored top of 300 at scroll position 120
// gives 180.
void STDMETHODCALLTYPE CHybridItem::GetRect(RECT* pRect)
{
    if (!pRect)
        return;
    *pRect = m_rect;
    ::OffsetRect(pRect, 0, m_pCtrl ? -m_pCtrl->GetScrollPos() : 0);
}

void STDMETHODCALLTYPE CHybridItem::GetInnerRect(RECT* pRect)
{
    if (!pRect)
        return;
    GetRect(pRect);
    // One byte per side, lowest first: left, top, right, bottom. A value of 0x04030201 moves the
    // left edge in by 1, the top by 2, the right by 3 and the bottom by 4.
    int b = GetBorders();
    pRect->left += b & 0xFF;
    pRect->top += (b >> 8) & 0xFF;
    pRect->right -= (b >> 16) & 0xFF;
    pRect->bottom -= (b >> 24) & 0xFF;
}

bool STDMETHODCALLTYPE CHybridItem::HitTest(POINT pt, IHybridItem** ppItem)
{
    if (!ppItem)
        return false;
    // Children are asked before the item itself, so the deepest item under the point wins. The
    // point is in window coordinates, to match GetRect.
    if (m_pArrangement && m_pArrangement->HitTest(pt, ppItem))
        return true;
    RECT rc;
    GetRect(&rc);
    if (!::PtInRect(&rc, pt))
        return false;
    *ppItem = this;
    AddRef();
    return true;
}

void STDMETHODCALLTYPE CHybridItem::Paint(CDC* pDC)
{
    if (!pDC)
        return;
    RECT rc, clip, meet;
    GetRect(&rc);
    ::GetClipBox(*pDC, &clip);
    if (!::IntersectRect(&meet, &rc, &clip))
        return;
    // A collapsed or hidden item still covers its stored rectangle with its colour, so no earlier
    // drawing shows through.
    if (!IsVisible()) {
        pDC->FillSolidRect(rc, m_color);
        return;
    }
    // Held until the end because the calls below run other objects' code, and the fields are read
    // again after them.
    AddRef();
    if (m_pElement) {
        IHybridElement* pElement = m_pElement;
        pElement->AddRef();
        pElement->Paint(pDC, rc.left, rc.top, rc.right, rc.bottom);
        pElement->Release();
    }
    if (m_pArrangement)
        m_pArrangement->Paint(pDC, m_pElement == nullptr);
    // Frame, grey borders and focus rectangle follow the content so that it cannot cover them. The
    // borders use m_borders directly, since GetBorders would count the frame line too.
    if (m_style & StyleFramed) {
        CBrush brush;
        brush.CreateSolidBrush(IsSelected() ? ::GetSysColor(COLOR_HIGHLIGHT) : m_color);
        ::FrameRect(*pDC, &rc, brush);
    }
    int b = m_borders;
    if (b) {
        const COLORREF grey = HybridLightGrey;
        int l = b & 0xFF, t = (b >> 8) & 0xFF, r = (b >> 16) & 0xFF, btm = (b >> 24) & 0xFF;
        if (l)
            pDC->FillSolidRect({rc.left, rc.top, rc.left + l, rc.bottom}, grey);
        if (t)
            pDC->FillSolidRect({rc.left, rc.top, rc.right, rc.top + t}, grey);
        if (r)
            pDC->FillSolidRect({rc.right - r, rc.top, rc.right, rc.bottom}, grey);
        if (btm)
            pDC->FillSolidRect({rc.left, rc.bottom - btm, rc.right, rc.bottom}, grey);
    }
    // DrawFocusRect combines with the device context's colours by XOR, so they are set to black on
    // white first.
    if ((m_style & StyleFramed) && m_pCtrl && m_pCtrl->IsCurrentItem(this)) {
        ::SetTextColor(*pDC, 0);
        ::SetBkColor(*pDC, 0xFFFFFF);
        ::DrawFocusRect(*pDC, &rc);
    }
    Release();
}

// A transparent item shows what lies behind it, so the repaint goes to the nearest ancestor
// without StyleTransparent. If there is none, nothing is queued.
void STDMETHODCALLTYPE CHybridItem::Invalidate()
{
    if (!m_pCtrl || !IsVisible())
        return;
    if (!(m_style & StyleTransparent)) {
        m_pCtrl->QueueRepaint(this);
        return;
    }
    IHybridItem* pItem = nullptr;
    if (!GetParentItem(&pItem))
        return;
    while (pItem && (pItem->GetStyle() & StyleTransparent)) {
        IHybridItem* pParent = nullptr;
        pItem->GetParentItem(&pParent);
        pItem->Release();
        pItem = pParent;
    }
    if (pItem) {
        m_pCtrl->QueueRepaint(pItem);
        pItem->Release();
    }
}

// Compares the unscrolled m_rect, so rcContent must be in content coordinates. A framed item is
// selected or deselected as a whole; an unframed one passes the rectangle on to its children.
void STDMETHODCALLTYPE CHybridItem::SelectInRect(const RECT& rcContent, int reserved)
{
    if (m_style & StyleFramed) {
        RECT meet;
        SetSelected(IsVisible() && ::IntersectRect(&meet, &m_rect, &rcContent));
    } else if (m_pArrangement) {
        m_pArrangement->SelectInRect(rcContent, reserved);
    }
}

bool STDMETHODCALLTYPE CHybridItem::IsSelected() { return (m_state & StateSelected) != 0; }

void STDMETHODCALLTYPE CHybridItem::SetSelected(bool select)
{
    bool was = IsSelected();
    // Only selecting is cut short. Clearing goes on even when this item is unselected, because
    // descendants may still be selected; the repaint is then skipped, as the item's own state did
    // not change.
    if (select && was)
        return;
    if (select)
        m_state |= StateSelected;
    else
        m_state &= ~StateSelected;
    if (m_pArrangement)
        m_pArrangement->SelectAll(select);
    if (was || select)
        Invalidate();
}

// Climbs from this item, itself included, to the nearest framed one. If there is none, the output
// is set to null and the result is false.
bool STDMETHODCALLTYPE CHybridItem::GetSelectableItem(IHybridItem** ppItem)
{
    if (!ppItem)
        return false;
    IHybridItem* pItem = this;
    pItem->AddRef();
    while (pItem && !(pItem->GetStyle() & StyleFramed)) {
        IHybridItem* pParent = nullptr;
        pItem->GetParentItem(&pParent);
        pItem->Release();
        pItem = pParent;
    }
    *ppItem = pItem;
    return pItem != nullptr;
}

// With tracked set, the answer is whether the control's recorded hover item is this one. Otherwise
// the cursor is tested against the rectangle, so a parent and its child can both be hot.
bool STDMETHODCALLTYPE CHybridItem::IsHot(bool tracked)
{
    if (!m_pCtrl)
        return false;
    if (tracked) {
        IHybridItem* pHover = nullptr;
        bool hot = m_pCtrl->GetHoverItem(&pHover) && IsSameObject(pHover, this);
        if (pHover)
            pHover->Release();
        return hot;
    }
    POINT pt;
    ::GetCursorPos(&pt);
    ::ScreenToClient(m_pCtrl->m_hWnd, &pt);
    RECT rc;
    GetRect(&rc);
    return ::PtInRect(&rc, pt) != FALSE;
}

bool STDMETHODCALLTYPE CHybridItem::GetParentArrangement(IItemArrangement** ppArrangement)
{
    if (!ppArrangement || !m_pParent)
        return false;
    *ppArrangement = m_pParent;
    m_pParent->AddRef();
    return true;
}

bool STDMETHODCALLTYPE CHybridItem::GetParentItem(IHybridItem** ppItem)
{
    if (!ppItem || !m_pParent)
        return false;
    *ppItem = nullptr;
    return m_pParent->GetOwnerItem(ppItem) && *ppItem;
}

void STDMETHODCALLTYPE CHybridItem::SetNext(IHybridItem* pItem) { SetCounted(m_pNext, pItem); }
void STDMETHODCALLTYPE CHybridItem::SetPrev(IHybridItem* pItem) { SetCounted(m_pPrev, pItem); }

bool STDMETHODCALLTYPE CHybridItem::GetPrev(IHybridItem** ppItem)
{
    if (!ppItem || !m_pPrev)
        return false;
    *ppItem = m_pPrev;
    m_pPrev->AddRef();
    return true;
}

bool STDMETHODCALLTYPE CHybridItem::GetNext(IHybridItem** ppItem)
{
    if (!ppItem || !m_pNext)
        return false;
    *ppItem = m_pNext;
    m_pNext->AddRef();
    return true;
}

// A framed item needs room for its frame line: with no borders set it reports 1 on each side,
// otherwise a side of 2 becomes 3 while a side of 0 stays 0. So 0x00000200 gives 0x00000300.
int STDMETHODCALLTYPE CHybridItem::GetBorders()
{
    if (!(m_style & StyleFramed))
        return m_borders;
    if (!m_borders)
        return 0x01010101;
    int result = 0;
    for (int shift = 0; shift < 32; shift += 8) {
        int side = (m_borders >> shift) & 0xFF;
        if (side)
            result |= ((side + 1) & 0xFF) << shift;
    }
    return result;
}

void STDMETHODCALLTYPE CHybridItem::Remove()
{
    // Holds the item through the whole method, since the steps below make others give up their
    // references to it.
    AddRef();
    if (m_pCtrl) {
        m_pCtrl->ForgetItem(this);
        m_pCtrl->RequestLayout();
    }
    SetListener(nullptr);
    // The parent is called while m_pParent and the sibling links still stand; only then is the
    // constructor's reference given back.
    if (IItemArrangement* pParent = m_pParent) {
        pParent->RemoveChild(this);
        m_pParent = nullptr;
        pParent->Release();
    }
    // Element and arrangement are unhooked from the item before they are told, so a call back into
    // the item no longer finds them.
    if (IHybridElement* pElement = m_pElement) {
        m_pElement = nullptr;
        pElement->OnRemove();
        pElement->Release();
    }
    if (IItemArrangement* pArrangement = m_pArrangement) {
        m_pArrangement = nullptr;
        pArrangement->RemoveAll();
        pArrangement->Release();
    }
    // Joins the neighbours: A, this, C becomes A, C. The locals take over the references the
    // fields held, so they are released only after both neighbours have been updated.
    IHybridItem* pNext = m_pNext;
    IHybridItem* pPrev = m_pPrev;
    m_pNext = m_pPrev = nullptr;
    if (pNext)
        pNext->SetPrev(pPrev);
    if (pPrev)
        pPrev->SetNext(pNext);
    if (pNext)
        pNext->Release();
    if (pPrev)
        pPrev->Release();
    if (m_pCtrl)
        m_pCtrl->RequestLayout();
    Release();
}

void STDMETHODCALLTYPE CHybridItem::Notify(int code, IHybridItem* pItem)
{
    // An owner may answer a notification by rebuilding the page: both items stay alive until it returns.
    AddRef();
    if (pItem)
        pItem->AddRef();
    bool handled = false;
    if (IItemListener* pListener = m_pListener) {
        pListener->AddRef();
        handled = pListener->OnNotify(code, pItem);
        pListener->Release();
    }
    // An unhandled notification goes up with the original pItem, not the item passing it on. At
    // the root the control receives it; an item that has no parent and is not the root lets it
    // drop.
    if (!handled) {
        IHybridItem* pParent = nullptr;
        if (GetParentItem(&pParent)) {
            pParent->Notify(code, pItem);
            pParent->Release();
        } else if (m_pCtrl && m_pCtrl->IsRootItem(this)) {
            m_pCtrl->Notify(code, pItem);
        }
    }
    if (pItem)
        pItem->Release();
    Release();
}

void STDMETHODCALLTYPE CHybridItem::SetListener(IItemListener* pListener)
{
    // The field is cleared before OnDetach, so the old listener cannot be reached through the item
    // any more. Passing null only detaches.
    if (IItemListener* pOld = m_pListener) {
        m_pListener = nullptr;
        pOld->OnDetach();
        pOld->Release();
    }
    if (pListener) {
        pListener->AddRef();
        m_pListener = pListener;
        pListener->OnAttach(m_pCtrl, this);
    }
}

bool STDMETHODCALLTYPE CHybridItem::GetListener(IItemListener** ppListener)
{
    if (!ppListener || !m_pListener)
        return false;
    *ppListener = m_pListener;
    m_pListener->AddRef();
    return true;
}

void CHybridItem::ExpandChildren(bool expand)
{
    if (!m_pArrangement)
        return;
    CUnknownArray children;
    m_pArrangement->GetChildren(children);
    for (int i = 0; i < children.GetSize(); i++)
        children.Get<IHybridItem>(i)->Expand(expand, true);
}

// StateExpanded is the item's own open or shut choice; StateHidden records that an ancestor is
// shut. Calls from the parent touch only StateHidden, so shutting and reopening a parent brings
// each child back as it was.
void STDMETHODCALLTYPE CHybridItem::Expand(bool expand, bool fromParent)
{
    if (fromParent) {
        if (expand) {
            m_state &= ~StateHidden;
            // A descendant that is collapsed itself keeps its own children hidden.
            if (IsExpanded())
                ExpandChildren(true);
        } else {
            ExpandChildren(false);
            m_state |= StateHidden;
        }
        return;
    }
    if (expand) {
        if (IsExpanded())
            return;
        // Children and state are switched before the slide, because SlideOpen lays out and paints
        // the finished, open view.
        ExpandChildren(true);
        m_state |= StateExpanded;
        if ((m_style & StyleAnimated) && m_pCtrl)
            SlideOpen();
        else if (m_pCtrl)
            m_pCtrl->RequestLayout();
    } else {
        if (!IsExpanded())
            return;
        // The slide must run while the item still counts as expanded, or its picture would lack
        // the content that is to disappear.
        if ((m_style & StyleAnimated) && m_pCtrl)
            SlideShut();
        if (m_pCtrl)
            m_pCtrl->RequestLayout();
        m_state &= ~StateExpanded;
        ExpandChildren(false);
    }
}

bool STDMETHODCALLTYPE CHybridItem::IsExpanded() { return (m_state & StateExpanded) != 0; }

bool STDMETHODCALLTYPE CHybridItem::IsVisible() { return IsExpanded() && !(m_state & StateHidden); }

// The step is a tenth of the height, rounded down: 95 gives 9, and a height below 10 gives 0,
// which means no animation. An item that starts below the view is not animated either.
bool CHybridItem::SlideGeometry(CSlide* pSlide)
{
    if (!m_pCtrl->IsWindowVisible())
        return false;
    pSlide->height = m_rect.bottom - m_rect.top;
    pSlide->step = pSlide->height / 10;
    RECT view;
    m_pCtrl->GetViewRect(&view);
    pSlide->width = view.right - view.left;
    pSlide->viewHeight = view.bottom - view.top;
    RECT rc;
    GetRect(&rc);
    pSlide->top = rc.top;
    pSlide->bottom = rc.bottom;
    return pSlide->step > 0 && pSlide->width > 0 && pSlide->viewHeight > 0 && pSlide->top < pSlide->viewHeight;
}

void CHybridItem::SlideOpen()
{
    // The open height is needed for the geometry, so the layout has to be worked out now and not
    // merely requested.
    m_pCtrl->RecalcLayout();
    CSlide g;
    if (!SlideGeometry(&g))
        return;
    CClientDC screen(m_pCtrl->m_hWnd);
    COffscreenDC picture(screen, g.width, g.viewHeight);
    if (!picture.Valid())
        return;
    m_pCtrl->PaintAll(picture);
    // Each frame lowers the offset, bringing the open content into place from the item's top.
    // Height 95 and step 9 give 95, 86 and so on down to 5, eleven frames with a 10 ms sleep each;
    // the repaint after the loop makes up the last 5 pixels.
    for (int offset = g.height; offset >= 0; offset -= g.step) {
        picture.CopyTo(screen, 0, g.top, g.width, g.viewHeight - g.top, 0, g.top + offset);
        ::GdiFlush();
        ::Sleep(10);
    }
    m_pCtrl->InvalidateAll(FALSE);
}

void CHybridItem::SlideShut()
{
    CSlide g;
    if (!SlideGeometry(&g))
        return;
    // Reaches one view height past the item's bottom, so that what follows the item is there to
    // move up: a bottom of 150 and a view of 400 need 550 rows.
    int pictureHeight = std::max(g.bottom, 0) + g.viewHeight;
    CClientDC screen(m_pCtrl->m_hWnd);
    COffscreenDC picture(screen, g.width, pictureHeight);
    if (!picture.Valid())
        return;
    CDC dc(picture);
    dc.FillSolidRect({0, 0, g.width, pictureHeight}, m_pCtrl->GetBackgroundColor());
    m_pCtrl->PaintAll(picture);
    // Begins one step in, since offset 0 is the view before the slide. Height 95 with step 9 stops
    // at 90; the layout requested by Expand settles the rest.
    for (int s = g.step; s <= g.height; s += g.step) {
        picture.CopyTo(screen, 0, g.top, g.width, g.viewHeight - g.top, 0, g.top + s);
        ::GdiFlush();
        ::Sleep(10);
    }
}
