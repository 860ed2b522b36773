/*
 * Builds the palette window under a colour button and carries the choice back to it. Show creates
 * the window, OnInitDialog fills it with cells over one shared column set, and OnSize fits them to
 * the client area. Cells report a click by posted message; WindowProc passes the colour to the
 * button and closes the popup. The button can vanish while the popup is open, so each later use of
 * it goes through IsButtonAlive. Close may delete the object, so no member may be used after it.
 */
#include "uikit/ColorPopup.h"

#include "classlib/ColorDialog.h"
#include "core/WindowUtils.h"
#include "uikit/ColorButton.h"
#include "uikit/ColorCellElement.h"
#include "uikit/ColumnSet.h"
#include "uikit/IHybridItem.h"
#include "uikit/IItemArrangement.h"

CColorPopup::CColorPopup(CWnd* pOwner)
    : CPopupDialog(TemplateId, pOwner, TRUE), m_pButton(nullptr), m_hButton(nullptr), m_pColumns(nullptr), m_pOtherCell(nullptr),
      m_keepOpen(0)
{
}

// Gives up the popup's own references: the rows, the column set and the "Other" cell.
CColorPopup::~CColorPopup()
{
    m_rows.RemoveAll();
    if (m_pColumns)
        m_pColumns->Release();
    if (m_pOtherCell)
        m_pOtherCell->Release();
}

BOOL CColorPopup::Show(CColorButton* pButton)
{
    // Both must be set before Create, because OnInitDialog runs inside it and MarkCurrentColor
    // already asks the button for its colour.
    m_pButton = pButton;
    m_hButton = pButton->m_hWnd;
    if (!Create(TemplateId, nullptr)) {
        // Without a window there is no closing that would delete the popup, so it is deleted here.
        // The caller must not use it after FALSE.
        if (!m_hWnd)
            delete this;
        return FALSE;
    }
    RECT button;
    ::GetWindowRect(pButton->m_hWnd, &button);
    ::SetWindowPos(m_hWnd, nullptr, button.left, button.bottom, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
    ShowWindow(SW_SHOW);
    return TRUE;
}

BOOL CColorPopup::OnInitDialog()
{
    BOOL result = CPopupDialog::OnInitDialog();
    m_palette.Create(this, PaletteId);
    m_palette.SetBackgroundColor(::GetSysColor(COLOR_BTNFACE));

    // All rows are printed over this one set, so a width changed in it moves the same column in
    // each of them.
    PrintMarkup(&m_palette, "H(%r)", &m_pColumns);
    if (m_pColumns)
        for (int c = 0; c < ColorPalette::Columns; c++)
            m_pColumns->InsertColumn(c, 10);
    for (int r = 0; r < ColorPalette::Rows; r++) {
        IHybridItem* pRow = nullptr;
        PrintMarkup(&m_palette, "C(%h%r)", &m_pColumns, &pRow);
        if (!pRow)
            continue;
        for (int c = 0; c < ColorPalette::Columns; c++) {
            // Row 2, column 3 takes entry 23, red.
            CColorCellElement* pCell = new CColorCellElement(CColorCellElement::ModePalette,
                                                             &ColorPalette::Entries[r * ColorPalette::Columns + c]);
            // This reference keeps the cell alive while the markup runs; after the Release below,
            // the palette is what holds it.
            pCell->AddRef();
            PrintMarkup(&m_palette, "C(%p){U(%n%o)}", &pRow, c, static_cast<IHybridElement*>(pCell));
            pCell->Release();
        }
        // GetCell uses the row number as index into m_rows, so rows must be added from top to
        // bottom.
        m_rows.Add(pRow);   // the array takes the reference the markup returned
    }
    CColorCellElement* pOther = new CColorCellElement(CColorCellElement::ModeOther, &ColorPalette::Other());
    pOther->AddRef();
    // The reference taken above is kept here and released in the destructor. This cell is not in
    // m_rows, so GetCell does not reach it.
    m_pOtherCell = pOther;
    PrintMarkup(&m_palette, "C{U(%o)}", static_cast<IHybridElement*>(pOther));

    MarkCurrentColor();
    ForceRelayout(m_hWnd);
    return result;
}

// Goes from the row item to its arrangement, the child item, its element and then the cell
// interface, releasing each step. The reference left on the result is the caller's to release. The
// column range is checked by GetChildAt.
IColorCellElement* CColorPopup::GetCell(int row, int column)
{
    if (row < 0 || row >= m_rows.GetSize())
        return nullptr;
    IItemArrangement* pArrangement = nullptr;
    if (!m_rows[row]->GetArrangement(&pArrangement))
        return nullptr;
    IColorCellElement* pCell = nullptr;
    IHybridItem* pItem = nullptr;
    if (pArrangement->GetChildAt(column, &pItem)) {
        IHybridElement* pElement = nullptr;
        if (pItem->GetElement(&pElement)) {
            pElement->QueryInterface(IID_IColorCellElement, reinterpret_cast<void**>(&pCell));
            pElement->Release();
        }
        pItem->Release();
    }
    pArrangement->Release();
    return pCell;
}

void CColorPopup::OnSize(UINT nType, int cx, int cy)
{
    CPopupDialog::OnSize(nType, cx, cy);
    // A size message can arrive before OnInitDialog has created the palette.
    if (!m_palette.m_hWnd)
        return;
    m_palette.MoveWindow(1, 1, cx - 2, cy - 2);
    RECT view;
    m_palette.GetViewRect(&view);
    if (m_pColumns)
        for (int c = 0; c < ColorPalette::Columns; c++)
            m_pColumns->SetWidth(c, (view.right - view.left) / ColorPalette::Columns);
    // Five bands: four palette rows and the "Other" cell. A client height of 127 gives 125 / 5 =
    // 25 each.
    const int height = (cy - 2) / 5;
    for (int r = 0; r < ColorPalette::Rows; r++)
        for (int c = 0; c < ColorPalette::Columns; c++)
            if (IColorCellElement* pCell = GetCell(r, c)) {
                pCell->SetHeight(height);
                pCell->Release();
            }
    if (m_pOtherCell)
        m_pOtherCell->SetHeight(height);
}

// Presses the cell that has the button's colour. 0x00FF00 marks row 0, column 6; 0x123456 matches
// no cell, so the "Other" cell takes it and is pressed instead. CLR_INVALID equals no table
// colour.
void CColorPopup::MarkCurrentColor()
{
    const COLORREF current = IsButtonAlive() ? m_pButton->GetColor() : CLR_INVALID;
    bool matched = false;
    for (int r = 0; r < ColorPalette::Rows; r++)
        for (int c = 0; c < ColorPalette::Columns; c++)
            if (IColorCellElement* pCell = GetCell(r, c)) {
                const bool same = pCell->GetColor() == current;
                matched = matched || same;
                pCell->SetPressed(same);
                pCell->Release();
            }
    if (!matched && m_pOtherCell) {
        m_pOtherCell->SetColor(current);
        m_pOtherCell->SetPressed(true);
    }
}

// Compares pointers without following m_pButton, which may be stale. The FromHandle test also
// catches a handle that now belongs to another window.
bool CColorPopup::IsButtonAlive() const
{
    return m_pButton && ::IsWindow(m_hButton) && CWnd::FromHandle(m_hButton) == m_pButton;
}

void CColorPopup::PickOtherColor()
{
    // The colour dialog takes the activation away; without this flag WM_ACTIVATE would close the
    // popup under it.
    m_keepOpen = 1;
    CColorDialog dialog(IsButtonAlive() ? m_pButton->GetColor() : 0);
    // The dialog has no parent: while it runs the button's dialog may be closed, or the popup destroyed
    // with its owner. Neither is touched then.
    const HWND hSelf = m_hWnd;
    const bool ok = dialog.DoModal() == IDOK;
    // hSelf is a local, so this test reads no member of a popup that may already be deleted.
    if (!::IsWindow(hSelf))
        return;
    if (ok && IsButtonAlive())
        m_pButton->SetColor(dialog.GetColor());
    m_keepOpen = 0;
    Close();
}

LRESULT CColorPopup::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case MsgColorPicked:
        if (IsButtonAlive())
            m_pButton->SetColor(static_cast<COLORREF>(wParam));
        Close();
        return 0;
    case MsgOtherColor:
        PickOtherColor();
        return 0;
    case WM_ACTIVATE: {
        // The base class goes first, and its result is kept in a local, because Close may delete
        // this object.
        LRESULT result = CPopupDialog::WindowProc(message, wParam, lParam);
        if (LOWORD(wParam) == WA_INACTIVE && !m_keepOpen)
            Close();
        return result;
    }
    default:
        return CPopupDialog::WindowProc(message, wParam, lParam);
    }
}

void CColorPopup::OnClose()
{
    // The handle alone is tested, as posting needs no CColorButton object.
    if (::IsWindow(m_hButton))
        ::PostMessageA(m_hButton, MsgColorPopupClosed, 0, 0);
    if (m_palette.m_hWnd)
        m_palette.DestroyWindow();
}
