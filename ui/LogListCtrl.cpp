/*
 * Turns log entries into coloured rows of a report list and keeps their number bounded. AddEntry
 * splits a text into rows and puts the entry's number only on the first; that column then tells
 * TrimTo, SaveTo and DrawItem where an entry begins. The type is kept as the item's data, from
 * which DrawItem takes the colour. PreSubclassWindow sets up the columns and starts the timer that
 * drives TrimTo.
 */
#include <winsock2.h>
#include <windows.h>
#include <commctrl.h>

#include <cstdlib>
#include <ctime>

#include "classlib/WinApp.h"
#include "core/LogTypes.h"
#include "core/Settings.h"
#include "ui/LogListCtrl.h"

namespace {

// A COLORREF holds blue, green, red from the high byte down, so 0xDCDCFF is red 255, green 220,
// blue 220.
const COLORREF kLightRed = 0xDCDCFF, kLightGreen = 0xDCFFDC, kLightBlue = 0xFFDCDC, kLightYellow = 0xDCFFFF;
const COLORREF kGridLine = 0xC0C0C0;

struct TypeInfo
{
    UINT nIDName;
    COLORREF crBack;
};

// Indexed by the log entry type, so the order here must follow the type numbers.
const TypeInfo kTypes[LogTypeCount] = {
    {61281, kLightRed},    {61282, kLightGreen},  {61283, kLightBlue},   {61259, kLightYellow},
    {61284, kLightBlue},   {61285, kLightRed},    {61260, kLightYellow}, {61286, kLightBlue},
    {61287, kLightRed},    {61288, kLightYellow}, {61289, kLightRed},    {61290, kLightYellow},
    {61291, kLightYellow}, {61292, kLightBlue},   {61293, kLightYellow}, {61215, kLightBlue},
    {61217, kLightYellow}, {61216, kLightRed},    {61294, kLightYellow}, {61295, kLightYellow},
    {61296, kLightRed},    {61313, kLightRed},    {61299, kLightYellow},
};

// Column headers (string ids) and shares of the client width in percent.
const UINT kColumnNames[CLogListCtrl::ColumnCount] = {61276, 61277, 61278, 61279, 61280};
// The shares add up to 100.
const int kColumnShares[CLogListCtrl::ColumnCount] = {5, 25, 10, 10, 50};

CString FormatNow(const char* format)
{
    time_t now = time(nullptr);
    struct tm local = {};
    if (const struct tm* p = localtime(&now))
        local = *p;
    char buf[128] = "";
    strftime(buf, sizeof buf, format, &local);
    return CString(buf);
}

}  // namespace

CLogListCtrl::CLogListCtrl() : m_nEntryCounter(0) {}

CLogListCtrl::~CLogListCtrl() {}

CString CLogListCtrl::TypeName(int nType)
{
    CString name;
    if (nType >= 0 && nType < LogTypeCount)
        name.LoadString(kTypes[nType].nIDName);
    return name;
}

COLORREF CLogListCtrl::TypeColor(int nType)
{
    return nType >= 0 && nType < LogTypeCount ? kTypes[nType].crBack : RGB(255, 255, 255);
}

void CLogListCtrl::PreSubclassWindow()
{
    ListView_SetExtendedListViewStyle(m_hWnd, ListView_GetExtendedListViewStyle(m_hWnd) | LVS_EX_FULLROWSELECT);
    for (int i = 0; i < ColumnCount; ++i) {
        CString header;
        header.LoadString(kColumnNames[i]);
        LVCOLUMNA col = {};
        col.mask = LVCF_FMT | LVCF_TEXT | LVCF_WIDTH | LVCF_SUBITEM;
        col.fmt = LVCFMT_LEFT;
        col.pszText = const_cast<char*>(static_cast<const char*>(header));
        // A provisional width, replaced by ApplyColumnWidths below.
        col.cx = 50;
        col.iSubItem = i;
        ::SendMessageA(m_hWnd, LVM_INSERTCOLUMNA, i, reinterpret_cast<LPARAM>(&col));
    }
    ApplyColumnWidths();
    SetTimer(TimerTrim, TrimPeriodMs);
}

void CLogListCtrl::ApplyColumnWidths()
{
    RECT rc;
    GetClientRect(&rc);
    // Each column gives up one pixel: a client width of 1000 gives 49, 249, 99, 99 and 499,
    // together 995, so the columns stay within the window.
    for (int i = 0; i < ColumnCount; ++i)
        ListView_SetColumnWidth(m_hWnd, i, rc.right * kColumnShares[i] / 100 - 1);
}

int CLogListCtrl::GetItemCount() const { return m_hWnd ? ListView_GetItemCount(m_hWnd) : 0; }

CString CLogListCtrl::GetItemText(int nRow, int nColumn) const
{
    char buf[4096] = "";
    LVITEMA item = {};
    item.iSubItem = nColumn;
    item.pszText = buf;
    // The size includes the closing null, so at most 4095 characters of a cell are returned.
    item.cchTextMax = sizeof buf;
    ::SendMessageA(m_hWnd, LVM_GETITEMTEXTA, nRow, reinterpret_cast<LPARAM>(&item));
    return CString(buf);
}

void CLogListCtrl::SetItemText(int nRow, int nColumn, const char* lpszText)
{
    LVITEMA item = {};
    item.iSubItem = nColumn;
    item.pszText = const_cast<char*>(lpszText);
    ::SendMessageA(m_hWnd, LVM_SETITEMTEXTA, nRow, reinterpret_cast<LPARAM>(&item));
}

void CLogListCtrl::DeleteAllItems() { ListView_DeleteAllItems(m_hWnd); }

void CLogListCtrl::EnsureVisible(int nRow) { ListView_EnsureVisible(m_hWnd, nRow, FALSE); }

void CLogListCtrl::AddEntry(const char* lpszText, int nType, BOOL bAutoScroll)
{
    CString time = FormatNow("%X");
    CString date = FormatNow("%x");
    bool first = true;
    CString line;
    // The closing null is handled like a line end, so a last line without a newline still gets its
    // row. "a\r\n\nb" gives two rows, "a" and "b".
    for (const char* p = lpszText ? lpszText : "";; ++p) {
        if (*p == '\r')
            continue;
        if (*p != '\n' && *p != '\0') {
            line += *p;
            continue;
        }
        if (!line.IsEmpty()) {
            LVITEMA item = {};
            item.mask = LVIF_TEXT | LVIF_PARAM;
            item.iItem = GetItemCount();
            item.pszText = const_cast<char*>("");
            // Comes back as itemData in DrawItem; continuation rows carry the type too and so get
            // the same colour.
            item.lParam = nType;
            int row = static_cast<int>(::SendMessageA(m_hWnd, LVM_INSERTITEMA, 0, reinterpret_cast<LPARAM>(&item)));
            if (row >= 0) {
                SetItemText(row, 4, line);
                if (bAutoScroll)
                    EnsureVisible(row);
                // Only the first row that was really inserted gets number, type, date and time;
                // TrimTo relies on the empty number in the others.
                if (first) {
                    CString number;
                    number.Format("%d", m_nEntryCounter + 1);
                    SetItemText(row, 0, number);
                    SetItemText(row, 1, TypeName(nType));
                    SetItemText(row, 3, time);
                    SetItemText(row, 2, date);
                    first = false;
                }
            }
            line.Empty();
        }
        if (*p == '\0')
            break;
    }
    // Counts the entry even when its text gave no row, so the numbers in the list can have gaps.
    ++m_nEntryCounter;
    // The new rows may have brought up a vertical scroll bar, which narrows the client area.
    ApplyColumnWidths();
}

void CLogListCtrl::TrimTo(int nMaxEntries)
{
    bool locked = false;
    CWnd* pMain = AfxGetMainWnd();
    bool bLock = !(pMain && pMain->m_hWnd && pMain->IsIconic());
    // With 10 entries counted and a limit of 3, row number 7 goes (10 - 7 is not below 3) and
    // number 8 stops the loop, leaving 8, 9 and 10. The continuation rows of 7 read as 0 and go
    // with it, so no entry is left without its first row.
    while (GetItemCount() > 0 && m_nEntryCounter >= nMaxEntries) {
        // A continuation row has no number and reads as 0.
        int n = std::atoi(GetItemText(0, 0));
        if (m_nEntryCounter - n < nMaxEntries)
            break;
        // Painting is switched off only once a row is about to be deleted, so a timer pass with
        // nothing to trim causes no repaint.
        if (bLock && !locked) {
            SendMessage(WM_SETREDRAW, FALSE);
            locked = true;
        }
        ListView_DeleteItem(m_hWnd, 0);
    }
    if (locked) {
        SendMessage(WM_SETREDRAW, TRUE);
        // Turning redraw back on does not paint what changed meanwhile, so the whole list is
        // invalidated.
        Invalidate();
    }
}

BOOL CLogListCtrl::SaveTo(const char* lpszPath) const
{
    HANDLE h = ::CreateFileA(lpszPath, GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (h == INVALID_HANDLE_VALUE)
        return FALSE;
    CString text;
    int rows = GetItemCount();
    for (int r = 0; r < rows; ++r) {
        for (int c = 0; c < ColumnCount; ++c) {
            CString cell = GetItemText(r, c);
            if (cell.IsEmpty())
                continue;
            // Only a numbered row gets the separator; a continuation row adds just its text line.
            if (c == 0)
                text += "-----\r\n";
            text += cell;
            text += "\r\n";
        }
    }
    DWORD written = 0;
    // A short write counts as failure too.
    BOOL ok = ::WriteFile(h, static_cast<const char*>(text), static_cast<DWORD>(text.GetLength()), &written, nullptr) &&
              written == static_cast<DWORD>(text.GetLength());
    ::CloseHandle(h);
    return ok;
}

void CLogListCtrl::DrawItem(LPDRAWITEMSTRUCT lpDIS)
{
    // An itemID of -1 means there is no item to draw.
    if (!lpDIS || static_cast<int>(lpDIS->itemID) < 0)
        return;
    HDC hDC = lpDIS->hDC;
    int row = static_cast<int>(lpDIS->itemID);
    bool selected = (ListView_GetItemState(m_hWnd, row, LVIS_SELECTED) & LVIS_SELECTED) != 0;
    COLORREF back = selected ? ::GetSysColor(COLOR_HIGHLIGHT) : TypeColor(static_cast<int>(lpDIS->itemData));
    COLORREF fore = ::GetSysColor(selected ? COLOR_HIGHLIGHTTEXT : COLOR_WINDOWTEXT);
    // Marks the first row of an entry, which gets a line along its top to part it from the entry
    // above; row 0 has none above.
    bool numbered = row != 0 && !GetItemText(row, 0).IsEmpty();
    HBRUSH hBack = ::CreateSolidBrush(back);
    HPEN hPen = ::CreatePen(PS_SOLID, 1, kGridLine);
    // The old pen is put back at the end, because a pen must not be deleted while selected.
    HGDIOBJ hOldPen = ::SelectObject(hDC, hPen);
    int oldMode = ::SetBkMode(hDC, TRANSPARENT);
    COLORREF oldColor = ::SetTextColor(hDC, fore);
    for (int c = 0; c < ColumnCount; ++c) {
        RECT rc = {};
        // LVM_GETSUBITEMRECT takes the column in top and the wanted part in left. LVIR_LABEL
        // matters for column 0, where LVIR_BOUNDS would give the whole row.
        rc.top = c;
        rc.left = LVIR_LABEL;
        if (!::SendMessageA(m_hWnd, LVM_GETSUBITEMRECT, row, reinterpret_cast<LPARAM>(&rc)))
            continue;
        ::FillRect(hDC, &rc, hBack);
        if (c > 0) {
            ::MoveToEx(hDC, rc.left, rc.top, nullptr);
            ::LineTo(hDC, rc.left, rc.bottom);
        }
        if (c < ColumnCount - 1) {
            ::MoveToEx(hDC, rc.right - 1, rc.top, nullptr);
            ::LineTo(hDC, rc.right - 1, rc.bottom);
        }
        if (numbered) {
            ::MoveToEx(hDC, rc.left, rc.top, nullptr);
            ::LineTo(hDC, rc.right, rc.top);
        }
        RECT rcText = rc;
        rcText.left += 3;
        CString text = GetItemText(row, c);
        ::DrawTextA(hDC, text, text.GetLength(), &rcText, DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX | DT_END_ELLIPSIS);
    }
    ::SetTextColor(hDC, oldColor);
    ::SetBkMode(hDC, oldMode);
    ::SelectObject(hDC, hOldPen);
    ::DeleteObject(hPen);
    ::DeleteObject(hBack);
}

LRESULT CLogListCtrl::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_SIZE: {
        // The control handles the new size first, so that the widths are computed from the final
        // client area.
        LRESULT r = Default();
        ApplyColumnWidths();
        return r;
    }
    case WM_TIMER:
        // Other timer ids are left to the control, which may run timers of its own.
        if (wParam == TimerTrim) {
            TrimTo(static_cast<int>(GetLogEntryNumber()));
            return 0;
        }
        return Default();
    case WM_DRAWITEM:
        return 0;
    default:
        return CWnd::WindowProc(message, wParam, lParam);
    }
}
