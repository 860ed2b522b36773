/*
 * Builds a document, its frame and its view from creator functions and one resource id.
 * OpenDocumentFile creates the document first, since the frame's creation context carries it to
 * the view, and fills and shows it only once the windows exist. A failure on the way undoes the
 * earlier steps and returns null.
 */
#include <windows.h>

#include "classlib/DocTemplate.h"
#include "classlib/Document.h"
#include "classlib/FrameWnd.h"
#include "classlib/View.h"
#include "classlib/WinApp.h"

CDocTemplate::CDocTemplate(UINT nIDResource, CDocument* (*pfnNewDoc)(), CFrameWnd* (*pfnNewFrame)(),
                           CView* (*pfnNewView)())
    : m_nIDResource(nIDResource), m_pfnNewDoc(pfnNewDoc), m_pfnNewFrame(pfnNewFrame), m_pfnNewView(pfnNewView)
{
    m_strDocStrings.LoadString(nIDResource);
}

CDocTemplate::~CDocTemplate() {}

BOOL CDocTemplate::GetDocString(CString& rString, DocStringIndex index) const
{
    // For "Main\nDoc\nNew" and index 1, the loop finds the break at 4 and sets pos to 5; the next
    // break is at 8, so Mid(5, 3) gives "Doc". An empty part still returns TRUE; only too few
    // parts give FALSE.
    int pos = 0;
    for (int i = 0; i < static_cast<int>(index); ++i) {
        pos = m_strDocStrings.Find('\n', pos);
        if (pos < 0) {
            rString.Empty();
            return FALSE;
        }
        ++pos;
    }
    int end = m_strDocStrings.Find('\n', pos);
    rString = end < 0 ? m_strDocStrings.Mid(pos) : m_strDocStrings.Mid(pos, end - pos);
    return TRUE;
}

CDocument* CDocTemplate::CreateNewDocument()
{
    if (!m_pfnNewDoc)
        return nullptr;
    CDocument* pDoc = m_pfnNewDoc();
    if (pDoc)
        pDoc->m_pDocTemplate = this;
    return pDoc;
}

CFrameWnd* CDocTemplate::CreateNewFrame(CDocument* pDoc)
{
    if (!m_pfnNewFrame)
        return nullptr;
    // The context lives on this stack frame, so it is valid only while LoadFrame runs.
    CCreateContext context;
    context.m_pfnNewView = m_pfnNewView;
    context.m_pCurrentDoc = pDoc;
    context.m_pNewDocTemplate = this;
    CFrameWnd* pFrame = m_pfnNewFrame();
    if (!pFrame)
        return nullptr;
    if (!pFrame->LoadFrame(m_nIDResource, WS_OVERLAPPEDWINDOW, nullptr, &context))
        return nullptr;   // the frame object is gone

    return pFrame;
}

CSingleDocTemplate::~CSingleDocTemplate()
{
    delete m_pOnlyDoc;
}

CDocument* CSingleDocTemplate::OpenDocumentFile(const char* lpszPathName, BOOL bMakeVisible)
{
    if (lpszPathName)
        return nullptr;   // this layer makes untitled documents only
    if (m_pOnlyDoc) {
        // The existing document is emptied and keeps its frame and view; no new window is made.
        if (!m_pOnlyDoc->OnNewDocument())
            return nullptr;
        return m_pOnlyDoc;
    }
    CDocument* pDoc = CreateNewDocument();
    if (!pDoc)
        return nullptr;
    // Stored before the frame is made, so GetDocument already answers during window creation; both
    // failure paths reset it.
    m_pOnlyDoc = pDoc;
    CFrameWnd* pFrame = CreateNewFrame(pDoc);
    if (!pFrame) {
        m_pOnlyDoc = nullptr;
        delete pDoc;
        return nullptr;
    }
    pDoc->SetTitle("Untitled");
    if (!pDoc->OnNewDocument()) {
        // The frame goes before the document and is not deleted here, because its PostNcDestroy
        // does that.
        pFrame->DestroyWindow();
        m_pOnlyDoc = nullptr;
        delete pDoc;
        return nullptr;
    }
    pFrame->InitialUpdateFrame(pDoc, bMakeVisible);
    return pDoc;
}
