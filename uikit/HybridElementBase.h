// CHybridElementBase<I>: the base of every element, built-in or made by a caller (markup U with %o). I is
// the element's typed interface (IHybridElement itself for caller-made elements). The object has two faces
// sharing one reference count (starting at 0): the main one (IUnknown, IHybridElement, I) and the timer
// face (IHybridTimerSink). It keeps its owner item counted. A caller-made element supplies at least Paint and
// GetHeight and keeps the base behaviour for the rest. UI thread only, except Invalidate.
#pragma once

#include "uikit/HybridCtrl.h"
#include "uikit/HybridDefs.h"
#include "uikit/IHybridElement.h"
#include "uikit/IHybridItem.h"

// Helpers shared by the elements (HybridElementBase.cpp).
namespace HybridElement
{
// The highlight colour when the item is selected, else the item's colour.
COLORREF BackColor(IHybridItem* pItem);
// The item is the control's focus item.
bool HasFocus(IHybridItem* pItem);
// A font to measure and draw with: the style's, else the default GUI font.
HFONT FontOf(struct ITextStyle* pStyle);
// Height of "|" in the font, measured in the control's DC.
int LineHeight(CHybridCtrl* pCtrl, HFONT hFont);
// Width of a text in the font, measured in the control's DC.
int TextWidth(CHybridCtrl* pCtrl, HFONT hFont, const char* text, int length = -1);
// Draws one line (no prefix processing, transparent) with the given DrawText flags; disabled text is
// engraved (white one pixel right and down, then grey).
void DrawTextLine(HDC hDC, const char* text, RECT rc, UINT flags, COLORREF color, bool engraved);
// A raised (white top-left) or sunken (grey top-left) one-pixel edge round rc.
void DrawEdge(HDC hDC, const RECT& rc, bool raised);
// The sunken input-field frame of the edit and combo elements; with interior != CLR_INVALID the inside
// is filled with that colour behind a one-pixel window-coloured ring.
void DrawInputFrame(HDC hDC, const RECT& rc, bool fillWindow, COLORREF interior = CLR_INVALID);
}

template <class I = IHybridElement>
class CHybridElementBase : public I, public IHybridTimerSink
{
public:
    CHybridElementBase() : m_pItem(nullptr), m_refs(0) {}

    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID riid, void** ppv) override
    {
        if (!ppv)
            return E_INVALIDARG;
        *ppv = nullptr;
        if (IsEqualIID(riid, IID_IUnknown) || IsEqualIID(riid, IID_IHybridElement) || IsTypedIid(riid))
            *ppv = static_cast<I*>(this);
        else if (IsEqualIID(riid, IID_IHybridTimerSink))
            *ppv = static_cast<IHybridTimerSink*>(this);
        else
            return E_NOINTERFACE;
        AddRef();
        return S_OK;
    }
    ULONG STDMETHODCALLTYPE AddRef() override { return ::InterlockedIncrement(&m_refs); }
    ULONG STDMETHODCALLTYPE Release() override
    {
        LONG n = ::InterlockedDecrement(&m_refs);
        if (n == 0)
            delete this;
        return n;
    }

    char STDMETHODCALLTYPE GetType() override { return 'U'; }
    bool STDMETHODCALLTYPE CanFocus() override { return false; }
    void STDMETHODCALLTYPE SetItem(IHybridItem* pItem) override { SetCounted(m_pItem, pItem); }
    void STDMETHODCALLTYPE GetItem(IHybridItem** ppItem) override
    {
        if (ppItem && m_pItem) {
            *ppItem = m_pItem;
            m_pItem->AddRef();
        }
    }
    void STDMETHODCALLTYPE Invalidate() override
    {
        if (IHybridItem* pItem = m_pItem)
            pItem->Invalidate();
    }
    const char* STDMETHODCALLTYPE GetToolTipText() override { return nullptr; }
    bool STDMETHODCALLTYPE OnCreate() override { return false; }
    void STDMETHODCALLTYPE OnMouseMove(POINT pt) override {}
    bool STDMETHODCALLTYPE OnLButtonDown(POINT pt) override { return false; }
    bool STDMETHODCALLTYPE OnLButtonDblClk(POINT pt) override { return false; }
    void STDMETHODCALLTYPE OnLButtonUp(POINT pt) override {}
    bool STDMETHODCALLTYPE OnRButtonDown(POINT pt) override { return false; }
    void STDMETHODCALLTYPE OnRButtonUp(POINT pt) override {}
    void STDMETHODCALLTYPE OnMouseEnter() override {}
    void STDMETHODCALLTYPE OnMouseLeave() override {}
    void STDMETHODCALLTYPE SetFocus(bool focus) override {}
    bool STDMETHODCALLTYPE OnKeyDown(UINT key, UINT flags) override { return false; }
    void STDMETHODCALLTYPE OnKeyUp(UINT key, UINT flags) override {}
    HCURSOR STDMETHODCALLTYPE GetCursor(POINT pt) override { return nullptr; }
    int STDMETHODCALLTYPE GetPreferredWidth() override { return 0; }
    void STDMETHODCALLTYPE OnRemove() override {}
    bool STDMETHODCALLTYPE IsEnabled() override { return !m_pItem || !(m_pItem->GetState() & StateDisabled); }
    void STDMETHODCALLTYPE Enable(bool enable) override
    {
        if (!m_pItem)
            return;
        int state = m_pItem->GetState();
        int changed = enable ? (state & ~StateDisabled) : (state | StateDisabled);
        if (changed != state) {
            m_pItem->SetState(changed);
            Invalidate();
        }
    }

    void STDMETHODCALLTYPE OnTimer(UINT timerId) override {}

    virtual ~CHybridElementBase()
    {
        if (m_pItem)
            m_pItem->Release();
    }

    // The owner item becomes the control's capture item and the control window takes the mouse capture.
    virtual void CaptureMouse()
    {
        if (CHybridCtrl* pCtrl = GetCtrl())
            pCtrl->SetCaptureItem(m_pItem);
    }
    virtual void ReleaseMouse()
    {
        if (CHybridCtrl* pCtrl = GetCtrl())
            pCtrl->ReleaseCaptureItem(m_pItem);
    }
    virtual bool HasMouseCapture()
    {
        CHybridCtrl* pCtrl = GetCtrl();
        return pCtrl && ::GetCapture() == pCtrl->m_hWnd && pCtrl->IsCaptureItem(m_pItem);
    }
    virtual CHybridCtrl* GetCtrl() { return m_pItem ? m_pItem->GetCtrl() : nullptr; }

protected:
    // The typed interface's IID (answered by QueryInterface besides IUnknown and IHybridElement).
    virtual bool IsTypedIid(REFIID riid) { return false; }
    // Sends a notification about the owner item through the item chain.
    void NotifyOwner(int code)
    {
        if (IHybridItem* pItem = m_pItem) {
            pItem->AddRef();
            pItem->Notify(code, pItem);
            pItem->Release();
        }
    }
    void RequestLayout()
    {
        if (CHybridCtrl* pCtrl = GetCtrl())
            pCtrl->RequestLayout();
    }
    bool HasFocus() { return HybridElement::HasFocus(m_pItem); }
    int OwnerStyle() { return m_pItem ? m_pItem->GetStyle() : 0; }
    bool OwnerSelected() { return m_pItem && m_pItem->IsSelected(); }
    RECT OwnerRect()
    {
        RECT rc = {};
        if (m_pItem)
            m_pItem->GetRect(&rc);
        return rc;
    }

    IHybridItem* m_pItem;

private:
    LONG m_refs;
};
