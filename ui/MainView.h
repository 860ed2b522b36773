// CMainView: the client area of the main frame. The main sheet and its pages will live here; for now the
// view is a plain window that attaches itself to the frame at its initial update.
#pragma once

#include "classlib/View.h"

class CMainView : public CView
{
public:
    CMainView();
    ~CMainView() override;

    void OnInitialUpdate() override;

protected:
    void OnDestroy() override;
};

// The one main view, or null before it exists (and after it is gone).
CMainView* GetMainView();
