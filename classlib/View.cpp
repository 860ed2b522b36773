/*
 * Ties a child window to a document and a frame. Create joins the document before the window
 * exists, OnDestroy makes the frame forget the view, and PostNcDestroy deletes the object, whose
 * destructor leaves the document. A view must therefore be made with new and not be used once its
 * window is destroyed.
 */
#include <windows.h>

#include "classlib/Document.h"
#include "classlib/FrameWnd.h"
#include "classlib/Gdi.h"
#include "classlib/View.h"

CView::CView() : m_pDocument(nullptr) {}

CView::~CView()
{
    if (m_pDocument)
        m_pDocument->RemoveView(this);
}

BOOL CView::Create(DWORD dwStyle, const RECT& rect, CWnd* pParent, UINT nID, CCreateContext* pContext)
{
    // Windows takes a system colour index plus one in place of a brush handle.
    const char* cls = RegisterWndClass(CS_DBLCLKS, ::LoadCursor(nullptr, IDC_ARROW),
                                       reinterpret_cast<HBRUSH>(COLOR_WINDOW + 1));
    if (pContext && pContext->m_pCurrentDoc)
        pContext->m_pCurrentDoc->AddView(this);
    if (!CreateEx(WS_EX_CLIENTEDGE, cls, "", dwStyle | WS_CHILD, rect, pParent, nID)) {
        // A window that reached this object has deleted it (and so left the document).
        if (!CWnd::LastCreateReachedObject() && m_pDocument)
            m_pDocument->RemoveView(this);
        return FALSE;
    }
    return TRUE;
}

CFrameWnd* CView::GetParentFrame() const
{
    for (HWND h = ::GetParent(m_hWnd); h; h = ::GetParent(h)) {
        // The cast gives null for a null pointer as well as for another window class, so the climb
        // simply goes on.
        if (CFrameWnd* pFrame = dynamic_cast<CFrameWnd*>(CWnd::FromHandle(h)))
            return pFrame;
    }
    return nullptr;
}

void CView::OnInitialUpdate() { OnUpdate(nullptr, 0); }

void CView::OnUpdate(CView*, LPARAM) { Invalidate(TRUE); }

BOOL CView::OnCmdMsg(UINT nID, int nCode, CCmdUI* pCmdUI)
{
    // The view's own handlers come first; the document sees only commands they leave.
    if (CWnd::OnCmdMsg(nID, nCode, pCmdUI))
        return TRUE;
    return m_pDocument && m_pDocument->OnCmdMsg(nID, nCode, pCmdUI);
}

void CView::OnPaint()
{
    CPaintDC dc(m_hWnd);
    OnDraw(&dc);
}

void CView::OnDestroy()
{
    // Runs while the window still has its parents, which GetParentFrame needs.
    if (CFrameWnd* pFrame = GetParentFrame()) {
        if (pFrame->GetActiveView() == this)
            pFrame->SetActiveView(nullptr);
    }
    CWnd::OnDestroy();
}

void CView::PostNcDestroy() { delete this; }
