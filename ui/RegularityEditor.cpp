/*
 * Lets the user edit the times of a schedule as rows in a hybrid control. SetKind must come first:
 * it builds the rows for one of five kinds, seven fixed weekday rows for kind 4 and a list that
 * can grow and shrink for the others. ShowValues unpacks DWORD values into the rows and ReadValues
 * packs them again, both by way of CRegularityEntry. m_rows owns one reference on each row, and
 * clicks arrive through OnNotify.
 */
#include <windows.h>

#include "ui/RegularityEditor.h"

#include <cstdlib>
#include <time.h>

#include "classlib/String.h"
#include "resources/resource.h"
#include "scheduler/RegularityPacking.h"
#include "uikit/ColumnSet.h"
#include "uikit/HybridCtrl.h"
#include "uikit/HybridElements.h"
#include "uikit/IHybridItem.h"
#include "uikit/ItemSearch.h"

namespace
{
// The cast is unchecked, so T and iid must name the same interface. A non-null result carries a
// reference that the caller releases.
template <class T>
T* Element(IHybridItem* pRow, int id, REFIID iid)
{
    return static_cast<T*>(FindElementById(pRow, id, iid));
}

// A row without a time field, as in kind 2, gives an empty string, so ReadValues can call this for
// every kind.
CString TimeText(IHybridItem* pRow)
{
    CString text;
    if (IEditElement* pEdit = Element<IEditElement>(pRow, CRegularityEditor::TimeEditId, IID_IEditElement)) {
        text = pEdit->GetText();
        pEdit->Release();
    }
    return text;
}

void SetTimeText(IHybridItem* pRow, const char* text)
{
    if (IEditElement* pEdit = Element<IEditElement>(pRow, CRegularityEditor::TimeEditId, IID_IEditElement)) {
        pEdit->SetText(text);
        pEdit->Release();
    }
}

// Takes over the caller's reference and releases it. The first number is left selected; in a list
// from 1 to 31, day n is at index n - 1.
void FillNumbers(IComboElement* pCombo, int first, int last)
{
    if (!pCombo)
        return;
    for (int i = first; i <= last; i++) {
        char text[8];
        wsprintfA(text, "%d", i);
        pCombo->AddString(text);
    }
    pCombo->SetCurSel(0);
    pCombo->Release();
}
}

CRegularityEditor::CRegularityEditor() : m_kind(0), m_rowsAdded(0), m_pColumns(nullptr) {}

CRegularityEditor::~CRegularityEditor()
{
    for (CRow& row : m_rows)
        row.pItem->Release();
    if (m_pColumns)
        m_pColumns->Release();
}

void STDMETHODCALLTYPE CRegularityEditor::OnDetach()
{
    for (CRow& row : m_rows)
        row.pItem->Release();
    // Emptied so that the destructor does not release the same rows a second time.
    m_rows.clear();
    CItemListener::OnDetach();
}

// Gives up the row references and empties the list before the children go, so no pointer to a
// removed row stays behind. The "Add new" line is a child too and goes with them.
void CRegularityEditor::RemoveRows()
{
    for (CRow& row : m_rows)
        row.pItem->Release();
    m_rows.clear();
    RemoveChildren(m_pItem);
}

void CRegularityEditor::SetKind(int kind)
{
    RemoveRows();
    m_kind = kind;
    // The old rows are gone, so the delete ids can start from the first one again.
    m_rowsAdded = 0;
    if (!m_pCtrl || !m_pItem)
        return;
    // Created once and shared by all rows, which keeps their columns aligned, also across a change
    // of kind.
    if (!m_pColumns)
        PrintMarkup(m_pCtrl, "H(%w%w%w%w%w%r)", 40, 22, 14, 24, 24, &m_pColumns);
    if (kind == 4) {
        for (int day = 0; day < 7; day++)
            AddRow(day);
    } else if (kind >= 1 && kind <= 5) {
        PrintMarkup(m_pCtrl, "C(%p){T(%t%S%I)}", &m_pItem, "Add new", StyleAlternate, AddNewId);
        AddRow(-1);
    }
    m_pCtrl->RequestLayout();
}

IHybridItem* CRegularityEditor::AddRow(int weekday)
{
    IHybridItem* pRow = nullptr;
    // Counts rows ever added since SetKind, not rows present. After three rows and one deletion
    // the next id is FirstDeleteId + 3; using the row count would give + 2, which the third row
    // still has. When the range is used up the id is 0, and OnNotify deletes nothing for it.
    int deleteId = FirstDeleteId + m_rowsAdded;
    if (deleteId > LastDeleteId)
        deleteId = 0;
    m_rowsAdded++;
    const int style = StylePercentColumns | StyleFixedLast;
    switch (m_kind) {
    case 1:
        // The placeholders take the arguments strictly in order and the compiler does not match
        // them, so the markup and its argument list must be changed together.
        PrintMarkup(m_pCtrl, "C(%p){C(%h%S%C){T(%t)d(%I)T(%t)E(%I%t)B(%B%t%I)}}", &m_pItem, &m_pColumns, style, &pRow,
                    "Date:", DateId, "Time:", TimeEditId, "12:00", IDB_SCHEDULER_REMOVE, 0xFFFFFF, "Delete Entry",
                    deleteId);
        if (IDateElement* pDate = Element<IDateElement>(pRow, DateId, IID_IDateElement)) {
            pDate->SetTime(static_cast<long>(time(nullptr)));
            pDate->Release();
        }
        break;
    case 2: {
        IComboElement* pCombo = nullptr;
        PrintMarkup(m_pCtrl, "C(%p){C(%h%S%C){T(%t)c(%I%r)T()T()B(%B%t%I)}}", &m_pItem, &m_pColumns, style, &pRow,
                    "On the minute", MinuteComboId, &pCombo, IDB_SCHEDULER_REMOVE, 0xFFFFFF, "Delete Entry", deleteId);
        FillNumbers(pCombo, 1, 59);
        break;
    }
    case 3:
        PrintMarkup(m_pCtrl, "C(%p){C(%h%S%C){T(%t)E(%I%t)T()T()B(%B%t%I)}}", &m_pItem, &m_pColumns, style, &pRow,
                    "Time:", TimeEditId, "12:00", IDB_SCHEDULER_REMOVE, 0xFFFFFF, "Delete Entry", deleteId);
        break;
    case 4: {
        CString day;
        // Day 0 is Sunday, and the seven day names need consecutive string ids from there.
        day.LoadString(IDS_SCHEDULER_SUNDAY + weekday);
        PrintMarkup(m_pCtrl, "C(%p){C(%h%S%C){x(%t%I)T(%t)E(%I%t)}}", &m_pItem, &m_pColumns, StylePercentColumns,
                    &pRow, day.GetString(), DayCheckId, "Time:", TimeEditId, "12:00");
        break;
    }
    case 5: {
        IComboElement* pCombo = nullptr;
        PrintMarkup(m_pCtrl, "C(%p){C(%h%S%C){T(%t)c(%I%r)T(%t)E(%I%t)B(%B%t%I)}}", &m_pItem, &m_pColumns, style,
                    &pRow, "On the day", DayComboId, &pCombo, "Time:", TimeEditId, "12:00", IDB_SCHEDULER_REMOVE,
                    0xFFFFFF, "Delete Entry", deleteId);
        FillNumbers(pCombo, 1, 31);
        break;
    }
    default:
        break;
    }
    if (pRow)
        m_rows.push_back(CRow{pRow, weekday});   // keeps the markup's reference
    // The row's id is its button's id plus 1000, which is how DeleteRow gets from the clicked
    // button to the row. Rows with id 0 cannot be found that way.
    if (pRow)
        pRow->SetId(deleteId ? deleteId + 1000 : 0);
    return pRow;
}

void CRegularityEditor::FillRow(IHybridItem* pRow, DWORD value)
{
    CRegularityEntry entry;
    ShowRegularityEntry(m_kind, value, &entry);
    switch (m_kind) {
    case 1:
        if (IDateElement* pDate = Element<IDateElement>(pRow, DateId, IID_IDateElement)) {
            // The packed value serves directly as the time for the date field; only the clock text
            // needs unpacking.
            pDate->SetTime(static_cast<long>(value));
            pDate->Release();
        }
        SetTimeText(pRow, entry.csTime);
        break;
    case 2:
        if (IComboElement* pCombo = Element<IComboElement>(pRow, MinuteComboId, IID_IComboElement)) {
            SelectComboIntValue(pCombo, entry.nNumber);
            pCombo->Release();
        }
        break;
    case 3:
        SetTimeText(pRow, entry.csTime);
        break;
    case 5:
        if (IComboElement* pCombo = Element<IComboElement>(pRow, DayComboId, IID_IComboElement)) {
            SelectComboIntValue(pCombo, entry.nNumber);
            pCombo->Release();
        }
        SetTimeText(pRow, entry.csTime);
        break;
    default:
        break;
    }
}

void CRegularityEditor::ShowValues(const CDWordArray& values)
{
    if (!m_pCtrl)
        return;
    if (m_kind == 4) {
        // Each value goes to the fixed row of its weekday. Days without a value are not unticked,
        // so call SetKind first to start from a clean set.
        for (DWORD value : values) {
            CRegularityEntry entry;
            ShowRegularityEntry(4, value, &entry);
            for (CRow& row : m_rows) {
                if (row.weekday != entry.nNumber)
                    continue;
                if (ICheckElement* pCheck = Element<ICheckElement>(row.pItem, DayCheckId, IID_ICheckElement)) {
                    pCheck->SetCheck(true);
                    pCheck->Release();
                }
                SetTimeText(row.pItem, entry.csTime);
            }
        }
        m_pCtrl->InvalidateAll(FALSE);
        return;
    }
    if (m_kind < 1 || m_kind > 5)
        return;
    // Rebuilds the list, so earlier rows do not mix with the new ones. Without values the single
    // default row remains.
    SetKind(m_kind);
    if (values.IsEmpty())
        return;
    // The empty row made by SetKind shows the first value; the others get rows of their own.
    for (int i = 0; i < values.GetSize(); i++) {
        // Three values give three rows: the existing one for the first and two added.
        IHybridItem* pRow = i == 0 && !m_rows.empty() ? m_rows.front().pItem : AddRow(-1);
        if (pRow)
            FillRow(pRow, values[i]);
    }
    m_pCtrl->RequestLayout();
}

// Appends to values without clearing it. A row that cannot be packed is left out and makes the
// result false, but the remaining rows are still read.
bool CRegularityEditor::ReadValues(CDWordArray& values)
{
    bool complete = true;
    for (CRow& row : m_rows) {
        CRegularityEntry entry;
        entry.csTime = TimeText(row.pItem);
        switch (m_kind) {
        case 1:
            if (IDateElement* pDate = Element<IDateElement>(row.pItem, DateId, IID_IDateElement)) {
                time_t when = static_cast<time_t>(pDate->GetTime());
                pDate->Release();
                if (const struct tm* local = localtime(&when)) {
                    // struct tm counts years from 1900 and months from 0: tm_year 124 with tm_mon
                    // 0 becomes 2024 and month 1.
                    entry.nYear = local->tm_year + 1900;
                    entry.nMonth = local->tm_mon + 1;
                    entry.nDay = local->tm_mday;
                }
            }
            break;
        case 2:
        case 5:
            if (IComboElement* pCombo = Element<IComboElement>(row.pItem, m_kind == 2 ? MinuteComboId : DayComboId,
                                                               IID_IComboElement)) {
                entry.nNumber = GetComboIntValue(pCombo);
                pCombo->Release();
            }
            break;
        case 4: {
            bool checked = false;
            if (ICheckElement* pCheck = Element<ICheckElement>(row.pItem, DayCheckId, IID_ICheckElement)) {
                checked = pCheck->GetCheck();
                pCheck->Release();
            }
            // Continues with the next row, so an unticked day is neither added nor counted as
            // incomplete, whatever its time field holds.
            if (!checked)
                continue;
            entry.nNumber = row.weekday;
            break;
        }
        default:
            break;
        }
        DWORD value = 0;
        if (ReadRegularityEntry(m_kind, entry, &value))
            values.Add(value);
        else
            complete = false;
    }
    return complete;
}

void CRegularityEditor::DeleteRow(int id)
{
    // The last row stays, so the list always offers one to fill in.
    if (m_rows.size() < 2)
        return;
    for (size_t i = 0; i < m_rows.size(); i++) {
        if (m_rows[i].pItem->GetId() != id + 1000)
            continue;
        IHybridItem* pRow = m_rows[i].pItem;
        // Taken from the list first, while the reference in pRow keeps the row alive until the
        // control has removed it. The return below matters, as the erase has shifted the indexes.
        m_rows.erase(m_rows.begin() + static_cast<long>(i));
        m_pCtrl->RemoveItem(pRow);
        pRow->Release();
        m_pCtrl->RequestLayout();
        return;
    }
}

bool STDMETHODCALLTYPE CRegularityEditor::OnNotify(int code, IHybridItem* pItem)
{
    int id = pItem ? pItem->GetId() : 0;
    if (code == NotifyLinkClicked && id == AddNewId) {
        AddRow(-1);
        m_pCtrl->RequestLayout();
        return true;
    }
    if (code == NotifyButtonClicked && id >= FirstDeleteId && id <= LastDeleteId) {
        // Removing the row destroys parts of the control during their own notification, so the
        // editor holds itself until that is finished.
        AddRef();
        DeleteRow(id);
        Release();
        return true;
    }
    return false;
}
