#include "ui/BasketDropTarget.h"

#include "ui/BasketDropData.h"

namespace {

DWORD EffectFor(IDataObject* pData)
{
    return GetBasketDropUrl(pData).IsEmpty() ? DROPEFFECT_NONE : DROPEFFECT_COPY;
}

}  // namespace

DWORD CBasketDropTarget::OnDragEnter(HWND, IDataObject* pData, DWORD, POINT) { return EffectFor(pData); }
DWORD CBasketDropTarget::OnDragOver(HWND, IDataObject* pData, DWORD, POINT) { return EffectFor(pData); }
DWORD CBasketDropTarget::OnDrop(HWND, IDataObject* pData, DWORD, POINT) { return EffectFor(pData); }

DWORD CBasketDropTarget::OnDropEx(HWND, IDataObject* pData, DWORD, DWORD, POINT)
{
    CString url = GetBasketDropUrl(pData);
    if (url.IsEmpty())
        return DROPEFFECT_NONE;
    ::SendMessageA(m_hBasket, MsgBasketUrlDropped, reinterpret_cast<WPARAM>(url.GetString()), 0);
    return DROPEFFECT_COPY;
}
