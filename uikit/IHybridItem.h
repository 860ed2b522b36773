// IHybridItem: one node of a HybridCtrl's tree. An item has a rectangle (kept in content coordinates, handed
// out in client coordinates), a style word (EItemStyle), a state word (EItemState), an id, a background
// colour, border widths, at most one element (what it shows), one child arrangement and one listener.
// Items are made only by arrangements (and by the control for its root); they live while counted references
// exist and are unlinked by Remove. All operations run on the control's thread except Invalidate.
#pragma once

#include <windows.h>
#include <unknwn.h>

#include "classlib/ComIdentity.h"

class CDC;
class CHybridCtrl;
class CColumnSet;
struct IHybridElement;
struct IItemArrangement;
struct IItemListener;

struct IHybridItem : public IUnknown
{
    // A null element is ignored; the caller has already called the element's SetItem.
    virtual void STDMETHODCALLTYPE SetElement(IHybridElement* pElement) = 0;
    // Replaces the element by the built-in one of the letter (B E P T c d h p s x); the element's OnCreate
    // result, false for any other letter (the item then has no element).
    virtual bool STDMETHODCALLTYPE SetType(char letter) = 0;
    virtual bool STDMETHODCALLTYPE GetElement(IHybridElement** ppElement) = 0;
    virtual char STDMETHODCALLTYPE GetType() = 0;
    // ppSet: address of a column-set variable (a column row over that set), or (CColumnSet**)-1 (a flow).
    virtual void STDMETHODCALLTYPE SetColumns(CColumnSet** ppSet) = 0;
    // Keeps an arrangement of that kind; otherwise drops it and, for ArrangeList, makes a new list.
    virtual void STDMETHODCALLTYPE SetArrangement(int kind) = 0;
    virtual bool STDMETHODCALLTYPE GetArrangement(IItemArrangement** ppArrangement) = 0;
    // Lays the item and its children out from its current top; returns the bottom (stored when store).
    virtual int STDMETHODCALLTYPE Layout(bool store) = 0;
    virtual int STDMETHODCALLTYPE GetHeight(int width, bool elementOnly) = 0;
    virtual int STDMETHODCALLTYPE GetPreferredWidth() = 0;
    virtual void STDMETHODCALLTYPE SetRect(const RECT& rc) = 0;
    virtual void STDMETHODCALLTYPE GetRect(RECT* pRect) = 0;
    virtual void STDMETHODCALLTYPE GetInnerRect(RECT* pRect) = 0;
    virtual bool STDMETHODCALLTYPE HitTest(POINT pt, IHybridItem** ppItem) = 0;
    virtual void STDMETHODCALLTYPE SetStyle(int style) = 0;
    virtual int STDMETHODCALLTYPE GetStyle() = 0;
    virtual void STDMETHODCALLTYPE SetState(int state) = 0;
    virtual int STDMETHODCALLTYPE GetState() = 0;
    virtual void STDMETHODCALLTYPE Paint(CDC* pDC) = 0;
    // Thread-safe repaint request (through the control's repaint queue).
    virtual void STDMETHODCALLTYPE Invalidate() = 0;
    virtual void STDMETHODCALLTYPE SelectInRect(const RECT& rcContent, int reserved) = 0;
    virtual bool STDMETHODCALLTYPE IsSelected() = 0;
    virtual void STDMETHODCALLTYPE SetSelected(bool select) = 0;
    virtual bool STDMETHODCALLTYPE GetSelectableItem(IHybridItem** ppItem) = 0;
    virtual bool STDMETHODCALLTYPE IsHot(bool tracked) = 0;
    virtual bool STDMETHODCALLTYPE GetParentArrangement(IItemArrangement** ppArrangement) = 0;
    virtual bool STDMETHODCALLTYPE GetParentItem(IHybridItem** ppItem) = 0;
    virtual CHybridCtrl* STDMETHODCALLTYPE GetCtrl() = 0;
    virtual void STDMETHODCALLTYPE SetNext(IHybridItem* pItem) = 0;
    virtual void STDMETHODCALLTYPE SetPrev(IHybridItem* pItem) = 0;
    virtual bool STDMETHODCALLTYPE GetPrev(IHybridItem** ppItem) = 0;
    virtual bool STDMETHODCALLTYPE GetNext(IHybridItem** ppItem) = 0;
    virtual void STDMETHODCALLTYPE SetId(int id) = 0;
    virtual int STDMETHODCALLTYPE GetId() = 0;
    // Packed widths: bits 0-7 left, 8-15 top, 16-23 right, 24-31 bottom.
    virtual void STDMETHODCALLTYPE SetBorders(int borders) = 0;
    virtual int STDMETHODCALLTYPE GetBorders() = 0;
    virtual void STDMETHODCALLTYPE Remove() = 0;
    virtual void STDMETHODCALLTYPE Notify(int code, IHybridItem* pItem) = 0;
    virtual void STDMETHODCALLTYPE SetListener(IItemListener* pListener) = 0;
    virtual bool STDMETHODCALLTYPE GetListener(IItemListener** ppListener) = 0;
    virtual void STDMETHODCALLTYPE SetColor(COLORREF color) = 0;
    virtual COLORREF STDMETHODCALLTYPE GetColor() = 0;
    virtual void STDMETHODCALLTYPE Expand(bool expand, bool fromParent) = 0;
    virtual bool STDMETHODCALLTYPE IsExpanded() = 0;
    virtual bool STDMETHODCALLTYPE IsVisible() = 0;
};

// Puts p into a counted slot: p is AddRef'd, the slot's old object Released (either may be null).
template <class T>
void SetCounted(T*& slot, T* p)
{
    if (p)
        p->AddRef();
    T* old = slot;
    slot = p;
    if (old)
        old->Release();
}

template <class T>
void ReleaseCounted(T*& slot)
{
    SetCounted<T>(slot, nullptr);
}

