// Commands, notifications and browsing of the FTP browser window.
#include <winsock2.h>
#include <windows.h>
#include <commctrl.h>

#include "classlib/CmdUI.h"
#include "classlib/MessageBox.h"
#include "classlib/WinApp.h"
#include "core/RecentLists.h"
#include "core/Settings.h"
#include "core/SiteLogin.h"
#include "core/SystemUtils.h"
#include "core/UrlText.h"
#include "core/UrlUtils.h"
#include "core/WindowUtils.h"
#include "ftpbrowser/FTPBrowserAddress.h"
#include "ftpbrowser/FTPBrowserDlg.h"
#include "ftpbrowser/FTPCreateFolderDlg.h"
#include "ftpbrowser/FTPDeleteDlg.h"
#include "ftpbrowser/FTPFolderNode.h"
#include "ftpbrowser/FTPPropertiesDlg.h"
#include "ftpbrowser/FTPRenameDlg.h"
#include "ftpbrowser/FTPUploadDlg.h"
#include "ftpbrowser/LocalFolderNode.h"
#include "resources/resource.h"
#include "ui/NewDownloadDlg.h"
#include "uikit/ContextMenu.h"
#include "uikit/DontShowAgainDlg.h"

namespace {

// Context menus of menu 138.
enum { PopupSurferTree = 3, PopupSurferFileList = 7, PopupSurferLog = 11 };

// The main window owns the menus, so that chosen commands take its usual command route; the given
// window steps in when there is no main window.
HWND MenuOwner(HWND hFallback)
{
    CWnd* pMain = AfxGetMainWnd();
    return pMain && pMain->m_hWnd ? pMain->m_hWnd : hFallback;
}

// Adds the text to a combo box's list unless it is there already.
void AddComboText(HWND hCombo, const char* pszText)
{
    if (::SendMessageA(hCombo, CB_FINDSTRINGEXACT, (WPARAM)-1, reinterpret_cast<LPARAM>(pszText)) == CB_ERR)
        ::SendMessageA(hCombo, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(pszText));
}

bool IsComboDroppedDown(HWND hCombo) { return ::SendMessageA(hCombo, CB_GETDROPPEDSTATE, 0, 0) != 0; }

}  // namespace

BOOL CFTPBrowserDlg::OnCmdMsg(UINT nID, int nCode, CCmdUI* pCmdUI)
{
    return CDialog::OnCmdMsg(nID, nCode, pCmdUI);
}

BOOL CFTPBrowserDlg::OnCommand(WPARAM wParam, LPARAM lParam)
{
    UINT id = LOWORD(wParam), code = HIWORD(wParam);
    // The lookup is posted, not called: when a list entry is chosen, the edit field does not show
    // the new text yet, and ReadTexts would pick up the old address. The 1 asks for the anonymous
    // login when no saved site matches.
    if (id == IDC_FTPB_ADDRESS && (code == CBN_SELENDOK || code == CBN_EDITCHANGE)) {
        PostMessage(MsgLookUpLogin, 1, 0);
        return TRUE;
    }
    if (id == IDC_FTPB_FILTER && code == CBN_SELENDOK) {
        PostMessage(MsgApplyFilter, 0, 0);
        return TRUE;
    }
    // A nonzero lParam means the message comes from a control. Other notifications of the input
    // fields, such as the changes LookUpLogin causes by filling them in, end here and are not
    // taken for commands.
    if (lParam != 0 && (id == IDC_FTPB_ADDRESS || id == IDC_FTPB_FILTER || id == IDC_FTPB_USER ||
                        id == IDC_FTPB_PASSWORD))
        return FALSE;
    return CDialog::OnCommand(wParam, lParam);
}

BOOL CFTPBrowserDlg::OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* pResult)
{
    const NMHDR* pHdr = reinterpret_cast<const NMHDR*>(lParam);
    if (!pHdr)
        return FALSE;
    switch (pHdr->idFrom) {
    case IDC_FTPB_TREE:
        switch (pHdr->code) {
        case TVN_SELCHANGEDA:
        case TVN_SELCHANGEDW:
            // Both the ANSI and the wide notification are accepted. Only the item handle is read,
            // not the text, so the cast to the ANSI structure serves for both.
            OnTreeSelChanged(reinterpret_cast<const NMTREEVIEWA*>(lParam)->itemNew.hItem);
            UpdateToolBars();
            return TRUE;
        case TVN_ITEMEXPANDINGA:
        case TVN_ITEMEXPANDINGW: {
            const NMTREEVIEWA* pView = reinterpret_cast<const NMTREEVIEWA*>(lParam);
            // The handler can prepare the children first; the FALSE result then lets the tree
            // carry on with the expansion.
            OnTreeItemExpanding(pView->itemNew.hItem, pView->action);
            *pResult = FALSE;
            return TRUE;
        }
        case NM_RCLICK: {
            POINT pt;
            ::GetCursorPos(&pt);
            ::ScreenToClient(m_tree.m_hWnd, &pt);
            // A right click does not select the item by itself. Selecting it first makes the
            // menu's commands act on the item under the pointer; a click beside the items leaves
            // the selection as it was.
            if (HTREEITEM hItem = m_tree.HitTest(pt))
                m_tree.SelectItem(hItem);
            ShowContextMenu(PopupSurferTree);
            *pResult = TRUE;
            return TRUE;
        }
        default:
            break;
        }
        break;
    case IDC_FTPB_LIST:
        if (pHdr->code == NM_RCLICK) {
            ShowContextMenu(PopupSurferFileList);
            *pResult = 0;
            return TRUE;
        }
        if (pHdr->code == NM_DBLCLK) {
            int row = FocusedRow();
            if (row >= 0) {
                // A row without a node stands for no file or folder; double-clicking it goes to
                // the parent folder.
                if (RowNode(row))
                    OnDownload();
                else
                    OnGoUp();
            }
            *pResult = 0;
            return TRUE;
        }
        // Selection changes alter which buttons are usable. The notification is not consumed and
        // still goes on to the base class.
        if (pHdr->code == LVN_ITEMCHANGED)
            UpdateToolBars();
        break;
    case IDC_FTPB_LOG:
        if (pHdr->code == NM_RCLICK) {
            ShowContextMenu(PopupSurferLog);
            *pResult = 0;
            return TRUE;
        }
        break;
    default:
        break;
    }
    // Tool tips of the bars are the main frame's.
    if (pHdr->code == TTN_NEEDTEXTA || pHdr->code == TTN_NEEDTEXTW) {
        CWnd* pMain = AfxGetMainWnd();
        if (pMain && pMain->m_hWnd) {
            *pResult = ::SendMessageA(pMain->m_hWnd, WM_NOTIFY, wParam, lParam);
            return TRUE;
        }
    }
    return CDialog::OnNotify(wParam, lParam, pResult);
}

void CFTPBrowserDlg::ShowContextMenu(int nPopup)
{
    TrackContextMenu(nPopup, MenuOwner(m_hWnd), IDM_CONTEXT_MENUS, nullptr);
}

// Carries out commands from menus, bars and PreTranslateMessage alike. Each handled command ends
// by refreshing the buttons; unknown ones go to the base class without that.
BOOL CFTPBrowserDlg::OnCommandId(UINT nID)
{
    switch (nID) {
    case ID_FTPB_START:
        // Posted, so the command handler returns before browsing starts, and with it any message
        // box StartBrowsing shows.
        PostMessage(MsgStartBrowsing, 0, 0);
        break;
    case ID_FTPB_STOP:
        OnStop();
        break;
    case ID_FTPB_REFRESH:
        Refresh();
        break;
    case ID_FTPB_GO_UP:
        OnGoUp();
        break;
    case ID_FTPB_DOWNLOAD:
        OnDownload();
        break;
    case ID_FTPB_UPLOAD:
        OnUpload();
        break;
    case ID_FTPB_CREATE_FOLDER:
        OnCreateFolder();
        break;
    case ID_FTPB_DELETE:
        OnDelete();
        break;
    case ID_FTPB_RENAME:
        OnRename();
        break;
    case ID_FTPB_PROPERTIES:
        OnProperties();
        break;
    case ID_FTPB_COPY_URL:
        OnCopyURL();
        break;
    case ID_FTPB_SELECT_ALL:
        SelectAllRows();
        break;
    case ID_FTPB_CLEAR_LOG:
        m_log.DeleteAllItems();
        break;
    case ID_FTPB_FOLDER_TREE: {
        BOOL bShow = !GetShowSurferFolderTree();
        SetShowSurferFolderTree(bShow);
        m_splitter.ShowLeftPane(bShow);
        Layout();
        break;
    }
    case ID_FTPB_FTP_LOG:
        // The setting must be switched before the relayout, because Layout reads it to decide
        // whether the log takes up space.
        SetFTPLog(!GetFTPLog());
        ForceRelayout(m_hWnd);
        break;
    case ID_FTPB_SURFER_OPTIONS:
        SetFTPSurferLogin(!GetFTPSurferLogin());
        // ShowLoginRow keeps the state in m_bLoginRowShown, which is what Layout looks at, so
        // storing the setting alone would not move anything.
        ShowLoginRow(GetFTPSurferLogin());
        ForceRelayout(m_hWnd);
        break;
    case ID_FTPB_ENTER:
        OnEnter();
        break;
    case ID_FTPB_GO_BACK:
    case ID_FTPB_GO_FORWARD:
        break;
    default:
        return CDialog::OnCommandId(nID);
    }
    UpdateToolBars();
    return TRUE;
}

// The one place that decides whether a command is available. The tool bars ask it through
// UpdateToolBars, and PreTranslateMessage and OnEnter ask it with a probe before they run a
// command. TRUE means the question was answered, not that the command is enabled.
BOOL CFTPBrowserDlg::OnUpdateCommand(CCmdUI* pCmdUI)
{
    HTREEITEM hSelected = m_tree.m_hWnd ? m_tree.GetSelectedItem() : nullptr;
    switch (pCmdUI->m_nID) {
    case ID_FTPB_START:
        pCmdUI->Enable(::GetWindowTextLengthA(GetDlgItem(IDC_FTPB_ADDRESS)) > 0);
        return TRUE;
    case ID_FTPB_STOP:
        // OnStop cancels the folders in m_listing, so with an empty map there is nothing to stop.
        pCmdUI->Enable(!m_listing.empty());
        return TRUE;
    case ID_FTPB_REFRESH:
    case ID_FTPB_UPLOAD:
    case ID_FTPB_CREATE_FOLDER:
        pCmdUI->Enable(hSelected != nullptr);
        return TRUE;
    case ID_FTPB_GO_UP:
        // The top item has no parent and so nowhere to go up to.
        pCmdUI->Enable(hSelected != nullptr && m_tree.GetParentItem(hSelected) != nullptr);
        return TRUE;
    case ID_FTPB_DOWNLOAD: {
        int row = m_hList ? FocusedRow() : -1;
        IBrowserNode* pNode = row >= 0 ? RowNode(row) : nullptr;
        pCmdUI->Enable(pNode && pNode->Allows(BrowserAllowsDownload));
        return TRUE;
    }
    case ID_FTPB_DELETE:
        pCmdUI->Enable(TargetsAllow(BrowserAllowsDelete, TRUE));
        return TRUE;
    case ID_FTPB_RENAME:
        pCmdUI->Enable(TargetsAllow(BrowserAllowsRename, FALSE));
        return TRUE;
    case ID_FTPB_PROPERTIES:
        pCmdUI->Enable(m_hList && ListView_GetSelectedCount(m_hList) > 0);
        return TRUE;
    case ID_FTPB_COPY_URL:
        // Follows the same focus rule as GetTargets, so the button matches what OnCopyURL will act
        // on.
        if (m_tree.m_hWnd && ::GetFocus() == m_tree.m_hWnd)
            pCmdUI->Enable(hSelected != nullptr);
        else
            pCmdUI->Enable(m_hList && ListView_GetSelectedCount(m_hList) > 0);
        return TRUE;
    case ID_FTPB_SELECT_ALL: {
        bool bAny = false;
        // Rows without a node do not count, so a list holding just such a row leaves the command
        // disabled. The loop ends at the first row that has one.
        for (int i = 0, n = m_hList ? RowCount() : 0; i < n && !bAny; ++i)
            bAny = RowNode(i) != nullptr;
        pCmdUI->Enable(bAny);
        return TRUE;
    }
    case ID_FTPB_CLEAR_LOG:
        pCmdUI->Enable(m_log.m_hWnd && m_log.GetItemCount() > 0);
        return TRUE;
    case ID_FTPB_FOLDER_TREE:
        pCmdUI->Enable(TRUE);
        pCmdUI->SetCheck(GetShowSurferFolderTree() ? 1 : 0);
        return TRUE;
    case ID_FTPB_FTP_LOG:
        pCmdUI->Enable(TRUE);
        pCmdUI->SetCheck(GetFTPLog() ? 1 : 0);
        return TRUE;
    case ID_FTPB_SURFER_OPTIONS:
        pCmdUI->Enable(TRUE);
        pCmdUI->SetCheck(GetFTPSurferLogin() ? 1 : 0);
        return TRUE;
    default:
        return CDialog::OnUpdateCommand(pCmdUI);
    }
}

void CFTPBrowserDlg::UpdateToolBars()
{
    // The bars are the window's own: their buttons follow this window's update rules.
    m_navBar.UpdateButtons(this);
    m_browseBar.UpdateButtons(this);
}

void CFTPBrowserDlg::GetTargets(CInterfaceArray<IBrowserNode>& nodes, BOOL bAllSelected)
{
    // While the tree has the focus the list is never consulted, even when no folder is selected;
    // the result is then empty. Otherwise a forgotten selection in the list could become the
    // target of Delete.
    if (m_tree.m_hWnd && ::GetFocus() == m_tree.m_hWnd) {
        if (IBrowserFolder* pFolder = TreeFolder(m_tree.GetSelectedItem())) {
            pFolder->AddRef();
            nodes.Add(pFolder);
        }
        return;
    }
    if (!m_hList)
        return;
    if (bAllSelected) {
        // The search starts before the first row with -1 and goes on after each row found, until
        // it returns -1. Selected rows without a node are skipped.
        for (int row = ListView_GetNextItem(m_hList, -1, LVNI_SELECTED); row >= 0;
             row = ListView_GetNextItem(m_hList, row, LVNI_SELECTED)) {
            if (IBrowserNode* pNode = RowNode(row)) {
                pNode->AddRef();
                nodes.Add(pNode);
            }
        }
        return;
    }
    int row = FocusedRow();
    if (IBrowserNode* pNode = row >= 0 ? RowNode(row) : nullptr) {
        pNode->AddRef();
        nodes.Add(pNode);
    }
}

// One willing target is enough, and no targets give FALSE. With three rows selected of which one
// can be deleted, Delete is enabled and OnDelete passes just that one to its dialog.
BOOL CFTPBrowserDlg::TargetsAllow(int nOperation, BOOL bAllSelected)
{
    CInterfaceArray<IBrowserNode> nodes;
    GetTargets(nodes, bAllSelected);
    for (IBrowserNode* pNode : nodes)
        if (pNode->Allows(nOperation))
            return TRUE;
    return FALSE;
}

// Starts a new session from the texts in the window. Everything that can refuse comes first, so an
// empty address, a bad login or an unsupported URL leaves the present tree and list in place.
void CFTPBrowserDlg::StartBrowsing()
{
    ReadTexts();
    if (m_csAddress.IsEmpty()) {
        AfxMessageBox("Enter a URL to surf.", MB_OK | MB_ICONINFORMATION);
        return;
    }
    // A login goes to the FTP commands as it stands: line breaks would start commands of their own.
    if (HasLineEndOrNul(m_csUser) || HasLineEndOrNul(m_csPassword)) {
        AfxMessageBox("The user name and the password cannot contain line breaks.", MB_OK | MB_ICONEXCLAMATION);
        return;
    }
    CString anonymous = GetBrowserAnonymousPassword();
    // The default anonymous login is not worth saving, so the question comes up only when the user
    // name or the password differs from it.
    if (m_csUser.CompareNoCase("anonymous") != 0 || m_csPassword.CompareNoCase(anonymous) != 0) {
        CSiteLogin saved;
        bool bFound = FindSite(m_csAddress, &saved) >= 0;
        if (!bFound || (saved.m_login.GetUser() != m_csUser && saved.m_login.GetPassword() != m_csPassword)) {
            if (DontShowAgainMessageBox("Do you want to save the login information", MB_YESNO | MB_ICONQUESTION) ==
                IDYES)
                AddSite(CSiteLogin(TRUE, GetUrlServer(m_csAddress), m_csUser, m_csPassword));
        }
    }

    CString address = m_csAddress;
    EBrowserAddressKind kind = NormalizeBrowserAddress(address);
    if (address != m_csAddress)
        SetDlgItemText(IDC_FTPB_ADDRESS, address);
    m_csAddress = address;
    IBrowserFolder* pRoot = nullptr;
    if (kind == BrowserAddressFTP) {
        CFTPFolderNode* pNode = new CFTPFolderNode(m_hWnd, &m_logSink);
        // The login is given to the node before its URL is set and before the node is posted, so
        // it is in place when the node is first used.
        pNode->SetLogin(m_csUser, m_csPassword);
        pRoot = pNode;
    } else if (kind == BrowserAddressLocal) {
        pRoot = new CLocalFolderNode(m_hWnd);
    } else {
        AfxMessageBox("Unsupported URL format", MB_OK | MB_ICONEXCLAMATION);
        return;
    }

    // The order matters: running listings are cancelled while their nodes are still held, then the
    // list, the current folder and the tree give up their references. Only then is the new root
    // posted, so it arrives in an empty tree.
    OnStop();
    ClearList();
    if (m_pCurrent) {
        m_pCurrent->Release();
        m_pCurrent = nullptr;
    }
    ClearTree();

    pRoot->SetURL(kind == BrowserAddressLocal ? BrowserAddressToPath(address) : address);
    // The reference made with the node travels with the message and is kept by the tree item. If
    // posting fails no one takes it over, so it is released here.
    if (!PostMessage(MsgNewFolderNode, reinterpret_cast<WPARAM>(pRoot), reinterpret_cast<LPARAM>(TVI_ROOT)))
        pRoot->Release();

    // The recent list keeps no password.
    CString stored = StripUrlPassword(address);
    // The combo box gains the text only if the recent list reports that it took it; AddComboText
    // then guards against a second copy in the box.
    if (AddBrowserURL(stored))
        AddComboText(GetDlgItem(IDC_FTPB_ADDRESS), stored);
}

// Fills the login fields from the saved site that matches the address. Without a match and without
// the fallback, whatever the user typed stays.
void CFTPBrowserDlg::LookUpLogin(BOOL bFallBack)
{
    ReadTexts();
    CSiteLogin saved;
    if (FindSite(m_csAddress, &saved) >= 0) {
        SetDlgItemText(IDC_FTPB_USER, saved.m_login.GetUser());
        SetDlgItemText(IDC_FTPB_PASSWORD, saved.m_login.GetPassword());
    } else if (bFallBack) {
        SetDlgItemText(IDC_FTPB_USER, "anonymous");
        SetDlgItemText(IDC_FTPB_PASSWORD, GetBrowserAnonymousPassword());
    }
    // Read again so that the members agree with the fields just filled in.
    ReadTexts();
}

void CFTPBrowserDlg::ApplyFilter()
{
    // Without a current folder there is nothing to show again. The filter text is not lost, since
    // StartBrowsing reads it from its box.
    if (!m_pCurrent)
        return;
    ReadTexts();
    if (AddSurferFilter(m_csFilter))
        AddComboText(GetDlgItem(IDC_FTPB_FILTER), m_csFilter);
    // File listing under the old filter has to end before the new one starts, or files from both
    // could land in the list.
    m_pCurrent->StopFiles();
    IBrowserFolder* pFolder = m_pCurrent;
    // The extra reference keeps the folder alive through the call, whatever ShowFolderFiles does
    // with m_pCurrent.
    pFolder->AddRef();
    ShowFolderFiles(pFolder);
    pFolder->Release();
}

// Gives Enter its meaning by where the focus is: browse from the address and login fields, filter
// from the filter box, download from the list. Elsewhere, as in the tree, it does nothing.
void CFTPBrowserDlg::OnEnter()
{
    HWND hFocus = ::GetFocus();
    HWND hAddress = GetDlgItem(IDC_FTPB_ADDRESS);
    if (hFocus == AddressEdit() || hFocus == hAddress) {
        // With the list open, Enter only accepts the entry: the list closes and the login is
        // looked up. A second Enter then starts browsing.
        if (IsComboDroppedDown(hAddress)) {
            ::SendMessageA(hAddress, CB_SHOWDROPDOWN, FALSE, 0);
            PostMessage(MsgLookUpLogin, 1, 0);
        } else {
            PostMessage(MsgStartBrowsing, 0, 0);
        }
    } else if (hFocus == GetDlgItem(IDC_FTPB_USER) || hFocus == GetDlgItem(IDC_FTPB_PASSWORD)) {
        PostMessage(MsgStartBrowsing, 0, 0);
    } else if (hFocus == FilterEdit() || hFocus == GetDlgItem(IDC_FTPB_FILTER)) {
        PostMessage(MsgApplyFilter, 0, 0);
    } else if (hFocus == m_hList) {
        // PreTranslateMessage sends Enter without checking it, so the availability of Download is
        // checked here.
        CProbeCmdUI state(ID_FTPB_DOWNLOAD);
        OnUpdateCommand(&state);
        if (state.m_bEnabled)
            OnDownload();
    }
}

void CFTPBrowserDlg::OnStop()
{
    // The loop walks the map itself, so no entry may be erased from m_listing before it has
    // finished.
    for (auto& entry : m_listing)
        entry.first->Cancel();
}

void CFTPBrowserDlg::OnGoUp()
{
    HTREEITEM hSelected = m_tree.GetSelectedItem();
    HTREEITEM hParent = hSelected ? m_tree.GetParentItem(hSelected) : nullptr;
    if (!hParent)
        return;
    // Selecting the parent is all that is needed: the tree's selection notification brings
    // OnTreeSelChanged into play, as if the user had clicked it.
    m_tree.SelectItem(hParent);
    m_tree.EnsureVisible(hParent);
}

void CFTPBrowserDlg::OnDownload()
{
    int row = FocusedRow();
    IBrowserNode* pNode = row >= 0 ? RowNode(row) : nullptr;
    // Checked again because a double click gets here without asking OnUpdateCommand.
    if (!pNode || !pNode->Allows(BrowserAllowsDownload))
        return;
    OpenNewDownloadDialog(FALSE, pNode->GetURL(), nullptr);
}

void CFTPBrowserDlg::OnDelete()
{
    CInterfaceArray<IBrowserNode> nodes;
    GetTargets(nodes, TRUE);
    // The filtered array holds plain pointers; the references are in nodes, which must therefore
    // outlive the modal dialog.
    CArray<IBrowserNode*> allowed;
    for (IBrowserNode* pNode : nodes)
        if (pNode->Allows(BrowserAllowsDelete))
            allowed.Add(pNode);
    if (allowed.IsEmpty())
        return;
    CFTPDeleteDlg dlg(allowed, this);
    dlg.DoModal();
}

void CFTPBrowserDlg::OnRename()
{
    CInterfaceArray<IBrowserNode> nodes;
    GetTargets(nodes, FALSE);
    // A single target is asked for, so the array holds one node at most. It keeps that node
    // referenced while the dialog is open.
    if (nodes.IsEmpty() || !nodes[0]->Allows(BrowserAllowsRename))
        return;
    CFTPRenameDlg dlg(nodes[0], this);
    dlg.DoModal();
}

void CFTPBrowserDlg::OnCreateFolder()
{
    IBrowserFolder* pFolder = TreeFolder(m_tree.GetSelectedItem());
    if (!pFolder)
        return;
    CFTPCreateFolderDlg dlg(pFolder, this);
    dlg.DoModal();
}

void CFTPBrowserDlg::OnUpload()
{
    IBrowserFolder* pFolder = TreeFolder(m_tree.GetSelectedItem());
    if (!pFolder)
        return;
    CFTPUploadDlg dlg(pFolder, this);
    dlg.DoModal();
}

void CFTPBrowserDlg::OnProperties()
{
    CArray<IBrowserFile*> files;
    for (int row = ListView_GetNextItem(m_hList, -1, LVNI_SELECTED); row >= 0;
         row = ListView_GetNextItem(m_hList, row, LVNI_SELECTED)) {
        IBrowserNode* pNode = RowNode(row);
        IBrowserFile* pFile = nullptr;
        // Asking for the file interface sorts out folders, so a mixed selection passes on just its
        // files. The array may end up empty.
        if (pNode && SUCCEEDED(pNode->QueryInterface(IID_IBrowserFile, reinterpret_cast<void**>(&pFile)))) {
            files.Add(pFile);
            pFile->Release();   // the row keeps it alive; the window takes its own references
        }
    }
    CFTPPropertiesDlg::Open(files);
}

void CFTPBrowserDlg::OnCopyURL()
{
    CInterfaceArray<IBrowserNode> nodes;
    GetTargets(nodes, FALSE);
    // The password is removed before the URL reaches the clipboard, where other programs can read
    // it. With no target the clipboard keeps its content.
    if (!nodes.IsEmpty())
        CopyTextToClipboard(StripUrlPassword(nodes[0]->GetURL()));
}
