// CRegularityEditor: the entry rows of one regularity kind in Task Properties. Weekly shows the seven days
// (check box 50200 and time edit 50201); the other kinds an "Add new" link (50000) and entry rows with a
// "Delete Entry" button (50100 + the row's number since the last SetKind). The last row stays. UI thread.
#pragma once

#include <vector>

#include "classlib/Collections.h"
#include "uikit/ItemListener.h"

class CColumnSet;

class CRegularityEditor : public CItemListener
{
public:
    static constexpr int AddNewId = 50000;
    static constexpr int DayCheckId = 50200;
    static constexpr int TimeEditId = 50201;
    static constexpr int MinuteComboId = 50203;
    static constexpr int DayComboId = 50204;
    static constexpr int DateId = 50212;
    static constexpr int FirstDeleteId = 50100;
    static constexpr int LastDeleteId = 50199;

    CRegularityEditor();
    ~CRegularityEditor() override;

    bool STDMETHODCALLTYPE OnNotify(int code, IHybridItem* pItem) override;
    void STDMETHODCALLTYPE OnDetach() override;

    // Drops every row and shows the empty rows of the kind.
    void SetKind(int kind);
    int GetKind() const { return m_kind; }
    void ShowValues(const CDWordArray& values);
    // One value per row in row order (weekly: per checked day, Sunday first). False when a row cannot be
    // stored (a time such as "12:75", a date that does not exist): the values are then incomplete.
    bool ReadValues(CDWordArray& values);
    int GetRowCount() const { return static_cast<int>(m_rows.size()); }

private:
    struct CRow
    {
        IHybridItem* pItem;
        int weekday;
    };

    void RemoveRows();
    IHybridItem* AddRow(int weekday);
    void FillRow(IHybridItem* pRow, DWORD value);
    void DeleteRow(int id);

    int m_kind;
    int m_rowsAdded;
    std::vector<CRow> m_rows;
    CColumnSet* m_pColumns;
};
