// CPopupDialog: the base of the program's drop-down popups (colour palette, combo drop-down list, the main
// window's status and traffic popups). A popup is a heap object, created modeless with Create. While it is
// open its owner and the owner's parents keep their active caption: their window procedures are hooked
// so the deactivation the popup's focus causes never reaches them. Close (from a choice, Esc, deactivation
// or WM_CLOSE) puts the hooked procedures back and deletes the popup, exactly once however often it is
// called; a popup whose window goes away otherwise (its owner destroyed) cleans up and deletes itself the
// same way. User-interface thread only.
#pragma once

#include "classlib/Dialog.h"

class CPopupDialog : public CDialog
{
public:
    // bBorder: the base paints a raised frame around the client area.
    CPopupDialog(UINT nIDTemplate, CWnd* pOwner, BOOL bBorder);
    ~CPopupDialog() override;

    // Runs OnClose, destroys the window, activates the owner, restores the hooked procedures and deletes
    // the popup. Does nothing while a Close is already running. The popup must not be used afterwards.
    void Close();
    bool IsClosing() const { return m_bClosing; }

    // The number of windows whose procedures are hooked now (all popups together).
    static int GetHookedWindowCount();

    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

protected:
    // Called first by Close, while the window still exists.
    void OnClose() override {}
    BOOL OnInitDialog() override;
    void OnOK() override { Close(); }
    void OnCancel() override { Close(); }
    void OnPaint() override;
    void PostNcDestroy() override;

    HWND m_hOwner;
    bool m_bClosing;
    bool m_bBorder;

private:
    bool m_bDeleting;   // the destructor runs: PostNcDestroy must not delete again
};
