// COleDropTarget: a window's OLE drop target. The object is owned by its window's object (a member), not by
// its reference count: Register it once the window exists and Revoke it before the window goes. The system
// calls it on the thread that registered it, which must have initialised OLE.
//
// Each drag callback answers the effect the drop would have (DROPEFFECT_COPY, DROPEFFECT_NONE, ...).
// OnDropEx does the drop; when it answers (DWORD)-1 OnDrop is asked instead.
#pragma once

#include <windows.h>
#include <ole2.h>

class COleDropTarget : public IDropTarget
{
public:
    COleDropTarget() : m_hWnd(nullptr), m_pDragData(nullptr), m_refs(0) {}
    virtual ~COleDropTarget() { Revoke(); }

    BOOL Register(HWND hWnd);
    void Revoke();

    virtual DWORD OnDragEnter(HWND hWnd, IDataObject* pData, DWORD dwKeyState, POINT point);
    virtual DWORD OnDragOver(HWND hWnd, IDataObject* pData, DWORD dwKeyState, POINT point);
    virtual DWORD OnDrop(HWND hWnd, IDataObject* pData, DWORD dropEffect, POINT point);
    virtual DWORD OnDropEx(HWND hWnd, IDataObject* pData, DWORD dropDefault, DWORD dropList,
                                POINT point);
    virtual void OnDragLeave(HWND hWnd);
    virtual DWORD OnDragScroll(HWND hWnd, DWORD dwKeyState, POINT point);

    // IDropTarget
    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID riid, void** ppv) override;
    ULONG STDMETHODCALLTYPE AddRef() override;
    ULONG STDMETHODCALLTYPE Release() override;
    HRESULT STDMETHODCALLTYPE DragEnter(IDataObject* pData, DWORD grfKeyState, POINTL pt, DWORD* pdwEffect) override;
    HRESULT STDMETHODCALLTYPE DragOver(DWORD grfKeyState, POINTL pt, DWORD* pdwEffect) override;
    HRESULT STDMETHODCALLTYPE DragLeave() override;
    HRESULT STDMETHODCALLTYPE Drop(IDataObject* pData, DWORD grfKeyState, POINTL pt, DWORD* pdwEffect) override;

private:
    COleDropTarget(const COleDropTarget&) = delete;
    COleDropTarget& operator=(const COleDropTarget&) = delete;

    HWND m_hWnd;
    IDataObject* m_pDragData;  // the data of the drag in progress (held between DragEnter and DragLeave/Drop)
    LONG m_refs;
};
