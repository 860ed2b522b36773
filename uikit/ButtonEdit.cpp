/*
 * Places an image button inside an edit control and lets a click fill the edit. PreSubclassWindow
 * posts MsgDeferredInit, whose handler creates the button; LayoutButton then sizes it and reserves
 * the margin, again on each size change. A click arrives as WM_COMMAND and leads to the virtual
 * Browse, which CBrowseEdit overrides with a folder or file dialog.
 */
#include "uikit/ButtonEdit.h"

#include "classlib/FileDialog.h"
#include "core/ShellDialogs.h"
#include "resources/resource.h"
#include "uikit/ToolkitMessages.h"

CButtonEdit::CButtonEdit(UINT nIDBitmap, COLORREF crTransparent, const char* lpszToolTip)
    : m_button(nIDBitmap, crTransparent, lpszToolTip)
{
}

CButtonEdit::CButtonEdit(UINT nIDBitmap, COLORREF crTransparent, UINT nIDToolTip)
    : m_button(nIDBitmap, crTransparent, nIDToolTip)
{
}

void CButtonEdit::PreSubclassWindow()
{
    CEdit::PreSubclassWindow();
    // The edit paints nothing over its button.
    ModifyStyle(0, WS_CLIPCHILDREN);
    PostMessage(MsgDeferredInit);
}

LRESULT CButtonEdit::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == MsgDeferredInit) {
        if (!m_button.GetSafeHwnd()) {
            RECT rc = {0, 0, 0, 0};
            // Created with an empty rectangle, so it needs the layout at once.
            if (m_button.Create("..", WS_CHILD | WS_VISIBLE | BS_OWNERDRAW, rc, this, kButtonId))
                LayoutButton();
        }
        return 0;
    }
    // The edit is the button's parent, so the click notification comes here and not to the dialog.
    if (message == WM_COMMAND && LOWORD(wParam) == kButtonId && HIWORD(wParam) == BN_CLICKED) {
        Browse();
        return 0;
    }
    return CEdit::WindowProc(message, wParam, lParam);
}

void CButtonEdit::OnSize(UINT nType, int cx, int cy)
{
    CEdit::OnSize(nType, cx, cy);
    LayoutButton();
}

void CButtonEdit::LayoutButton()
{
    // A size change can arrive before the deferred creation.
    if (!m_button.GetSafeHwnd())
        return;
    RECT rc;
    GetClientRect(&rc);
    const int h = rc.bottom - rc.top;
    m_button.MoveWindow(rc.right - h, 0, h, h);
    // A client area 200 by 20 puts the button at x = 180, 20 wide, with a right margin of 20; the
    // left margin is kept.
    SetMargins(LOWORD(GetMargins()), static_cast<UINT>(h));
}

CBrowseEdit::CBrowseEdit(int nKind, const char* lpszToolTip)
    : CButtonEdit(IDB_BROWSE_BUTTON, RGB(255, 255, 255), lpszToolTip), m_nFilterId(IDS_FILTER_ALL_FILES),
      m_nKind(nKind)
{
}

CBrowseEdit::CBrowseEdit(int nKind, UINT nIDToolTip)
    : CButtonEdit(IDB_BROWSE_BUTTON, RGB(255, 255, 255), nIDToolTip), m_nFilterId(IDS_FILTER_ALL_FILES),
      m_nKind(nKind)
{
}

void CBrowseEdit::Browse()
{
    HWND hParent = GetParentHwnd();
    if (m_nKind == KIND_FOLDER) {
        CString folder = BrowseForFolder(hParent);
        // Empty means no folder was chosen: the text stays and no message goes out.
        if (folder.IsEmpty())
            return;
        SetWindowText(folder);
        ::PostMessageA(hParent, MsgFolderBrowsed, 0, 0);
        return;
    }
    CString filter;
    filter.LoadString(m_nFilterId);
    CFileDialog dlg(TRUE, nullptr, GetWindowText(), OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT, filter, nullptr);
    if (dlg.DoModal() != IDOK)
        return;
    SetWindowText(dlg.GetPathName());
    ::PostMessageA(hParent, MsgFileBrowsed, 0, 0);
}
