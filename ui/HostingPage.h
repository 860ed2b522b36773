// CHostingPage: a page of the main sheet whose whole face is one child window of its own (the FTP browser,
// the Internet search). The child fills the page, is offered every command before the page and takes the
// focus the page is given. The page makes the child in its start-up and destroys it with itself.
#pragma once

#include "classlib/Dialog.h"
#include "ui/MainPage.h"

class CHostingPage : public CMainPage
{
public:
    CHostingPage(UINT nIDTemplate, UINT nIDMenu);
    ~CHostingPage() override;

    UINT GetMenuID() override { return m_nIDMenu; }
    BOOL OnCmdMsg(UINT nID, int nCode, CCmdUI* pCmdUI) override;
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

protected:
    // A new child object; its window is made by CreateChild.
    virtual CDialog* NewChild() = 0;
    virtual BOOL CreateChild(CDialog* pChild) = 0;
    CDialog* GetChild() const { return m_pChild; }

    BOOL OnInitDialog() override;
    void OnSize(UINT nType, int cx, int cy) override;
    void OnDestroy() override;

private:
    void DestroyChild();

    UINT m_nIDMenu;
    CDialog* m_pChild;
};
