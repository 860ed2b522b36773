// IHybridElement: the windowless thing an item shows. It paints inside its item's rectangle, reports its
// size and receives the mouse and key events the control routes to it (points in client coordinates).
// IHybridTimerSink: the face through which the control delivers element timers. UI thread only, except
// Invalidate.
#pragma once

#include <windows.h>
#include <unknwn.h>

class CDC;
struct IHybridItem;

extern const IID IID_IHybridElement;
extern const IID IID_IHybridTimerSink;

struct IHybridElement : public IUnknown
{
    virtual char STDMETHODCALLTYPE GetType() = 0;
    virtual bool STDMETHODCALLTYPE CanFocus() = 0;
    virtual void STDMETHODCALLTYPE SetItem(IHybridItem* pItem) = 0;
    virtual void STDMETHODCALLTYPE GetItem(IHybridItem** ppItem) = 0;
    virtual void STDMETHODCALLTYPE Paint(CDC* pDC, int left, int top, int right, int bottom) = 0;
    virtual void STDMETHODCALLTYPE Invalidate() = 0;
    // The tool-tip text, or null for none.
    virtual const char* STDMETHODCALLTYPE GetToolTipText() = 0;
    virtual bool STDMETHODCALLTYPE OnCreate() = 0;
    virtual void STDMETHODCALLTYPE OnMouseMove(POINT pt) = 0;
    virtual bool STDMETHODCALLTYPE OnLButtonDown(POINT pt) = 0;
    virtual bool STDMETHODCALLTYPE OnLButtonDblClk(POINT pt) = 0;
    virtual void STDMETHODCALLTYPE OnLButtonUp(POINT pt) = 0;
    virtual bool STDMETHODCALLTYPE OnRButtonDown(POINT pt) = 0;
    virtual void STDMETHODCALLTYPE OnRButtonUp(POINT pt) = 0;
    virtual void STDMETHODCALLTYPE OnMouseEnter() = 0;
    virtual void STDMETHODCALLTYPE OnMouseLeave() = 0;
    virtual void STDMETHODCALLTYPE SetFocus(bool focus) = 0;
    virtual bool STDMETHODCALLTYPE OnKeyDown(UINT key, UINT flags) = 0;
    virtual void STDMETHODCALLTYPE OnKeyUp(UINT key, UINT flags) = 0;
    // The cursor for the point, or null (the arrow).
    virtual HCURSOR STDMETHODCALLTYPE GetCursor(POINT pt) = 0;
    virtual int STDMETHODCALLTYPE GetPreferredWidth() = 0;
    virtual int STDMETHODCALLTYPE GetHeight(int width) = 0;
    virtual void STDMETHODCALLTYPE OnRemove() = 0;
    virtual bool STDMETHODCALLTYPE IsEnabled() = 0;
    virtual void STDMETHODCALLTYPE Enable(bool enable) = 0;
};

struct IHybridTimerSink : public IUnknown
{
    virtual void STDMETHODCALLTYPE OnTimer(UINT timerId) = 0;
};
