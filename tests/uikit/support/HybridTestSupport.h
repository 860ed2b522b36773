// What the HybridCtrl tests share: a spy parent window that holds a control and records what the control
// sends it, a message pump that runs the class library's message translation, a fixed-size element that
// makes layouts independent of fonts, and pixels read back from a memory DC the control painted into.
#pragma once

#include <windows.h>

#include <functional>
#include <string>
#include <vector>

#include "classlib/Gdi.h"
#include "classlib/Wnd.h"
#include "uikit/HybridCtrl.h"
#include "uikit/HybridElementBase.h"
#include "uikit/IHybridItem.h"
#include "uikit/IItemArrangement.h"

// Serves the thread's messages (with PreTranslateMessage up the parent chain, as the application's loop
// does) until the condition holds or the time is up; false on time-out.
inline bool PumpUntil(const std::function<bool()>& condition, DWORD timeoutMs = 10000)
{
    DWORD start = ::GetTickCount();
    for (;;) {
        MSG msg;
        while (::PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
            bool consumed = false;
            for (HWND h = msg.hwnd; h && !consumed; h = ::GetParent(h))
                if (CWnd* pWnd = CWnd::FromHandle(h))
                    consumed = pWnd->PreTranslateMessage(&msg) != FALSE;
            if (!consumed) {
                ::TranslateMessage(&msg);
                ::DispatchMessageA(&msg);
            }
        }
        if (condition && condition())
            return true;
        if (::GetTickCount() - start >= timeoutMs)
            return condition ? condition() : true;
        ::MsgWaitForMultipleObjects(0, nullptr, FALSE, 10, QS_ALLINPUT);
    }
}

// Serves the messages already queued (and those they post in turn) until none is left.
inline void PumpPending()
{
    for (int round = 0; round < 50; round++) {
        MSG msg;
        if (!::PeekMessageA(&msg, nullptr, 0, 0, PM_NOREMOVE))
            return;
        PumpUntil([] { return true; }, 0);
    }
}

struct CNotification
{
    int code;
    int id;          // the item's id, -1 for none
    IHybridItem* pItem;
};

// A top-level window holding one HybridCtrl filling its client area; records MsgHybridNotify and
// MsgSelChanged.
class CSpyParent : public CWnd
{
public:
    CSpyParent(int width = 300, int height = 200, int x = 40, int y = 40)
    {
        const char* cls = RegisterWndClass(0, ::LoadCursorA(nullptr, IDC_ARROW),
                                           reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1));
        RECT rc = {x, y, x + width, y + height};
        CreateEx(WS_EX_TOOLWINDOW, cls, "HybridCtrl test", WS_POPUP | WS_CLIPCHILDREN, rc, static_cast<HWND>(nullptr), 0);
        ::ShowWindow(m_hWnd, SW_SHOWNOACTIVATE);
        m_ctrl.Create(this, 1000);
        m_ctrl.MoveWindow(0, 0, width, height);
        Settle();
    }
    ~CSpyParent() override
    {
        if (m_ctrl.m_hWnd)
            m_ctrl.DestroyWindow();
        if (m_hWnd)
            DestroyWindow();
    }

    CHybridCtrl& Ctrl() { return m_ctrl; }

    // Serves messages until no relayout and no repaint is pending.
    void Settle()
    {
        PumpPending();
        m_ctrl.RecalcLayout();
        PumpPending();
    }

    int Count(int code) const
    {
        int n = 0;
        for (const CNotification& note : m_notes)
            n += note.code == code;
        return n;
    }
    int LastId(int code) const
    {
        for (auto it = m_notes.rbegin(); it != m_notes.rend(); ++it)
            if (it->code == code)
                return it->id;
        return -2;
    }
    void Clear()
    {
        m_notes.clear();
        m_selChanged.clear();
    }

    std::vector<CNotification> m_notes;
    std::vector<int> m_selChanged;
    // Called for every notification before it is recorded (a test may answer it).
    std::function<void(int code, IHybridItem* pItem)> m_onNotify;

    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override
    {
        if (message == MsgHybridNotify) {
            IHybridItem* pItem = reinterpret_cast<IHybridItem*>(lParam);
            m_notes.push_back({static_cast<int>(wParam), pItem ? pItem->GetId() : -1, pItem});
            if (m_onNotify)
                m_onNotify(static_cast<int>(wParam), pItem);
            return 0;
        }
        if (message == MsgSelChanged) {
            m_selChanged.push_back(static_cast<int>(wParam));
            return 0;
        }
        return CWnd::WindowProc(message, wParam, lParam);
    }

private:
    CHybridCtrl m_ctrl;
};

// An element of a fixed height and preferred width (markup U with %o).
class CFixedElement : public CHybridElementBase<>
{
public:
    CFixedElement(int height, int width = 0, COLORREF color = 0x00FF00) : m_height(height), m_width(width), m_color(color) {}
    void STDMETHODCALLTYPE Paint(CDC* pDC, int left, int top, int right, int bottom) override
    {
        RECT rc = {left, top, right, bottom};
        HBRUSH brush = ::CreateSolidBrush(m_pItem && m_pItem->IsSelected() ? ::GetSysColor(COLOR_HIGHLIGHT) : m_color);
        ::FillRect(pDC->GetSafeHdc(), &rc, brush);
        ::DeleteObject(brush);
        paints++;
    }
    int STDMETHODCALLTYPE GetHeight(int width) override { return m_height; }
    int STDMETHODCALLTYPE GetPreferredWidth() override { return m_width; }
    bool STDMETHODCALLTYPE CanFocus() override { return focusable; }
    void STDMETHODCALLTYPE SetFocus(bool focus) override { focused = focus; }

    void SetHeight(int height) { m_height = height; }
    bool focusable = false;
    bool focused = false;
    volatile long paints = 0;

private:
    int m_height;
    int m_width;
    COLORREF m_color;
};

// The control painted into a memory DC of its client size; pixels are read from it.
class CCapture
{
public:
    explicit CCapture(CHybridCtrl& ctrl)
    {
        RECT rc;
        ctrl.GetClientRect(&rc);
        m_w = rc.right;
        m_h = rc.bottom;
        HDC screen = ::GetDC(nullptr);
        m_dc = ::CreateCompatibleDC(screen);
        m_bmp = ::CreateCompatibleBitmap(screen, m_w, m_h);
        ::ReleaseDC(nullptr, screen);
        m_old = ::SelectObject(m_dc, m_bmp);
        ctrl.PaintAll(m_dc);
    }
    ~CCapture()
    {
        ::SelectObject(m_dc, m_old);
        ::DeleteObject(m_bmp);
        ::DeleteDC(m_dc);
    }
    COLORREF Pixel(int x, int y) const { return ::GetPixel(m_dc, x, y) & 0xFFFFFF; }
    HDC Dc() const { return m_dc; }
    // Writes the picture as a .bmp into the folder of TW_SHOT_DIR (nothing when it is not set or fails).
    void Save(const char* name) const;

private:
    int m_w, m_h;
    HDC m_dc;
    HBITMAP m_bmp;
    HGDIOBJ m_old;
};

inline void CCapture::Save(const char* name) const
{
    const char* dir = getenv("TW_SHOT_DIR");
    if (!dir || !*dir)
        return;
    std::string path = std::string(dir) + "\\" + name + ".bmp";
    BITMAPINFOHEADER bi = {};
    bi.biSize = sizeof(bi);
    bi.biWidth = m_w;
    bi.biHeight = m_h;
    bi.biPlanes = 1;
    bi.biBitCount = 24;
    int stride = ((m_w * 3 + 3) / 4) * 4;
    std::vector<BYTE> bits(static_cast<size_t>(stride) * m_h);
    ::GetDIBits(m_dc, m_bmp, 0, m_h, bits.data(), reinterpret_cast<BITMAPINFO*>(&bi), DIB_RGB_COLORS);
    BITMAPFILEHEADER bf = {};
    bf.bfType = 0x4D42;
    bf.bfOffBits = sizeof(bf) + sizeof(bi);
    bf.bfSize = bf.bfOffBits + static_cast<DWORD>(bits.size());
    HANDLE h = ::CreateFileA(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
    if (h == INVALID_HANDLE_VALUE)
        return;
    DWORD written;
    ::WriteFile(h, &bf, sizeof(bf), &written, nullptr);
    ::WriteFile(h, &bi, sizeof(bi), &written, nullptr);
    ::WriteFile(h, bits.data(), static_cast<DWORD>(bits.size()), &written, nullptr);
    ::CloseHandle(h);
}

// The item's rectangle in client coordinates.
inline RECT ItemRect(IHybridItem* pItem)
{
    RECT rc = {};
    pItem->GetRect(&rc);
    return rc;
}

// Sets or clears a key in the thread's keyboard state (posted key messages leave it unchanged).
inline void SetKey(int vk, bool down)
{
    BYTE state[256];
    ::GetKeyboardState(state);
    state[vk] = down ? 0x80 : 0;
    ::SetKeyboardState(state);
}

// Posts a key to the control and serves it through the message translation.
inline void PressKey(CHybridCtrl& ctrl, UINT vk)
{
    ::PostMessageA(ctrl.m_hWnd, WM_KEYDOWN, vk, 1);
    ::PostMessageA(ctrl.m_hWnd, WM_KEYUP, vk, 0xC0000001);
    PumpPending();
}

inline LPARAM Point(int x, int y) { return MAKELPARAM(x, y); }
