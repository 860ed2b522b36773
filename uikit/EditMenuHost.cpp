/*
 * Runs an edit's context menu through a hidden dialog that lives just long enough to pass the
 * chosen command on. ShowMenu publishes the edit in g_pMenuEdit, so that PrepareMenu, which gets
 * no context argument, can ask it which commands to enable. OnCommand turns the menu id back into
 * an edit operation, and the host's own reference keeps the edit alive until then.
 */
#include "uikit/EditMenuHost.h"

#include "uikit/ContextMenu.h"
#include "uikit/EditElement.h"
#include "uikit/HybridCtrl.h"

namespace
{
const UINT MenuId = 2016;
const UINT TemplateId = 1025;
const UINT FirstCommand = 41001;   // cut, copy, paste, delete, select all
CEditElement* g_pMenuEdit = nullptr;

void PrepareMenu(HMENU hMenu, HWND hOwner)
{
    if (!g_pMenuEdit)
        return;
    for (int op = EditCut; op <= EditSelectAll; op++)
        ::EnableMenuItem(hMenu, FirstCommand + op,
                         MF_BYCOMMAND | (g_pMenuEdit->CanDoCommand(op) ? MF_ENABLED : MF_GRAYED));
}
}

CEditMenuHost::CEditMenuHost(CEditElement* pEdit) : m_pEdit(pEdit)
{
    m_pEdit->AddRef();
}

CEditMenuHost::~CEditMenuHost() { m_pEdit->Release(); }

CEditElement* CEditMenuHost::GetMenuEdit() { return g_pMenuEdit; }

void CEditMenuHost::ShowMenu(CHybridCtrl* pCtrl, CEditElement* pEdit)
{
    g_pMenuEdit = pEdit;
    CEditMenuHost* pHost = new CEditMenuHost(pEdit);
    if (!pHost->Create(TemplateId, pCtrl)) {
        // PostNcDestroy deletes the host, so a Create that failed late may already have freed it;
        // only a host that no window ever reached is deleted here.
        if (!CWnd::LastCreateReachedObject())
            delete pHost;
        g_pMenuEdit = nullptr;
        return;
    }
    TrackContextMenu(0, pHost->m_hWnd, MenuId, PrepareMenu);
    g_pMenuEdit = nullptr;
    // Posted, not sent: a menu command already waiting in the queue still finds its window.
    pHost->PostMessage(MsgDestroyHost);
}

BOOL CEditMenuHost::OnCommand(WPARAM wParam, LPARAM lParam)
{
    UINT id = LOWORD(wParam);
    if (id >= FirstCommand && id <= FirstCommand + EditSelectAll) {
        m_pEdit->DoCommand(static_cast<int>(id - FirstCommand));
        return TRUE;
    }
    return CDialog::OnCommand(wParam, lParam);
}

LRESULT CEditMenuHost::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == MsgDestroyHost) {
        DestroyWindow();
        return 0;
    }
    return CDialog::WindowProc(message, wParam, lParam);
}
