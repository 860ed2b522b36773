// The About box: the header bitmap across the top, then the product name, the version of the program's
// own file, a notice and a link to the product's web page, printed into a HybridCtrl. The box is as wide
// as the header bitmap and as tall as its content. User-interface thread.
#pragma once

#include "classlib/Dialog.h"
#include "uikit/HybridCtrl.h"

// Runs the About box modally.
void ShowAboutBox();

class CAboutDlg : public CDialog
{
public:
    static constexpr int LinkItemId = 60003;

    explicit CAboutDlg(CWnd* pParent = nullptr);

    CHybridCtrl& GetTextCtrl() { return m_text; }

protected:
    BOOL OnInitDialog() override;
    void OnPaint() override;
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

private:
    void FillAndLayout();

    CHybridCtrl m_text;
    SIZE m_header;
};
