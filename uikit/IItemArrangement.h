// IItemArrangement: how an item lays out its children. Kinds: column row (1), vertical list (2), flow (3).
// The content rectangle is the owner's inner rectangle with the left and right values as extra margins.
// UI thread only.
#pragma once

#include <windows.h>
#include <unknwn.h>

#include "uikit/HybridDefs.h"

class CDC;
class CColumnSet;
class CInterfaceArray;
struct IHybridItem;

extern const IID IID_IItemArrangement;

struct IItemArrangement : public IUnknown
{
    virtual int STDMETHODCALLTYPE GetKind() = 0;
    // Lays the children out; returns the content bottom.
    virtual int STDMETHODCALLTYPE Layout() = 0;
    virtual void STDMETHODCALLTYPE Paint(CDC* pDC, bool ownerHasNoElement) = 0;
    // Makes a new item (AddRef'd into *ppItem): the cell of that position in a row; before pBefore, or at
    // the end, in a list or flow. Requests a relayout. False for a null out pointer.
    virtual bool STDMETHODCALLTYPE InsertItem(int position, IHybridItem** ppItem, IHybridItem* pBefore) = 0;
    virtual void STDMETHODCALLTYPE SelectAll(bool select) = 0;
    virtual void STDMETHODCALLTYPE RemoveChild(IHybridItem* pItem) = 0;
    virtual bool STDMETHODCALLTYPE HitTest(POINT pt, IHybridItem** ppItem) = 0;
    virtual void STDMETHODCALLTYPE SelectInRect(const RECT& rcContent, int reserved) = 0;
    virtual void STDMETHODCALLTYPE GetSelectedItems(CInterfaceArray& items) = 0;
    virtual bool STDMETHODCALLTYPE GetOwnerItem(IHybridItem** ppItem) = 0;
    virtual int STDMETHODCALLTYPE GetHeight(int width) = 0;
    virtual int STDMETHODCALLTYPE GetPreferredWidth() = 0;
    virtual bool STDMETHODCALLTYPE GetColumnSet(CColumnSet** ppSet) = 0;
    virtual int STDMETHODCALLTYPE GetChildCount() = 0;
    virtual bool STDMETHODCALLTYPE GetChildAt(int index, IHybridItem** ppItem) = 0;
    virtual void STDMETHODCALLTYPE RemoveAll() = 0;
    virtual void STDMETHODCALLTYPE SetLeft(int value) = 0;
    virtual int STDMETHODCALLTYPE GetLeft() = 0;
    virtual int STDMETHODCALLTYPE GetRight() = 0;
    virtual void STDMETHODCALLTYPE SetRight(int value) = 0;
    virtual void STDMETHODCALLTYPE GetChildren(CInterfaceArray& items) = 0;
};
