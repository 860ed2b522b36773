// CView: a child window of a frame that shows a document. Views are heap objects made by the document
// template; the window's destruction deletes the object (PostNcDestroy). The command route of a view is the
// view itself, then its document. User-interface thread only.
#pragma once

#include "classlib/Wnd.h"

class CDocument;
class CDocTemplate;
class CFrameWnd;
class CDC;
class CView;

// What a frame needs to make its view while it is created.
struct CCreateContext
{
    CView* (*m_pfnNewView)() = nullptr;
    CDocument* m_pCurrentDoc = nullptr;
    CDocTemplate* m_pNewDocTemplate = nullptr;
};

class CView : public CWnd
{
public:
    CView();
    ~CView() override;

    // Creates the view window as a child of pParent and links it to the context's document.
    virtual BOOL Create(DWORD dwStyle, const RECT& rect, CWnd* pParent, UINT nID, CCreateContext* pContext);

    CDocument* GetDocument() const { return m_pDocument; }
    CFrameWnd* GetParentFrame() const;

    // Called once by the frame after the document is ready; the default calls OnUpdate.
    virtual void OnInitialUpdate();
    virtual void OnUpdate(CView* pSender, LPARAM lHint);
    virtual void OnDraw(CDC* pDC) {}

    BOOL OnCmdMsg(UINT nID, int nCode, CCmdUI* pCmdUI) override;

protected:
    void OnPaint() override;
    void OnDestroy() override;
    void PostNcDestroy() override;

private:
    friend class CDocument;
    CDocument* m_pDocument;
};
