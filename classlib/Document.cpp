/*
 * Keeps a document's title, modified flag and list of views. AddView and RemoveView keep the list
 * and each view's back pointer in step, and title changes and updates go out through that list.
 */
#include <windows.h>

#include <algorithm>

#include "classlib/Document.h"
#include "classlib/FrameWnd.h"
#include "classlib/View.h"

CDocument::CDocument() : m_pDocTemplate(nullptr), m_bModified(FALSE) {}

CDocument::~CDocument()
{
    // Views can outlive the document, so their back pointers are cleared.
    for (CView* pView : m_views)
        pView->m_pDocument = nullptr;
}

BOOL CDocument::OnNewDocument()
{
    DeleteContents();
    m_bModified = FALSE;
    return TRUE;
}

void CDocument::SetTitle(const char* lpszTitle)
{
    m_strTitle = lpszTitle ? lpszTitle : "";
    for (CView* pView : m_views) {
        if (CFrameWnd* pFrame = pView->GetParentFrame())
            pFrame->OnUpdateFrameTitle(TRUE);
    }
}

void CDocument::AddView(CView* pView)
{
    // A view is listed once, so it gets one OnUpdate per pass.
    if (!pView || std::find(m_views.begin(), m_views.end(), pView) != m_views.end())
        return;
    m_views.push_back(pView);
    pView->m_pDocument = this;
}

void CDocument::RemoveView(CView* pView)
{
    auto it = std::find(m_views.begin(), m_views.end(), pView);
    if (it == m_views.end())
        return;
    m_views.erase(it);
    pView->m_pDocument = nullptr;
}

void CDocument::UpdateAllViews(CView* pSender, LPARAM lHint)
{
    // Works on a copy because OnUpdate may add or remove views, which would invalidate iterators
    // into m_views.
    std::vector<CView*> views = m_views;
    for (CView* pView : views) {
        if (pView != pSender)
            pView->OnUpdate(pSender, lHint);
    }
}
