#include "uikit/WindowFunctions.h"

#include <cstring>
#include <map>
#include <set>
#include <string>

namespace {

// Bold copies of dialog fonts, one per font description, deleted when the program ends (the controls using
// them are gone by then). Keyed by the description rather than the handle, since a freed font's handle may
// come back for another font.
class CBoldFonts
{
public:
    ~CBoldFonts()
    {
        for (auto& entry : m_byDescription)
            ::DeleteObject(entry.second);
    }
    bool IsOurs(HFONT hFont) const { return m_bold.count(hFont) != 0; }
    HFONT BoldOf(HFONT hBase)
    {
        LOGFONTA lf = {};
        if (!::GetObjectA(hBase, sizeof(lf), &lf))
            return nullptr;
        lf.lfWeight = FW_BOLD;
        // Whatever follows the face name's end is not part of the description.
        size_t nameLength = strnlen(lf.lfFaceName, LF_FACESIZE);
        memset(lf.lfFaceName + nameLength, 0, LF_FACESIZE - nameLength);
        std::string key(reinterpret_cast<const char*>(&lf), sizeof(lf));
        auto found = m_byDescription.find(key);
        if (found != m_byDescription.end())
            return found->second;
        HFONT hBold = ::CreateFontIndirectA(&lf);
        if (!hBold)
            return nullptr;
        m_byDescription[key] = hBold;
        m_bold.insert(hBold);
        return hBold;
    }

private:
    std::map<std::string, HFONT> m_byDescription;
    std::set<HFONT> m_bold;
};

CBoldFonts& BoldFonts()
{
    static CBoldFonts fonts;
    return fonts;
}

typedef BOOL(WINAPI* SetLayeredWindowAttributesFn)(HWND, COLORREF, BYTE, DWORD);

// Looked up in the already loaded USER32.DLL; its reference count is not touched.
SetLayeredWindowAttributesFn LayeredAttributes()
{
    HMODULE hUser = ::GetModuleHandleA("USER32.DLL");
    if (!hUser)
        return nullptr;
    return reinterpret_cast<SetLayeredWindowAttributesFn>(
        reinterpret_cast<void*>(::GetProcAddress(hUser, "SetLayeredWindowAttributes")));
}

}  // namespace

void EnableDlgItems(HWND hDlg, const UINT* pIDs, int nCount, BOOL bEnable)
{
    if (!hDlg || !pIDs)
        return;
    for (int i = 0; i < nCount; ++i)
        if (HWND hCtrl = ::GetDlgItem(hDlg, static_cast<int>(pIDs[i])))
            ::EnableWindow(hCtrl, bEnable);
}

void SetDlgItemBold(HWND hDlg, int nID)
{
    if (!hDlg)
        return;
    HWND hCtrl = ::GetDlgItem(hDlg, nID);
    if (!hCtrl)
        return;
    HFONT hFont = reinterpret_cast<HFONT>(::SendMessageA(hCtrl, WM_GETFONT, 0, 0));
    if (!hFont)
        return;
    HFONT hBold = GetBoldFont(hFont);
    if (hBold != hFont)
        ::SendMessageA(hCtrl, WM_SETFONT, reinterpret_cast<WPARAM>(hBold), TRUE);
}

HFONT GetBoldFont(HFONT hFont)
{
    if (!hFont || BoldFonts().IsOurs(hFont))
        return hFont;
    HFONT hBold = BoldFonts().BoldOf(hFont);
    return hBold ? hBold : hFont;
}

bool IsWindowTransparencySupported()
{
    return LayeredAttributes() != nullptr;
}

BOOL SetWindowTransparency(HWND hWnd, BYTE nAlpha)
{
    SetLayeredWindowAttributesFn pfnSet = LayeredAttributes();
    if (!pfnSet)
        return FALSE;
    LONG exStyle = ::GetWindowLongA(hWnd, GWL_EXSTYLE);
    if (nAlpha == 255) {
        ::SetWindowLongA(hWnd, GWL_EXSTYLE, exStyle & ~WS_EX_LAYERED);
        return TRUE;
    }
    ::SetWindowLongA(hWnd, GWL_EXSTYLE, exStyle | WS_EX_LAYERED);
    return pfnSet(hWnd, 0, nAlpha, LWA_ALPHA);
}

void DrawFocusRectangle(HDC hDC, const RECT& rc)
{
    ::SetTextColor(hDC, RGB(0, 0, 0));
    ::SetBkColor(hDC, RGB(255, 255, 255));
    ::DrawFocusRect(hDC, &rc);
}
