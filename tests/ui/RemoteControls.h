// Reading and driving controls of the program under test from the test process: messages that carry
// pointers need memory in the program's own process.
#pragma once

#include <windows.h>
#include <commctrl.h>

#include <string>

#include "ui/ProgramProcess.h"

namespace tw_test {

// Memory in another process for messages that carry pointers.
class CRemoteBuffer
{
public:
    CRemoteBuffer(HWND hWnd, SIZE_T size) : m_size(size)
    {
        DWORD pid = 0;
        ::GetWindowThreadProcessId(hWnd, &pid);
        m_hProcess = ::OpenProcess(PROCESS_VM_OPERATION | PROCESS_VM_READ | PROCESS_VM_WRITE, FALSE, pid);
        m_p = m_hProcess ? ::VirtualAllocEx(m_hProcess, nullptr, size, MEM_COMMIT, PAGE_READWRITE) : nullptr;
    }
    ~CRemoteBuffer()
    {
        if (m_p)
            ::VirtualFreeEx(m_hProcess, m_p, 0, MEM_RELEASE);
        if (m_hProcess)
            ::CloseHandle(m_hProcess);
    }
    char* get() const { return static_cast<char*>(m_p); }
    bool Write(SIZE_T offset, const void* data, SIZE_T size)
    {
        SIZE_T done = 0;
        return m_p && ::WriteProcessMemory(m_hProcess, get() + offset, data, size, &done) && done == size;
    }
    bool Read(SIZE_T offset, void* data, SIZE_T size) const
    {
        SIZE_T done = 0;
        return m_p && ::ReadProcessMemory(m_hProcess, get() + offset, data, size, &done) && done == size;
    }

private:
    HANDLE m_hProcess;
    void* m_p;
    SIZE_T m_size;
};

inline LRESULT SendBounded(HWND h, UINT msg, WPARAM wp, LPARAM lp)
{
    DWORD_PTR result = 0;
    if (!::SendMessageTimeoutA(h, msg, wp, lp, SMTO_ABORTIFHUNG, 5000, &result))
        return -1;
    return static_cast<LRESULT>(result);
}

// The text of a control of another process (WM_GETTEXT, which the system carries across; GetWindowText
// would give only the caption the control was made with).
inline std::string ControlText(HWND h)
{
    char buf[4096] = "";
    SendBounded(h, WM_GETTEXT, sizeof buf, reinterpret_cast<LPARAM>(buf));
    buf[sizeof buf - 1] = '\0';
    return buf;
}

inline std::string ControlText(HWND hDlg, int id) { return ControlText(::GetDlgItem(hDlg, id)); }

// The text of a cell of a list-view of the program.
inline std::string ListCell(HWND hList, int row, int column)
{
    CRemoteBuffer mem(hList, sizeof(LVITEMA) + 1024);
    LVITEMA item = {};
    item.iSubItem = column;
    item.pszText = mem.get() + sizeof(LVITEMA);
    item.cchTextMax = 1024;
    if (!mem.Write(0, &item, sizeof item))
        return std::string();
    SendBounded(hList, LVM_GETITEMTEXTA, row, reinterpret_cast<LPARAM>(mem.get()));
    char buf[1024] = "";
    mem.Read(sizeof(LVITEMA), buf, sizeof buf - 1);
    buf[sizeof buf - 1] = '\0';
    return buf;
}

// The text of a tree item of the program.
inline std::string TreeItemText(HWND hTree, HTREEITEM hItem)
{
    CRemoteBuffer mem(hTree, sizeof(TVITEMA) + 512);
    TVITEMA item = {};
    item.mask = TVIF_TEXT | TVIF_HANDLE;
    item.hItem = hItem;
    item.pszText = mem.get() + sizeof(TVITEMA);
    item.cchTextMax = 512;
    if (!mem.Write(0, &item, sizeof item) || !SendBounded(hTree, TVM_GETITEMA, 0, reinterpret_cast<LPARAM>(mem.get())))
        return std::string();
    char buf[512] = "";
    mem.Read(sizeof(TVITEMA), buf, sizeof buf - 1);
    buf[sizeof buf - 1] = '\0';
    return buf;
}

// The child item of the tree item (TVI_ROOT for the top level) with that text, or null.
inline HTREEITEM FindTreeChild(HWND hTree, HTREEITEM hParent, const std::string& text)
{
    UINT code = hParent == TVI_ROOT ? TVGN_ROOT : TVGN_CHILD;
    HTREEITEM hItem = reinterpret_cast<HTREEITEM>(
        SendBounded(hTree, TVM_GETNEXTITEM, code, reinterpret_cast<LPARAM>(hParent == TVI_ROOT ? nullptr : hParent)));
    for (; hItem; hItem = reinterpret_cast<HTREEITEM>(
                      SendBounded(hTree, TVM_GETNEXTITEM, TVGN_NEXT, reinterpret_cast<LPARAM>(hItem))))
        if (TreeItemText(hTree, hItem) == text)
            return hItem;
    return nullptr;
}

// Clicks the middle of the item's text, as a user would (the tree takes the focus and selects it).
inline bool ClickTreeItem(HWND hTree, HTREEITEM hItem)
{
    CRemoteBuffer mem(hTree, sizeof(RECT));
    // TVM_GETITEMRECT takes the item in the rectangle's place.
    if (!mem.Write(0, &hItem, sizeof hItem) ||
        !SendBounded(hTree, TVM_GETITEMRECT, TRUE, reinterpret_cast<LPARAM>(mem.get())))
        return false;
    RECT rc = {};
    if (!mem.Read(0, &rc, sizeof rc))
        return false;
    LPARAM at = MAKELPARAM((rc.left + rc.right) / 2, (rc.top + rc.bottom) / 2);
    ::PostMessageA(hTree, WM_LBUTTONDOWN, MK_LBUTTON, at);
    ::PostMessageA(hTree, WM_LBUTTONUP, 0, at);
    return true;
}

// The row of a list-view of the program whose first column has that text; -1 when none.
inline int FindListRow(HWND hList, const std::string& text)
{
    int count = static_cast<int>(SendBounded(hList, LVM_GETITEMCOUNT, 0, 0));
    for (int i = 0; i < count; ++i)
        if (ListCell(hList, i, 0) == text)
            return i;
    return -1;
}

// Clicks the row's label, as a user would (the list takes the focus and selects the row alone).
inline bool ClickListRow(HWND hList, int row)
{
    CRemoteBuffer mem(hList, sizeof(RECT));
    RECT rc = {LVIR_LABEL, 0, 0, 0};
    if (row < 0 || !mem.Write(0, &rc, sizeof rc) ||
        !SendBounded(hList, LVM_GETITEMRECT, row, reinterpret_cast<LPARAM>(mem.get())) || !mem.Read(0, &rc, sizeof rc))
        return false;
    LPARAM at = MAKELPARAM(rc.left + 4, (rc.top + rc.bottom) / 2);
    ::PostMessageA(hList, WM_LBUTTONDOWN, MK_LBUTTON, at);
    ::PostMessageA(hList, WM_LBUTTONUP, 0, at);
    return true;
}

}  // namespace tw_test
