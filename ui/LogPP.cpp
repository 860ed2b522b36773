/*
 * Shows broadcast log entries in a list and carries out the page's commands on them. An entry
 * reaches CSink::OnEvent on the broadcasting thread, is copied to the heap and posted to the page,
 * where WindowProc adds it to the list and frees the copy. The sink is attached to the downloader
 * in OnInitDialog and detached in OnDestroy, while the downloader reference itself lasts until the
 * destructor. New entries and handled commands both end in UpdateToolBar, because either can
 * change what OnUpdateCommand answers.
 */
#include <winsock2.h>
#include <windows.h>
#include <commctrl.h>

#include <cstdlib>
#include <cstring>

#include "classlib/CmdUI.h"
#include "classlib/FileDialog.h"
#include "classlib/MessageBox.h"
#include "classlib/WinApp.h"
#include "core/Settings.h"
#include "engine/IDownloader.h"
#include "resources/resource.h"
#include "uikit/ContextMenu.h"
#include "ui/LogPP.h"

namespace {
const int kLogToolBarButtons = 4;
}

CLogPP::CLogPP() : CMainPage(IDD_PAGE_LOG), m_pDownloader(nullptr) { m_sink.m_pOwner = this; }

CLogPP::~CLogPP()
{
    // A list window still attached at this point would go on calling into an object that is being
    // destroyed, so it is detached first.
    if (m_list.m_hWnd)
        m_list.UnsubclassWindow();
    if (m_pDownloader)
        m_pDownloader->Release();
}

UINT CLogPP::GetMenuID() { return IDM_PAGE_LOG; }

void CLogPP::CSink::OnEvent(int event, DWORD_PTR arg1, DWORD_PTR arg2)
{
    // Runs on the broadcasting thread: only a copy of the text is made and posted.
    if (event != EventLog || GetDisableLog() || !m_pOwner)
        return;
    const char* text = reinterpret_cast<const char*>(arg1);
    // A null text counts as an empty one: len is 0, one byte is allocated and it receives the
    // terminator, so the entry is still posted with its type.
    size_t len = text ? std::strlen(text) : 0;
    char* copy = static_cast<char*>(std::malloc(len + 1));
    if (!copy)
        return;
    if (len)
        std::memcpy(copy, text, len);
    copy[len] = '\0';
    HWND hWnd = m_pOwner->m_hWnd;
    // A successful post passes ownership of the copy to WindowProc. With no window, or when the
    // post fails, ownership stays here.
    if (!hWnd || !::PostMessageA(hWnd, MsgLogEntry, reinterpret_cast<WPARAM>(copy), static_cast<LPARAM>(arg2)))
        std::free(copy);   // nobody will receive it
}

BOOL CLogPP::OnInitDialog()
{
    CMainPage::OnInitDialog();
    if (m_toolBar.CreateEx(this, TBSTYLE_FLAT | TBSTYLE_TOOLTIPS, WS_CHILD | WS_VISIBLE | CBRS_TOP, 0xE800) &&
        m_toolBar.LoadToolBar(IDR_LOG_TOOLBAR, FALSE))
        m_toolBar.SetImageLists(IDB_LOG_TOOLBAR, IDB_LOG_TOOLBAR_DISABLED, IDB_LOG_TOOLBAR_HOT, 24, 24,
                                kLogToolBarButtons);
    // Advised only now that the page has its window, since OnEvent drops entries while m_hWnd is
    // null.
    if (QueryDownloader(&m_pDownloader, FALSE) && m_pDownloader)
        m_pDownloader->Advise(&m_sink);
    RECT rc;
    GetClientRect(&rc);
    // OnSize does nothing until both the bar and the list have windows, so the layout is run once
    // here with the current client size.
    OnSize(SIZE_RESTORED, rc.right, rc.bottom);
    UpdateToolBar();
    return TRUE;
}

void CLogPP::DoDataExchange(CDataExchange* pDX)
{
    // Data exchange can run again during the page's life; the control must be subclassed only
    // once.
    if (!m_list.m_hWnd)
        m_list.SubclassDlgItem(IDC_LOG_LIST, pDX->m_pDlgWnd);
}

void CLogPP::OnSize(UINT nType, int cx, int cy)
{
    CMainPage::OnSize(nType, cx, cy);
    if (!m_toolBar.m_hWnd || !m_list.m_hWnd)
        return;
    SIZE size = {0, 0};
    // The bar takes the size its buttons need and the list gets the rest below a gap of 2 pixels.
    // With a bar 30 high in a page 300 high, the list starts at 32 and is 268 high.
    m_toolBar.SendMessage(TB_GETMAXSIZE, 0, reinterpret_cast<LPARAM>(&size));
    m_toolBar.MoveWindow(0, 0, size.cx, size.cy);
    m_list.MoveWindow(0, size.cy + 2, cx, cy - size.cy - 2);
}

void CLogPP::OnDestroy()
{
    // Detached before the base class handles the destruction, so that no further events are asked
    // for while the window goes away.
    if (m_pDownloader)
        m_pDownloader->Unadvise(&m_sink);
    CMainPage::OnDestroy();
}

BOOL CLogPP::OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* pResult)
{
    const NMHDR* pHdr = reinterpret_cast<const NMHDR*>(lParam);
    if (pHdr && pHdr->idFrom == IDC_LOG_LIST && pHdr->code == NM_RCLICK) {
        CWnd* pMain = AfxGetMainWnd();
        TrackContextMenu(2, pMain ? pMain->m_hWnd : m_hWnd, IDM_CONTEXT_MENUS, nullptr);
        *pResult = 0;
        return TRUE;
    }
    return CMainPage::OnNotify(wParam, lParam, pResult);
}

LRESULT CLogPP::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == MsgLogEntry) {
        // The text is freed as soon as AddEntry returns, so the list must not hold on to this
        // pointer. The auto-scroll setting is read for each entry and a change applies from the
        // next one.
        if (char* text = reinterpret_cast<char*>(wParam)) {
            m_list.AddEntry(text, static_cast<int>(lParam), GetLogAutoScroll());
            std::free(text);
            UpdateToolBar();
        }
        return 0;
    }
    return CMainPage::WindowProc(message, wParam, lParam);
}

BOOL CLogPP::OnCommandId(UINT nID)
{
    switch (nID) {
    case ID_LOG_CLEAR:
        m_list.DeleteAllItems();
        break;
    case ID_LOG_SAVE:
        OnSaveCommand();
        break;
    case ID_LOG_AUTOSCROLL: {
        BOOL on = !GetLogAutoScroll();
        SetLogAutoScroll(on);
        // Switching auto-scroll on jumps to the newest entry at once instead of waiting for the
        // next one. The count is tested because an empty list would give index -1.
        if (on && m_list.GetItemCount() > 0)
            m_list.EnsureVisible(m_list.GetItemCount() - 1);
        break;
    }
    case ID_LOG_DISABLE:
        // Takes effect in OnEvent: entries broadcast while the log is off are dropped, not kept
        // for later. Those already posted are still shown.
        SetDisableLog(!GetDisableLog());
        break;
    default:
        return CMainPage::OnCommandId(nID);
    }
    UpdateToolBar();
    return TRUE;
}

BOOL CLogPP::OnUpdateCommand(CCmdUI* pCmdUI)
{
    switch (pCmdUI->m_nID) {
    case ID_LOG_CLEAR:
    case ID_LOG_SAVE:
        pCmdUI->Enable(m_list.GetItemCount() > 0);
        return TRUE;
    case ID_LOG_AUTOSCROLL:
        pCmdUI->Enable(TRUE);
        pCmdUI->SetCheck(GetLogAutoScroll() ? 1 : 0);
        return TRUE;
    case ID_LOG_DISABLE:
        pCmdUI->Enable(TRUE);
        pCmdUI->SetCheck(GetDisableLog() ? 1 : 0);
        return TRUE;
    default:
        return CMainPage::OnUpdateCommand(pCmdUI);
    }
}

void CLogPP::UpdateToolBar()
{
    // The bar is the page's, not the frame's: its buttons follow this page's own update rules.
    m_toolBar.UpdateButtons(this);
}

void CLogPP::OnSaveCommand()
{
    CFileDialog dlg(FALSE, "txt", "Log", OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT,
                    "Text file (*.txt)|*.txt|All Files (*.*)|*.*||", m_hWnd);
    if (dlg.DoModal() != IDOK)
        return;
    SaveLog(dlg.GetPathName());
}

BOOL CLogPP::SaveLog(const char* lpszPath)
{
    // A cancelled file dialog never gets here, so the message below appears only for a failed
    // write attempt.
    if (m_list.SaveTo(lpszPath))
        return TRUE;
    CString format, text;
    format.LoadString(IDS_LOG_CANNOT_CREATE);
    text.Format(format, lpszPath);
    AfxMessageBox(text, MB_OK);
    return FALSE;
}
