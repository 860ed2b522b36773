#include <windows.h>

#include "ui/MainFrame.h"
#include "ui/MainView.h"

namespace {
CMainView* g_pMainView = nullptr;
}

CMainView* GetMainView() { return g_pMainView; }

CMainView::CMainView() { g_pMainView = this; }

CMainView::~CMainView()
{
    if (g_pMainView == this)
        g_pMainView = nullptr;
}

void CMainView::OnDestroy()
{
    if (CMainFrame* pFrame = dynamic_cast<CMainFrame*>(GetParentFrame()))
        pFrame->SetMainView(nullptr);
    CView::OnDestroy();
}

void CMainView::OnInitialUpdate()
{
    CView::OnInitialUpdate();
    if (CMainFrame* pFrame = dynamic_cast<CMainFrame*>(GetParentFrame()))
        pFrame->SetMainView(this);
}
