/*
 * Turns the system's drag-and-drop calls into overridable callbacks for one window. After
 * Register, DragEnter, DragOver and Drop each convert the point to client coordinates, ask a
 * callback and trim its answer to the effects the source offers. The data object is held from
 * DragEnter so that DragOver, which is not given it, can still pass it on; DragLeave and Drop let
 * it go.
 */
#include "classlib/OleDropTarget.h"

namespace {

POINT ClientPoint(HWND hWnd, POINTL pt)
{
    POINT point = { pt.x, pt.y };
    ::ScreenToClient(hWnd, &point);
    return point;
}

// The answer, kept to the effects the source allows.
DWORD Allowed(DWORD effect, DWORD allowed) { return effect & allowed; }

}  // namespace

BOOL COleDropTarget::Register(HWND hWnd)
{
    if (m_hWnd != nullptr || FAILED(::RegisterDragDrop(hWnd, this)))
        return FALSE;
    // Set only after success, so Revoke never undoes a registration that was not made. A second
    // Register fails until Revoke clears it.
    m_hWnd = hWnd;
    return TRUE;
}

void COleDropTarget::Revoke()
{
    if (m_hWnd != nullptr)
        ::RevokeDragDrop(m_hWnd);
    m_hWnd = nullptr;
}

DWORD COleDropTarget::OnDragEnter(HWND, IDataObject*, DWORD, POINT) { return DROPEFFECT_NONE; }
DWORD COleDropTarget::OnDragOver(HWND, IDataObject*, DWORD, POINT) { return DROPEFFECT_NONE; }
DWORD COleDropTarget::OnDrop(HWND, IDataObject*, DWORD, POINT) { return DROPEFFECT_NONE; }
DWORD COleDropTarget::OnDropEx(HWND, IDataObject*, DWORD, DWORD, POINT)
{
    return static_cast<DWORD>(-1);
}
void COleDropTarget::OnDragLeave(HWND) {}
DWORD COleDropTarget::OnDragScroll(HWND, DWORD, POINT) { return DROPEFFECT_NONE; }

HRESULT STDMETHODCALLTYPE COleDropTarget::QueryInterface(REFIID riid, void** ppv)
{
    if (ppv == nullptr)
        return E_POINTER;
    if (riid == IID_IUnknown || riid == IID_IDropTarget) {
        *ppv = static_cast<IDropTarget*>(this);
        AddRef();
        return S_OK;
    }
    *ppv = nullptr;
    return E_NOINTERFACE;
}

ULONG STDMETHODCALLTYPE COleDropTarget::AddRef() { return static_cast<ULONG>(::InterlockedIncrement(&m_refs)); }
ULONG STDMETHODCALLTYPE COleDropTarget::Release() { return static_cast<ULONG>(::InterlockedDecrement(&m_refs)); }

HRESULT STDMETHODCALLTYPE COleDropTarget::DragEnter(IDataObject* pData, DWORD grfKeyState, POINTL pt,
                                                    DWORD* pdwEffect)
{
    if (pdwEffect == nullptr)
        return E_INVALIDARG;
    // Data still held from an earlier DragEnter is released before the new object takes its place.
    if (m_pDragData != nullptr)
        m_pDragData->Release();
    m_pDragData = pData;
    if (m_pDragData != nullptr)
        m_pDragData->AddRef();
    *pdwEffect = Allowed(OnDragEnter(m_hWnd, pData, grfKeyState, ClientPoint(m_hWnd, pt)), *pdwEffect);
    return S_OK;
}

HRESULT STDMETHODCALLTYPE COleDropTarget::DragOver(DWORD grfKeyState, POINTL pt, DWORD* pdwEffect)
{
    if (pdwEffect == nullptr)
        return E_INVALIDARG;
    POINT point = ClientPoint(m_hWnd, pt);
    DWORD scroll = OnDragScroll(m_hWnd, grfKeyState, point);
    // An answer with the scroll bit settles the effect and OnDragOver is not asked. The bit is
    // added to the mask below because the source's allowed effects need not contain it.
    DWORD effect = (scroll & DROPEFFECT_SCROLL) ? scroll : OnDragOver(m_hWnd, m_pDragData, grfKeyState, point);
    *pdwEffect = Allowed(effect, *pdwEffect | DROPEFFECT_SCROLL);
    return S_OK;
}

HRESULT STDMETHODCALLTYPE COleDropTarget::DragLeave()
{
    OnDragLeave(m_hWnd);
    if (m_pDragData != nullptr)
        m_pDragData->Release();
    m_pDragData = nullptr;
    return S_OK;
}

HRESULT STDMETHODCALLTYPE COleDropTarget::Drop(IDataObject* pData, DWORD grfKeyState, POINTL pt, DWORD* pdwEffect)
{
    if (pdwEffect == nullptr)
        return E_INVALIDARG;
    POINT point = ClientPoint(m_hWnd, pt);
    DWORD allowed = *pdwEffect;
    // With copy and move allowed (1 | 2 = 3), OnDropEx gets default 1 and list 3. Its -1 must be
    // tested before masking, since -1 & 3 gives 3, which would pass for a real effect.
    DWORD effect = OnDropEx(m_hWnd, pData, DROPEFFECT_COPY & allowed, allowed, point);
    if (effect == static_cast<DWORD>(-1))
        effect = OnDrop(m_hWnd, pData, DROPEFFECT_COPY & allowed, point);
    *pdwEffect = Allowed(effect, allowed);
    if (m_pDragData != nullptr)
        m_pDragData->Release();
    m_pDragData = nullptr;
    return S_OK;
}
