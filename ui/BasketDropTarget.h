// CBasketDropTarget: the Basket window's drop target. It takes a drag when a URL can be read from its data
// (ui/BasketDropData.h) and hands a dropped URL to the Basket window with MsgBasketUrlDropped.
#pragma once

#include <windows.h>

#include "classlib/OleDropTarget.h"

// Sent (never posted) to the Basket window: WPARAM = the URL, zero-terminated, owned by the sender.
const UINT MsgBasketUrlDropped = 0x80D5;

class CBasketDropTarget : public COleDropTarget
{
public:
    CBasketDropTarget() : m_hBasket(nullptr) {}
    // The window that receives dropped URLs.
    void SetBasketWindow(HWND hBasket) { m_hBasket = hBasket; }

    DWORD OnDragEnter(HWND hWnd, IDataObject* pData, DWORD dwKeyState, POINT point) override;
    DWORD OnDragOver(HWND hWnd, IDataObject* pData, DWORD dwKeyState, POINT point) override;
    DWORD OnDrop(HWND hWnd, IDataObject* pData, DWORD dropEffect, POINT point) override;
    DWORD OnDropEx(HWND hWnd, IDataObject* pData, DWORD dropDefault, DWORD dropList, POINT point) override;
    void OnDragLeave(HWND hWnd) override {}
    DWORD OnDragScroll(HWND hWnd, DWORD dwKeyState, POINT point) override { return DROPEFFECT_NONE; }

private:
    HWND m_hBasket;
};
