// CItemListener: the base of item listeners. The creator holds the first reference (the count starts at 1)
// and releases it after handing the listener to the markup (%H), which keeps its own. OnAttach keeps the
// control and the item; OnDetach lets them go. UI thread only.
#pragma once

#include "uikit/IItemListener.h"

class CItemListener : public IItemListener
{
public:
    CItemListener();

    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID riid, void** ppv) override;
    ULONG STDMETHODCALLTYPE AddRef() override;
    ULONG STDMETHODCALLTYPE Release() override;

    bool STDMETHODCALLTYPE OnNotify(int code, IHybridItem* pItem) override { return false; }
    void STDMETHODCALLTYPE OnAttach(CHybridCtrl* pCtrl, IHybridItem* pItem) override;
    void STDMETHODCALLTYPE OnDetach() override;
    void STDMETHODCALLTYPE OnSize(int width, int height) override {}

    virtual ~CItemListener();

protected:
    IHybridItem* m_pItem;
    CHybridCtrl* m_pCtrl;

private:
    LONG m_refs;
};
