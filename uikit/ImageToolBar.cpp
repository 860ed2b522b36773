/*
 * Loads a tool bar, captions its buttons from command strings and gives it image lists built from
 * bitmaps. Captions need the buttons in place, so they are applied only after the resource has
 * loaded, and the common button size is measured after the texts are set.
 */
#include "uikit/ImageToolBar.h"

#include "uikit/DrawingUtils.h"

namespace {

const COLORREF kImageMask = RGB(0xC0, 0xC0, 0xC0);

}  // namespace

CImageToolBar::~CImageToolBar()
{
    if (m_hWnd && ::IsWindow(m_hWnd))
        DestroyWindow();
}

BOOL CImageToolBar::LoadToolBar(UINT nIDResource, BOOL bWithTexts)
{
    if (!CToolBar::LoadToolBar(nIDResource, FALSE))
        return FALSE;
    if (bWithTexts)
        ApplyCommandTexts();
    return TRUE;
}

void CImageToolBar::ApplyCommandTexts()
{
    ModifyStyle(0, TBSTYLE_FLAT);
    for (int i = GetCount() - 1; i >= 0; --i) {
        TBBUTTON b = {};
        if (!SendMessage(TB_GETBUTTON, i, reinterpret_cast<LPARAM>(&b)) || (b.fsStyle & TBSTYLE_SEP) ||
            b.idCommand == 0)
            continue;
        CString s;
        s.LoadString(static_cast<UINT>(b.idCommand));
        // The part after the last newline is the caption: for "Save the file\nSave", nl is 13 and
        // Mid(14) gives "Save". A string without a newline is used whole.
        int nl = s.ReverseFind('\n');
        CString text = nl < 0 ? s : s.Mid(nl + 1);
        if (text.IsEmpty())
            continue;
        TBBUTTONINFOA info = {};
        info.cbSize = sizeof(info);
        info.dwMask = TBIF_TEXT;
        info.pszText = const_cast<char*>(text.GetString());
        SendMessage(TB_SETBUTTONINFOA, static_cast<WPARAM>(b.idCommand), reinterpret_cast<LPARAM>(&info));
    }
    // The largest width and height are taken separately: items of 40x22 and 55x20 give every
    // button 55x22.
    SIZE button = {0, 0};
    for (int i = 0; i < GetCount(); ++i) {
        RECT rc;
        if (!GetItemRect(i, &rc))
            continue;
        if (rc.right - rc.left > button.cx)
            button.cx = rc.right - rc.left;
        if (rc.bottom - rc.top > button.cy)
            button.cy = rc.bottom - rc.top;
    }
    SetSizes(button, SIZE{16, 16});
}

CString CImageToolBar::GetButtonText(int nIndex) const
{
    TBBUTTON b = {};
    if (!SendMessage(TB_GETBUTTON, nIndex, reinterpret_cast<LPARAM>(&b)))
        return CString();
    char buffer[256] = {};
    TBBUTTONINFOA info = {};
    info.cbSize = sizeof(info);
    info.dwMask = TBIF_TEXT;
    info.pszText = buffer;
    info.cchText = sizeof(buffer);
    // This message wants a command id, not an index, hence the TB_GETBUTTON lookup first. It
    // answers -1 on failure.
    if (SendMessage(TB_GETBUTTONINFOA, static_cast<WPARAM>(b.idCommand), reinterpret_cast<LPARAM>(&info)) < 0)
        return CString();
    return CString(buffer);
}

BOOL CImageToolBar::SetImageLists(UINT nIDNormal, UINT nIDDisabled, UINT nIDHot, int cx, int cy, int nInitial)
{
    BOOL ok = CreateImageListFromBitmap(nIDNormal, m_normal, cx, cy, nInitial, kImageMask);
    // The call stands before "&& ok" so that this list is still built when an earlier one failed;
    // the result is true only if all three succeed.
    ok = CreateImageListFromBitmap(nIDDisabled, m_disabled, cx, cy, nInitial, kImageMask) && ok;
    ok = CreateImageListFromBitmap(nIDHot, m_hot, cx, cy, nInitial, kImageMask) && ok;
    CToolBar::SetImageLists(m_normal, m_disabled, m_hot);
    return ok;
}

void CImageToolBar::SetButtonDropDown(UINT nID)
{
    TBBUTTONINFOA info = {};
    info.cbSize = sizeof(info);
    info.dwMask = TBIF_STYLE;
    if (SendMessage(TB_GETBUTTONINFOA, nID, reinterpret_cast<LPARAM>(&info)) < 0)
        return;
    // The bit is added to the style just read, so the button keeps its other style bits.
    info.fsStyle |= BTNS_DROPDOWN;
    SendMessage(TB_SETBUTTONINFOA, nID, reinterpret_cast<LPARAM>(&info));
}

void CImageToolBar::EnableDropDownArrows()
{
    // A zero mask in TB_SETEXTENDEDSTYLE replaces the whole extended style, so the current bits
    // are read and sent back with the new one.
    DWORD style = static_cast<DWORD>(SendMessage(TB_GETEXTENDEDSTYLE));
    SendMessage(TB_SETEXTENDEDSTYLE, 0, static_cast<LPARAM>(style | TBSTYLE_EX_DRAWDDARROWS));
}
