// CColorCellElement ('U', caller-made): one cell of the colour palette popup. A palette cell shows its
// table colour; the "Other" cell shows the colour it was given (a colour outside the palette) with the
// caption "Other color..." in black or white by brightness. A click posts MsgColorPicked or MsgOtherColor
// to the HybridCtrl's parent. UI thread only.
#pragma once

#include "uikit/HybridElementBase.h"
#include "classlib/String.h"

// Posted by a palette cell to the popup; WPARAM the chosen COLORREF.
const UINT MsgColorPicked = 0x801B;
// Posted by the "Other" cell to the popup; WPARAM the Other entry's COLORREF (not used).
const UINT MsgOtherColor = 0x806F;

extern const IID IID_IColorCellElement;

struct IColorCellElement : public IHybridElement
{
    virtual COLORREF STDMETHODCALLTYPE GetColor() = 0;
    virtual void STDMETHODCALLTYPE SetColor(COLORREF color) = 0;
    virtual void STDMETHODCALLTYPE SetHeight(int height) = 0;
    virtual void STDMETHODCALLTYPE SetPressed(bool pressed) = 0;
};

// One entry of the palette: its colour and the string id of its name.
struct ColorPaletteEntry
{
    COLORREF color;
    UINT nameId;
};

namespace ColorPalette
{
constexpr int Count = 40;     // four rows of ten
constexpr int Columns = 10;
constexpr int Rows = 4;
// The 40 palette entries in row order, then the "Other" entry.
extern const ColorPaletteEntry Entries[Count + 1];
inline const ColorPaletteEntry& Other() { return Entries[Count]; }
// A one-pixel frame just inside rc: top and left in one colour, bottom and right in the other.
void Frame(HDC hDC, const RECT& rc, COLORREF topLeft, COLORREF bottomRight);
}

class CColorCellElement : public CHybridElementBase<IColorCellElement>
{
public:
    enum Mode : BYTE { ModePalette = 0, ModeOther = 1 };

    CColorCellElement(BYTE mode, const ColorPaletteEntry* pEntry);

    char STDMETHODCALLTYPE GetType() override { return 'U'; }
    bool STDMETHODCALLTYPE CanFocus() override { return false; }
    void STDMETHODCALLTYPE Paint(CDC* pDC, int left, int top, int right, int bottom) override;
    const char* STDMETHODCALLTYPE GetToolTipText() override { return m_name; }
    bool STDMETHODCALLTYPE OnLButtonDown(POINT pt) override;
    void STDMETHODCALLTYPE OnLButtonUp(POINT pt) override;
    void STDMETHODCALLTYPE OnMouseEnter() override;
    void STDMETHODCALLTYPE OnMouseLeave() override;
    int STDMETHODCALLTYPE GetPreferredWidth() override { return 0; }
    int STDMETHODCALLTYPE GetHeight(int width) override { return m_height; }

    COLORREF STDMETHODCALLTYPE GetColor() override { return m_pEntry->color; }
    void STDMETHODCALLTYPE SetColor(COLORREF color) override;
    void STDMETHODCALLTYPE SetHeight(int height) override;
    void STDMETHODCALLTYPE SetPressed(bool pressed) override;

    bool IsPressed() const { return m_pressed != 0; }
    bool IsHot() const { return m_hot != 0; }
    COLORREF GetOtherColor() const { return m_otherColor; }

protected:
    bool IsTypedIid(REFIID riid) override { return IsEqualIID(riid, IID_IColorCellElement) != 0; }

private:
    BYTE m_mode;
    BYTE m_hot;
    BYTE m_pressed;
    COLORREF m_otherColor;
    int m_height;
    const ColorPaletteEntry* m_pEntry;
    CString m_name;
};
