// Document templates: how a document, its frame and its view are made together.
//
// CSingleDocTemplate keeps one document at a time. OpenDocumentFile(nullptr) makes the document (or reuses
// the one it has), makes the frame from the template's resource id (menu, icon, accelerators, title), which
// makes the view, then runs OnNewDocument and the frame's initial update (the view's OnInitialUpdate, the
// frame shown). The template owns its document and deletes it with itself; the frame and view are window
// objects that delete themselves when their windows go.
//
// Classes are given as creator functions: TwNew<CDocument, CMainDoc> and so on.
#pragma once

#include "classlib/CmdTarget.h"
#include "classlib/String.h"

class CDocument;
class CFrameWnd;
class CView;

template <class Base, class Derived>
Base* TwNew()
{
    return new Derived;
}

class CDocTemplate : public CCmdTarget
{
public:
    enum DocStringIndex { windowTitle, docName, fileNewName, filterName, filterExt, regFileTypeId, regFileTypeName };

    CDocTemplate(UINT nIDResource, CDocument* (*pfnNewDoc)(), CFrameWnd* (*pfnNewFrame)(), CView* (*pfnNewView)());
    ~CDocTemplate() override;

    // Opens a document; a null path makes a new untitled one. Null when any part could not be made.
    virtual CDocument* OpenDocumentFile(const char* lpszPathName, BOOL bMakeVisible = TRUE) = 0;

    // One of the template string's '\n'-separated parts (string nIDResource).
    BOOL GetDocString(CString& rString, DocStringIndex index) const;
    UINT GetResourceID() const { return m_nIDResource; }

protected:
    CDocument* CreateNewDocument();
    CFrameWnd* CreateNewFrame(CDocument* pDoc);

    UINT m_nIDResource;
    CString m_strDocStrings;
    CDocument* (*m_pfnNewDoc)();
    CFrameWnd* (*m_pfnNewFrame)();
    CView* (*m_pfnNewView)();
};

class CSingleDocTemplate : public CDocTemplate
{
public:
    using CDocTemplate::CDocTemplate;
    ~CSingleDocTemplate() override;

    CDocument* OpenDocumentFile(const char* lpszPathName, BOOL bMakeVisible = TRUE) override;
    CDocument* GetDocument() const { return m_pOnlyDoc; }

private:
    CDocument* m_pOnlyDoc = nullptr;
};
