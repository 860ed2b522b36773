// CColorPopup: the borderless palette (template 1028) a CColorButton opens under itself: 40 named colours
// in four rows of ten and an "Other" cell that runs the system colour dialog. Picking a colour gives it to
// the button and closes the popup; Esc or losing activation closes it unchanged. A heap object that deletes
// itself when it closes (CPopupDialog::Close). UI thread only.
#pragma once

#include "core/OwningArrays.h"
#include "uikit/HybridCtrl.h"
#include "uikit/PopupDialog.h"

class CColorButton;
class CColumnSet;
struct IColorCellElement;
struct IHybridItem;

class CColorPopup : public CPopupDialog
{
public:
    static constexpr UINT TemplateId = 1028;
    static constexpr UINT PaletteId = 1106;

    explicit CColorPopup(CWnd* pOwner);
    ~CColorPopup() override;

    // Creates the popup window (no parent) with its top-left corner at the button's bottom-left and shows
    // it. FALSE when the window could not be made (the popup is deleted then).
    BOOL Show(CColorButton* pButton);

    CHybridCtrl& GetPalette() { return m_palette; }
    // The cell at row 0-3, column 0-9 (AddRef'd), or null.
    IColorCellElement* GetCell(int row, int column);
    // The "Other" cell (not AddRef'd).
    IColorCellElement* GetOtherCell() const { return m_pOtherCell; }

    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

protected:
    BOOL OnInitDialog() override;
    void OnSize(UINT nType, int cx, int cy) override;
    void OnOK() override {}
    void OnClose() override;

private:
    void MarkCurrentColor();
    void PickOtherColor();
    // The button is still the object bound to the window it was shown under.
    bool IsButtonAlive() const;

    CHybridCtrl m_palette;
    CColorButton* m_pButton;
    HWND m_hButton;
    CColumnSet* m_pColumns;
    CInterfaceArray<IHybridItem> m_rows;
    IColorCellElement* m_pOtherCell;
    BYTE m_keepOpen;
};
