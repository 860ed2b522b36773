// IItemListener: an object attached to one item. It sees every notification of the item's subtree before
// the item's ancestors and the parent window do, may build the item's content when attached, and is told
// when the item's size changes. UI thread only.
#pragma once

#include <windows.h>
#include <unknwn.h>

class CHybridCtrl;
struct IHybridItem;

extern const IID IID_IItemListener;

struct IItemListener : public IUnknown
{
    // True ends the notification's way up.
    virtual bool STDMETHODCALLTYPE OnNotify(int code, IHybridItem* pItem) = 0;
    virtual void STDMETHODCALLTYPE OnAttach(CHybridCtrl* pCtrl, IHybridItem* pItem) = 0;
    virtual void STDMETHODCALLTYPE OnDetach() = 0;
    virtual void STDMETHODCALLTYPE OnSize(int width, int height) = 0;
};
