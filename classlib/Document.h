// CDocument: the data side of the document/view machinery. A document is made by its template
// (DocTemplate.h), which owns it; its views (View.h) register themselves with it. User-interface thread only.
#pragma once

#include <vector>

#include "classlib/CmdTarget.h"
#include "classlib/String.h"

class CDocTemplate;
class CView;

class CDocument : public CCmdTarget
{
public:
    CDocument();
    ~CDocument() override;

    // Makes the document empty and untitled-ready; TRUE on success.
    virtual BOOL OnNewDocument();
    virtual void DeleteContents() {}

    const CString& GetTitle() const { return m_strTitle; }
    // Sets the title and lets every view's frame update its caption.
    virtual void SetTitle(const char* lpszTitle);

    void AddView(CView* pView);
    void RemoveView(CView* pView);
    CView* GetFirstView() const { return m_views.empty() ? nullptr : m_views.front(); }
    const std::vector<CView*>& GetViews() const { return m_views; }
    void UpdateAllViews(CView* pSender, LPARAM lHint = 0);

    BOOL IsModified() const { return m_bModified; }
    void SetModifiedFlag(BOOL bModified = TRUE) { m_bModified = bModified; }

    CDocTemplate* GetDocTemplate() const { return m_pDocTemplate; }
    CDocTemplate* m_pDocTemplate;

private:
    CString m_strTitle;
    std::vector<CView*> m_views;
    BOOL m_bModified;
};
