// COptionsRecordPage: the base of the option pages that edit a list of records in a two-column report list
// (File categories, Sites/Passwords). Each item holds a heap copy of one record (the page owns it; see
// OptionsListPage.h). The buttons sit in one row under the list: Add, Remove, Edit and optionally Reset;
// Remove and Edit are enabled exactly while an item has the state the page names (selected or focused),
// checked before every command and list notification. A double click on the list edits.
#pragma once

#include "ui/OptionsListPage.h"
#include "ui/OptionsPage.h"

template <class T>
class COptionsRecordPage : public COptionsPage
{
public:
    int GetItemCount() const { return m_list.m_hWnd ? m_list.GetItemCount() : 0; }
    // The page's copy of the record at the index, or null.
    const T* GetItemRecord(int nIndex) const { return m_list.m_hWnd ? GetListRecord<T>(m_list, nIndex) : nullptr; }

protected:
    enum EButton { ButtonAdd = 0, ButtonRemove = 1, ButtonEdit = 2, ButtonReset = 3 };

    // pButtonIds: the ids of Add, Remove, Edit (and Reset), nButtons of them; nItemState: LVNI_SELECTED or
    // LVNI_FOCUSED, the state of the item that Remove and Edit act on.
    COptionsRecordPage(UINT nIDTemplate, int nListId, const int* pButtonIds, int nButtons, UINT nFirstTitle,
                       UINT nSecondTitle, UINT nItemState)
        : COptionsPage(nIDTemplate), m_nListId(nListId), m_pButtonIds(pButtonIds), m_nButtons(nButtons),
          m_nFirstTitle(nFirstTitle), m_nSecondTitle(nSecondTitle), m_nItemState(nItemState)
    {
    }

    // The stored records, one copy each, in order.
    virtual void FillItems() = 0;
    virtual CString FirstText(const T& record) const = 0;
    virtual CString SecondText(const T& record) const = 0;
    // A button of the row was clicked (Edit also for a double click on the list).
    virtual void OnButton(EButton button) = 0;
    // Enables the buttons; pages with more rules add theirs.
    virtual void UpdateButtons()
    {
        if (!m_list.m_hWnd)
            return;
        const BOOL bItem = CurrentItem() >= 0;
        ::EnableWindow(GetDlgItem(m_pButtonIds[ButtonRemove]), bItem);
        ::EnableWindow(GetDlgItem(m_pButtonIds[ButtonEdit]), bItem);
    }

    // The item Remove and Edit act on, or -1.
    int CurrentItem() const { return m_list.GetNextItem(-1, m_nItemState); }
    T* ItemRecord(int nIndex) const { return GetListRecord<T>(m_list, nIndex); }
    void AppendItem(T* pRecord)
    {
        const CString first = FirstText(*pRecord), second = SecondText(*pRecord);
        AppendListRecord(m_list, pRecord, first, second);
    }
    void RefreshItem(int nIndex)
    {
        if (const T* record = ItemRecord(nIndex)) {
            m_list.SetItemText(nIndex, 0, FirstText(*record));
            m_list.SetItemText(nIndex, 1, SecondText(*record));
        }
    }

    BOOL OnInitDialog() override
    {
        BOOL result = COptionsPage::OnInitDialog();
        m_list.SubclassDlgItem(m_nListId, this);
        InsertListColumns(m_list, m_nFirstTitle, m_nSecondTitle);
        FillItems();
        LayoutOptionsListPage(m_hWnd, m_nListId, m_pButtonIds, m_nButtons);
        UpdateButtons();
        return result;
    }
    void OnDestroy() override
    {
        DeleteAllListRecords<T>(m_list);
        COptionsPage::OnDestroy();
    }
    void OnSize(UINT, int, int) override { LayoutOptionsListPage(m_hWnd, m_nListId, m_pButtonIds, m_nButtons); }
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override
    {
        UpdateButtons();
        if (HIWORD(wParam) == BN_CLICKED) {
            for (int i = 0; i < m_nButtons; ++i) {
                if (m_pButtonIds[i] == static_cast<int>(LOWORD(wParam))) {
                    OnButton(static_cast<EButton>(i));
                    UpdateButtons();
                    return TRUE;
                }
            }
        }
        return COptionsPage::OnCommand(wParam, lParam);
    }
    BOOL OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* pResult) override
    {
        const NMHDR* header = reinterpret_cast<const NMHDR*>(lParam);
        if (static_cast<int>(header->idFrom) == m_nListId) {
            UpdateButtons();
            if (header->code == NM_DBLCLK) {
                OnButton(ButtonEdit);
                UpdateButtons();
                *pResult = 0;
                return TRUE;
            }
        }
        return COptionsPage::OnNotify(wParam, lParam, pResult);
    }

    CListCtrl m_list;

private:
    const int m_nListId;
    const int* m_pButtonIds;
    const int m_nButtons;
    const UINT m_nFirstTitle;
    const UINT m_nSecondTitle;
    const UINT m_nItemState;
};
