#include "uikit/PopupDialog.h"

#include "classlib/Gdi.h"
#include "core/OwningArrays.h"
#include "uikit/DrawingUtils.h"

namespace {

LRESULT CALLBACK OwnerHookProc(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam);

// A hooked window and the procedure the hook replaced; deleting the record puts that procedure back.
struct CHookRecord
{
    CHookRecord(HWND hWnd, WNDPROC pfnReplaced) : m_hWnd(hWnd), m_pfnReplaced(pfnReplaced) {}
    ~CHookRecord()
    {
        if (m_pfnReplaced && ::IsWindow(m_hWnd))
            ::SetWindowLongPtrA(m_hWnd, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(m_pfnReplaced));
    }
    HWND m_hWnd;
    WNDPROC m_pfnReplaced;
};

// The process-wide hook list. A window hooked twice (two popups open over the same owner) holds two records,
// the later one having replaced the hook itself; undoing them last-in first-out leaves every window with the
// procedure it had before the first hook.
class COwnerHooks
{
public:
    ~COwnerHooks() { RemoveAll(); }

    void Hook(HWND hWnd)
    {
        WNDPROC pfnOld = reinterpret_cast<WNDPROC>(
            ::SetWindowLongPtrA(hWnd, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&OwnerHookProc)));
        if (pfnOld)
            m_records.Add(new CHookRecord(hWnd, pfnOld));
    }
    void RemoveAll()
    {
        while (!m_records.IsEmpty())
            m_records.RemoveAt(m_records.GetUpperBound());
    }
    // The first record of the window: it holds the procedure the window had before any hook.
    const CHookRecord* Find(HWND hWnd) const
    {
        for (const CHookRecord* pRecord : m_records)
            if (pRecord->m_hWnd == hWnd)
                return pRecord;
        return nullptr;
    }
    int GetCount() const { return m_records.GetSize(); }

private:
    COwningPtrArray<CHookRecord> m_records;
};

COwnerHooks& OwnerHooks()
{
    static COwnerHooks hooks;
    return hooks;
}

LRESULT CALLBACK OwnerHookProc(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    const CHookRecord* pRecord = OwnerHooks().Find(hWnd);
    if (!pRecord)
        return 0;
    // Being deactivated (the popup took the focus): the window keeps its active caption.
    if ((message == WM_NCACTIVATE || message == WM_ACTIVATE) && wParam == 0)
        return 1;
    if (!pRecord->m_pfnReplaced)
        return 0;
    return ::CallWindowProcA(pRecord->m_pfnReplaced, hWnd, message, wParam, lParam);
}

}  // namespace

CPopupDialog::CPopupDialog(UINT nIDTemplate, CWnd* pOwner, BOOL bBorder)
    : CDialog(nIDTemplate, pOwner), m_hOwner(pOwner ? pOwner->GetSafeHwnd() : nullptr), m_bClosing(false),
      m_bBorder(bBorder != FALSE), m_bDeleting(false)
{
}

CPopupDialog::~CPopupDialog()
{
    m_bDeleting = true;
    if (m_hWnd && ::IsWindow(m_hWnd)) {
        DestroyWindow();
        OwnerHooks().RemoveAll();
    }
}

int CPopupDialog::GetHookedWindowCount()
{
    return OwnerHooks().GetCount();
}

BOOL CPopupDialog::OnInitDialog()
{
    BOOL result = CDialog::OnInitDialog();
    // The owner, then each of its parents up to the top.
    int depth = 0;
    for (HWND hWnd = m_hOwner; hWnd && depth < 64; hWnd = ::GetParent(hWnd), ++depth)
        OwnerHooks().Hook(hWnd);
    return result;
}

void CPopupDialog::Close()
{
    if (m_bClosing)
        return;
    m_bClosing = true;
    OnClose();
    HWND hOwner = m_hOwner;
    if (m_hWnd) {
        // PostNcDestroy deletes the popup: at once, or when the popup's own handler that called us returns.
        // Either way nothing below may touch the object.
        DestroyWindow();
    } else {
        delete this;
    }
    if (hOwner && ::IsWindow(hOwner))
        ::SetActiveWindow(hOwner);
    OwnerHooks().RemoveAll();
}

void CPopupDialog::PostNcDestroy()
{
    if (m_bDeleting)
        return;
    if (!m_bClosing) {
        // Destroyed without Close (its owner went away): the hooks are undone all the same.
        m_bClosing = true;
        OwnerHooks().RemoveAll();
    }
    delete this;
}

LRESULT CPopupDialog::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_CLOSE) {
        Close();
        return 0;
    }
    return CDialog::WindowProc(message, wParam, lParam);
}

void CPopupDialog::OnPaint()
{
    CPaintDC dc(m_hWnd);
    if (!m_bBorder)
        return;
    RECT rc;
    GetClientRect(&rc);
    const COLORREF light = RGB(255, 255, 255), dark = RGB(0xA3, 0xA3, 0xA3);
    DrawLine(dc, rc.left, rc.top, rc.right, rc.top, light);
    DrawLine(dc, rc.left, rc.top, rc.left, rc.bottom, light);
    DrawLine(dc, rc.left, rc.bottom - 1, rc.right, rc.bottom - 1, dark);
    DrawLine(dc, rc.right - 1, rc.top, rc.right - 1, rc.bottom, dark);
}
