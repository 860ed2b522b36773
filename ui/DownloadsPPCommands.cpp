// The downloads page's commands: the Downloads menu, the page's tool bar with its drop-downs and the
// context menus of the list and the tabs.
#include "ui/DownloadsPP.h"

#include <commctrl.h>
#include <shellapi.h>

#include "classlib/CmdUI.h"
#include "classlib/FileDialog.h"
#include "classlib/MessageBox.h"
#include "classlib/WinApp.h"
#include "core/DriveUtils.h"
#include "core/FileUtils.h"
#include "core/FindInfo.h"
#include "core/FormatUtils.h"
#include "core/IServiceRegistry.h"
#include "core/ServiceIds.h"
#include "core/Settings.h"
#include "core/ShellDialogs.h"
#include "engine/DownloadList.h"
#include "engine/DownloadStatus.h"
#include "resources/resource.h"
#include "scheduler/ISchedulerEngine.h"
#include "scheduler/SchedulerIds.h"
#include "ui/DeleteDownloadsDlg.h"
#include "ui/FindDownloadsDlg.h"
#include "ui/FindDownloadsWalk.h"
#include "ui/ModalUI.h"
#include "ui/OptionsDlg.h"
#include "ui/ShellExplore.h"
#include "ui/ShellOpen.h"
#include "uikit/IHybridItem.h"
#include "uikit/UnknownArray.h"

namespace {

// The download a row item carries as its id (counted), or null.
IDownloadItem* DownloadOfItem(IHybridItem* item)
{
    // The reference that QueryInterface adds goes to the caller, who must release it. A null item,
    // a zero id and an object that does not answer IID_IDownloadItem all come back as null, so
    // callers need one test.
    if (!item)
        return nullptr;
    IUnknown* id = reinterpret_cast<IUnknown*>(static_cast<INT_PTR>(item->GetId()));
    IDownloadItem* download = nullptr;
    if (!id || FAILED(id->QueryInterface(IID_IDownloadItem, reinterpret_cast<void**>(&download))))
        return nullptr;
    return download;   // counted
}

// Looks the scheduler up anew on each call and returns it with a reference the caller releases.
// Null means that the registry, the service or its ISchedulerEngine interface was not to be had,
// and the commands then carry on without it.
ISchedulerEngine* QueryScheduler()
{
    IServiceRegistry* registry = nullptr;
    if (!GetServiceRegistry(&registry) || !registry)
        return nullptr;
    ISchedulerEngine* scheduler = nullptr;
    IEngine* engine = nullptr;
    if (registry->GetService(SID_SchedulerEngine, &engine) && engine) {
        if (FAILED(engine->QueryInterface(IID_ISchedulerEngine, reinterpret_cast<void**>(&scheduler))))
            scheduler = nullptr;
        // The engine face was needed just for the query. The scheduler pointer holds its own
        // reference, so this release leaves it usable.
        engine->Release();
    }
    registry->Release();
    return scheduler;
}

// The folder part of a path ("C:\a\b.zip" -> "C:\a"); the path itself when it has no backslash.
CString FolderOf(const CString& path)
{
    int slash = path.ReverseFind('\\');
    // A backslash at position 0 counts as none: "\b.zip" comes back whole, not as an empty folder.
    return slash > 0 ? path.Left(slash) : path;
}

// bCloseDnlPropInactive is off while a command's dialogs run.
class CKeepPropertiesWindows
{
public:
    // The destructor puts back the saved value, not TRUE, so a user who has the option off keeps
    // it off and nested scopes unwind correctly. A change made to the option while the scope lives
    // is overwritten at its end.
    CKeepPropertiesWindows() : m_bSaved(GetCloseDnlPropInactive()) { SetCloseDnlPropInactive(FALSE); }
    ~CKeepPropertiesWindows() { SetCloseDnlPropInactive(m_bSaved); }

private:
    BOOL m_bSaved;
};

// The modal count is raised while one dialog or message runs.
class CModalScope
{
public:
    // Begin and end are paired through the object's lifetime, so an early return cannot leave the
    // count raised. The scope has to be declared before the dialog runs and should end soon after
    // it.
    CModalScope() { BeginModalUI(); }
    ~CModalScope() { EndModalUI(); }
};

}  // namespace

// ---------------------------------------------------------------------------------------------------------
// The two sets the commands work on

BOOL CDownloadsPP::GetCurrentDownload(IDownloadItem** out)
{
    *out = nullptr;
    IHybridItem* focus = nullptr;
    // TRUE goes with a counted download the caller releases; with FALSE *out is null and there is
    // nothing to release. The focused row is not necessarily a selected one, so this set and
    // GetSelectedDownloads can differ.
    if (!m_rowsCtrl.m_hWnd || !m_rowsCtrl.GetFocusItem(&focus) || !focus)
        return FALSE;
    *out = DownloadOfItem(focus);
    focus->Release();
    return *out != nullptr;
}

void CDownloadsPP::GetSelectedDownloads(std::vector<IDownloadItem*>& out)
{
    // The vector is emptied without releasing what it held, so a vector that is used again must go
    // through ReleaseAll first.
    out.clear();
    if (!m_rowsCtrl.m_hWnd)
        return;
    CUnknownArray items;
    m_rowsCtrl.GetSelectedItems(items);
    for (int i = 0; i < items.GetSize(); ++i)
        if (IDownloadItem* download = DownloadOfItem(items.Get<IHybridItem>(i)))
            out.push_back(download);
}

void CDownloadsPP::ReleaseAll(std::vector<IDownloadItem*>& items)
{
    for (IDownloadItem* item : items)
        item->Release();
    // Emptying the vector makes a second ReleaseAll on it harmless and keeps released pointers
    // from being used again.
    items.clear();
}

// The result of PostCommand is dropped, so the caller does not learn of a failure. A heap object
// that must be freed when posting fails cannot go through here; OnMove posts its request by itself
// for that reason.
void CDownloadsPP::PostDownloaderCommand(int command, void* object, DWORD param)
{
    IEngine* engine = nullptr;
    if (m_pDownloader && SUCCEEDED(m_pDownloader->QueryInterface(IID_IEngine, reinterpret_cast<void**>(&engine))) &&
        engine) {
        engine->PostCommand(command, object, param, FALSE);
        engine->Release();
    }
}

int CDownloadsPP::AskQuestion(UINT nIDText, UINT nType)
{
    CModalScope modal;
    return AfxMessageBox(nIDText, nType);
}

// ---------------------------------------------------------------------------------------------------------
// Routing

BOOL CDownloadsPP::OnCommandId(UINT nID)
{
    // Commands handled here fall out of the switch to the tool bar update, since most of them can
    // change what its buttons allow. Unknown ids go to the base class and return from there,
    // without that update.
    switch (nID) {
    case ID_DL_DELETE: OnDelete(); break;
    case ID_DL_DELETE_FINISHED: OnDeleteFinishedOrFailed(FALSE); break;
    case ID_DL_DELETE_FAILED: OnDeleteFinishedOrFailed(TRUE); break;
    case ID_DL_PAUSE: OnPause(); break;
    case ID_DL_RESUME: OnResume(); break;
    case ID_DL_RETRY: OnRetry(FALSE); break;
    case ID_DL_RESET_FAILED: OnRetry(TRUE); break;
    case ID_DL_RELOAD: OnReload(); break;
    case ID_DL_AUTHORIZE: OnAuthorize(); break;
    case ID_DL_CHANGE_LOCATION: OnChangeLocation(); break;
    case ID_DL_MOVE_UP: OnMove(FALSE); break;
    case ID_DL_MOVE_DOWN: OnMove(TRUE); break;
    case ID_DL_EXPLORE: OnExplore(); break;
    case ID_DL_LAUNCH: OnLaunch(); break;
    case ID_DL_PROPERTIES: OnProperties(); break;
    case ID_DL_SELECT_ALL: OnSelectAll(); break;
    case ID_DL_FIND: OnFindCommand(); break;
    case ID_DL_FIND_NEXT:
        if (m_pFindInfo) {
            // Find deletes the stored options before it takes the new ones. Handing it m_pFindInfo
            // itself would leave it searching with freed memory, so it gets a copy, which it then
            // owns.
            CFindInfo* again = new CFindInfo;
            again->CopyFrom(*m_pFindInfo);
            Find(again, TRUE);
        }
        break;
    case ID_DL_SHOW_URL: OnToggleView(FALSE); break;
    case ID_DL_WRAP_URLS: OnToggleView(TRUE); break;
    case ID_DL_CONFIGURE_TABS: ShowOptionsDialog(5); break;
    default: return CMainPage::OnCommandId(nID);
    }
    UpdateToolBar();
    return TRUE;
}

BOOL CDownloadsPP::OnUpdateCommand(CCmdUI* pCmdUI)
{
    // For this first group having rows is enough, even with nothing selected. The handlers that
    // need a selection test for an empty one themselves.
    const BOOL hasRows = GetRowCount() > 0;
    switch (pCmdUI->m_nID) {
    case ID_DL_DELETE:
    case ID_DL_CHANGE_LOCATION:
    case ID_DL_PROPERTIES:
    case ID_DL_SELECT_ALL:
    case ID_DL_FIND:
        pCmdUI->Enable(hasRows);
        return TRUE;
    case ID_DL_DELETE_FINISHED:
        pCmdUI->Enable(m_pDownloader && m_pDownloader->GetFinishedCount() != 0);
        return TRUE;
    case ID_DL_DELETE_FAILED:
        pCmdUI->Enable(m_pDownloader && m_pDownloader->GetFailedCount() != 0);
        return TRUE;
    case ID_DL_PAUSE:
    case ID_DL_RESUME: {
        std::vector<IDownloadItem*> selected;
        GetSelectedDownloads(selected);
        BOOL enable = FALSE;
        for (IDownloadItem* d : selected) {
            // One suitable download enables the command for the whole selection. With one running
            // and two paused downloads selected, both Pause and Resume can be enabled; the
            // handlers then skip the ones that do not fit.
            if (pCmdUI->m_nID == ID_DL_PAUSE ? (!d->IsPaused() && d->CanPause()) : d->IsPausedWithoutError())
                enable = TRUE;
        }
        ReleaseAll(selected);
        pCmdUI->Enable(enable);
        return TRUE;
    }
    case ID_DL_MOVE_UP:
    case ID_DL_MOVE_DOWN: {
        CUnknownArray items;
        if (m_rowsCtrl.m_hWnd)
            m_rowsCtrl.GetSelectedItems(items);
        pCmdUI->Enable(items.GetSize() > 0);
        return TRUE;
    }
    case ID_DL_AUTHORIZE:
    case ID_DL_EXPLORE:
    case ID_DL_LAUNCH: {
        IDownloadItem* current = nullptr;
        BOOL has = GetCurrentDownload(&current);
        // Explore needs just a focused download. Authorize and Launch narrow this further by the
        // download's state, which is read before the reference is released.
        BOOL enable = has;
        if (has && pCmdUI->m_nID == ID_DL_AUTHORIZE)
            enable = current->GetStatus() == StatusUnauthorized;
        else if (has && pCmdUI->m_nID == ID_DL_LAUNCH)
            enable = current->IsFinished();
        if (current)
            current->Release();
        pCmdUI->Enable(enable);
        return TRUE;
    }
    case ID_DL_SHOW_URL:
        pCmdUI->Enable(TRUE);
        pCmdUI->SetCheck(GetShowDownloadFullPath() ? 1 : 0);
        return TRUE;
    case ID_DL_WRAP_URLS:
        pCmdUI->Enable(TRUE);
        pCmdUI->SetCheck(GetWrapURLs() ? 1 : 0);
        return TRUE;
    case ID_DL_RETRY:
    case ID_DL_RESET_FAILED:
    case ID_DL_RELOAD:
    case ID_DL_FIND_NEXT:
    case ID_DL_CONFIGURE_TABS:
        pCmdUI->Enable(TRUE);
        return TRUE;
    default:
        return CMainPage::OnUpdateCommand(pCmdUI);
    }
}

void CDownloadsPP::OnToolBarDropDown(const NMTOOLBARA* pInfo)
{
    // Maps the button to a submenu position in the context menu resource, so reordering the
    // submenus there means changing these numbers too. Other buttons give -1 and open nothing.
    int popup = pInfo->iItem == ID_DL_DELETE ? 10 : pInfo->iItem == ID_DL_RETRY ? 12 : -1;
    if (popup < 0)
        return;
    RECT rc = {};
    // The button's rectangle arrives in tool bar coordinates and is mapped to the screen, which is
    // what TrackPopupMenuEx expects. It serves twice: its lower left corner places the menu, and
    // as the excluded area in TPMPARAMS it keeps the menu from covering the button.
    m_toolBar.SendMessage(TB_GETRECT, pInfo->iItem, reinterpret_cast<LPARAM>(&rc));
    ::MapWindowPoints(m_toolBar.m_hWnd, nullptr, reinterpret_cast<POINT*>(&rc), 2);
    HMENU hMenu = ::LoadMenuA(AfxGetInstanceHandle(), MAKEINTRESOURCEA(IDM_CONTEXT_MENUS));
    if (!hMenu)
        return;
    CWnd* pMain = AfxGetMainWnd();
    // The menu's owner receives the chosen command. The main window is preferred, and the page
    // stands in when there is none.
    HWND hOwner = pMain && pMain->m_hWnd ? pMain->m_hWnd : m_hWnd;
    TPMPARAMS params = {sizeof(TPMPARAMS), rc};
    if (HMENU hSub = ::GetSubMenu(hMenu, popup))
        ::TrackPopupMenuEx(hSub, TPM_LEFTALIGN | TPM_LEFTBUTTON | TPM_VERTICAL, rc.left, rc.bottom, hOwner, &params);
    ::DestroyMenu(hMenu);
}

// ---------------------------------------------------------------------------------------------------------
// The commands

void CDownloadsPP::OnDelete()
{
    std::vector<IDownloadItem*> selected;
    GetSelectedDownloads(selected);
    if (selected.empty())
        return;
    int failed = 0, finished = 0, scheduled = 0;
    for (IDownloadItem* d : selected) {
        // The tests run in order and each download is counted once at most: one with an error that
        // is also scheduled adds to failed alone. Downloads matching none are in the total only,
        // so 5 selected with 1 failed and 2 finished gives (5, 1, 2, 0).
        if (d->HasError())
            ++failed;
        else if (d->IsFinished())
            ++finished;
        else if (d->GetSuperStatus() == StatusScheduled)
            ++scheduled;
    }
    CDeleteDownloadsDlg dlg(static_cast<int>(selected.size()), failed, finished, scheduled);
    if (dlg.DoModal() == IDOK) {
        CDWordArray* ids = new CDWordArray;
        // Borrows the pointers of the selected set without adding references, so it may be used
        // only until ReleaseAll below.
        std::vector<IDownloadItem*> accepted;
        for (IDownloadItem* d : selected) {
            if (dlg.Accepts(d)) {
                ids->Add(static_cast<DWORD>(d->GetID()));
                accepted.push_back(d);
            }
        }
        // The accepted downloads are taken out of the scheduler before their delete requests are
        // posted. RemoveDownloads takes over the id array; without a scheduler nobody does, and it
        // is freed here.
        if (ISchedulerEngine* scheduler = QueryScheduler()) {
            scheduler->RemoveDownloads(ids);
            scheduler->Release();
        } else {
            delete ids;
        }
        for (IDownloadItem* d : accepted)
            d->PostRequest(new CDownloadRequest(d, RequestDelete, 0), FALSE);
    }
    ReleaseAll(selected);
}

void CDownloadsPP::OnDeleteFinishedOrFailed(BOOL failed)
{
    if (AskQuestion(failed ? IDS_DL_DELETE_FAILED_QUESTION : IDS_DL_DELETE_FINISHED_QUESTION,
                    MB_YESNO | MB_ICONQUESTION) == IDYES)
        PostDownloaderCommand(CmdDeleteFinishedOrFailed, reinterpret_cast<void*>(static_cast<INT_PTR>(failed ? 1 : 0)),
                              0);
}

void CDownloadsPP::OnPause()
{
    std::vector<IDownloadItem*> selected;
    GetSelectedDownloads(selected);
    {
        // The row-event lock is held over the whole walk, so events from other threads wait until
        // every download has been handled. The inner block frees it before the references are
        // released.
        CSingleLock lock(&m_events.GetLock(), TRUE);
        for (IDownloadItem* d : selected)
            if (!d->IsPaused())
                d->Pause();
    }
    ReleaseAll(selected);
}

void CDownloadsPP::OnResume()
{
    std::vector<IDownloadItem*> selected;
    GetSelectedDownloads(selected);
    // The user's question comes first and the lock later, so the row-event lock is not held while
    // a message box waits. The scheduler may be null here; the downloads are resumed all the same.
    ISchedulerEngine* scheduler = QueryScheduler();
    CDWordArray* ids = nullptr;
    BOOL go = TRUE;
    for (IDownloadItem* d : selected) {
        if (d->GetSuperStatus() != StatusScheduled)
            continue;
        // The missing array doubles as the "not asked yet" mark: the question appears at the first
        // scheduled download and not again. With three selected and the last two scheduled, it is
        // asked at the second and a Yes covers the third. A No cancels the whole command, for the
        // unscheduled ones too.
        if (!ids) {
            if (AskQuestion(IDS_DL_SCHEDULED_QUESTION, MB_YESNO | MB_ICONQUESTION) != IDYES) {
                go = FALSE;
                break;
            }
            ids = new CDWordArray;
        }
        ids->Add(static_cast<DWORD>(d->GetID()));
    }
    if (go) {
        if (ids && scheduler) {
            scheduler->RemoveDownloads(ids);
            // The scheduler owns the array now. Clearing the pointer keeps the delete below from
            // freeing it again; that delete does its work when there was no scheduler to take the
            // ids.
            ids = nullptr;
        }
        CSingleLock lock(&m_events.GetLock(), TRUE);
        for (IDownloadItem* d : selected)
            if (d->IsPaused())
                d->Resume();
    }
    delete ids;
    if (scheduler)
        scheduler->Release();
    ReleaseAll(selected);
}

void CDownloadsPP::OnRetry(BOOL allFailed)
{
    std::vector<IDownloadItem*> targets;
    if (allFailed) {
        // Reset Failed Downloads: every failed download of the list starts again, whatever is selected.
        for (int i = 0; i < GetRowCount(); ++i)
            if (IDownloadItem* d = GetRowDownload(i)) {
                // GetRowDownload adds no reference, while ReleaseAll gives one back for each
                // entry. This AddRef makes both sources of targets equal. Rows whose removal is
                // pending come back as null and are skipped.
                d->AddRef();
                targets.push_back(d);
            }
    } else {
        GetSelectedDownloads(targets);
    }
    for (IDownloadItem* d : targets)
        if (d->HasError())
            d->Start(FALSE);
    ReleaseAll(targets);
}

void CDownloadsPP::OnReload()
{
    std::vector<IDownloadItem*> selected;
    GetSelectedDownloads(selected);
    // The empty test comes first so that no question is asked about nothing.
    if (!selected.empty() && AskQuestion(IDS_DL_RELOAD_QUESTION, MB_YESNO | MB_ICONQUESTION) == IDYES)
        for (IDownloadItem* d : selected)
            d->Restart();
    ReleaseAll(selected);
}

void CDownloadsPP::OnAuthorize()
{
    IDownloadItem* current = nullptr;
    if (!GetCurrentDownload(&current))
        return;
    CPromptRequest* request = new CPromptRequest(PromptAuthorize, current, TRUE);
    current->Release();
    // Once posted, the request belongs to the message's handler. A failed post means no handler
    // will see it, so it is freed here.
    if (!PostMessage(MsgShowNextPrompt, reinterpret_cast<WPARAM>(request)))
        delete request;
}

void CDownloadsPP::OnChangeLocation()
{
    std::vector<IDownloadItem*> selected;
    GetSelectedDownloads(selected);
    if (selected.empty())
        return;
    // Without this, a properties window could close itself on losing activation to the dialogs
    // below. It covers the whole command, messages included.
    CKeepPropertiesWindows keep;
    CString target;
    // The two branches leave different things in target: a full file path for one download, a
    // folder for several. Later steps tell them apart by the size of the selection. An empty
    // target means cancelled.
    if (selected.size() == 1) {
        IDownloadItem* d = selected[0];
        CString name = d->GetFileName();
        CString extension;
        // Splits at the last dot and keeps the dot with the extension: "a.tar.gz" gives "a.tar"
        // and ".gz". A name without a dot leaves the extension empty.
        int dot = name.ReverseFind('.');
        if (dot >= 0) {
            extension = name.Mid(dot);
            name = name.Left(dot);
        }
        // SHGFI_USEFILEATTRIBUTES makes the shell derive the type name from the path's extension
        // alone, so the file need not exist yet.
        SHFILEINFOA info = {};
        ::SHGetFileInfoA(d->GetLocalPath(), FILE_ATTRIBUTE_NORMAL, &info, sizeof(info),
                         SHGFI_TYPENAME | SHGFI_USEFILEATTRIBUTES);
        CString format, filter;
        format.LoadString(IDS_DL_SAVE_FILTER);
        filter.Format(format, info.szTypeName, extension.GetString(), extension.GetString());
        // The default extension is passed without its dot, and as null when there is none.
        // OFN_OVERWRITEPROMPT lets the dialog itself ask about an existing file; the folder branch
        // has no such help and asks on its own.
        CFileDialog dlg(FALSE, extension.IsEmpty() ? nullptr : extension.Mid(1).GetString(), name,
                        OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT, filter, m_hWnd);
        CModalScope modal;
        if (dlg.DoModal() == IDOK)
            target = dlg.GetPathName();
    } else {
        {
            CModalScope modal;
            target = BrowseForFolder(m_hWnd);
        }
        if (!target.IsEmpty()) {
            // All names are checked before asking, so there is a single question however many
            // files exist already. A No empties target, which drops the move for the whole
            // selection.
            BOOL exists = FALSE;
            for (IDownloadItem* d : selected) {
                CString path;
                path.Format("%s\\%s", target.GetString(), d->GetFileName().GetString());
                if (FileExists(path))
                    exists = TRUE;
            }
            if (exists && AskQuestion(IDS_DL_OVERWRITE_QUESTION, MB_YESNO | MB_ICONQUESTION) != IDYES)
                target.Empty();
        }
    }
    if (!target.IsEmpty()) {
        ULONGLONG needed = 0;
        for (IDownloadItem* d : selected)
            needed += d->GetSize();
        // The space of the target's own folder: a UNC path has no drive letter to ask, and a volume mounted
        // in a folder has a space of its own. When it cannot be read the move goes ahead.
        const CString folder = selected.size() > 1 ? target : FolderOf(target);
        ULONGLONG freeBytes = 0;
        // The space must exceed the need: with 700 bytes needed and 700 free the move is refused.
        // The sum covers the whole selection, so either all downloads are told to move or none is.
        if (!GetFolderFreeSpace(folder, freeBytes) || needed < freeBytes) {
            // The second argument tells Move which kind of target it gets: TRUE for a folder,
            // FALSE for a full file path.
            for (IDownloadItem* d : selected)
                d->Move(target, selected.size() > 1);
        } else {
            CString format, text;
            // A target such as "D:\x" has a drive letter for the message to name. Others, such as
            // "\\server\share", get the text that takes the two sizes alone, so the two format
            // strings need different arguments.
            if (target.GetLength() >= 2 && target[1] == ':') {
                format.LoadString(IDS_DL_NO_SPACE);
                text.Format(format, target[0], FormatFileSize(static_cast<LONGLONG>(freeBytes), 0).GetString(),
                            FormatFileSize(static_cast<LONGLONG>(needed), 0).GetString());
            } else {
                format.LoadString(IDS_DL_NO_SPACE_FOLDER);
                text.Format(format, FormatFileSize(static_cast<LONGLONG>(freeBytes), 0).GetString(),
                            FormatFileSize(static_cast<LONGLONG>(needed), 0).GetString());
            }
            CModalScope modal;
            AfxMessageBox(text, MB_OK | MB_ICONEXCLAMATION);
        }
    }
    ReleaseAll(selected);
}

void CDownloadsPP::OnMove(BOOL down)
{
    // Builds one reorder request from the visible rows and leaves the reordering to the
    // downloader. The lock is held from the walk to the post, so the pending-removal marks cannot
    // change in between.
    CSingleLock lock(&m_events.GetLock(), TRUE);
    CReorderRequest* request = new CReorderRequest;
    const int count = GetRowCount();
    // Holds the list index of the last unselected row passed, or -1 before there is one. A
    // selected block already at the edge it moves towards meets no such row and is left where it
    // is.
    int target = -1;
    for (int k = 0; k < count; ++k) {
        // Move Up walks from the top, Move Down from the bottom, so the row to be passed is met
        // before the selected ones. With 4 rows, down visits 3, 2, 1, 0.
        int i = down ? count - 1 - k : k;
        IDownloadItem* d = m_rows[i].pDownload;
        if (m_events.IsRemovalPending(m_rows[i].pIdentity))
            continue;
        // List indexes are used, not row numbers, because filtered-out downloads have no row. If
        // the rows have list indexes 0, 3 and 7 and the last is selected, Move Up asks for 7 to go
        // to 3, past the hidden ones. Neighbouring selected rows share one target: with indexes 0
        // to 3 and the last two selected, both get target 1.
        if (!m_rows[i].pItem->IsSelected())
            target = d->GetListIndex();
        else if (target >= 0)
            request->Add(d, target, down ? 1 : 0);
    }
    if (request->m_items.GetSize() == 0) {
        delete request;
        return;
    }
    IEngine* engine = nullptr;
    if (!m_pDownloader || FAILED(m_pDownloader->QueryInterface(IID_IEngine, reinterpret_cast<void**>(&engine))) ||
        !engine) {
        delete request;
        return;
    }
    // An accepted request belongs to the downloader; a refused one is still ours to free.
    if (!engine->PostCommand(CmdReorderDownloads, request, 0, FALSE))
        delete request;
    engine->Release();
}

void CDownloadsPP::OnExplore()
{
    IDownloadItem* current = nullptr;
    if (!GetCurrentDownload(&current))
        return;
    ShellExploreFolder(m_hWnd, current->GetLocalFolder());
    current->Release();
}

void CDownloadsPP::OnLaunch()
{
    IDownloadItem* current = nullptr;
    if (!GetCurrentDownload(&current))
        return;
    // An unfinished download is passed over without a word; the message is for a finished one
    // whose file would not open.
    if (current->IsFinished() && !ShellOpenFile(m_hWnd, current->GetLocalPath(), SW_SHOWNORMAL)) {
        CModalScope modal;
        AfxMessageBox(IDS_DL_CANNOT_OPEN, MB_OK | MB_ICONEXCLAMATION);
    }
    current->Release();
}

void CDownloadsPP::OnProperties()
{
    std::vector<IDownloadItem*> selected;
    GetSelectedDownloads(selected);
    if (!selected.empty())
        OpenPropertiesWindow(selected, FALSE);
    ReleaseAll(selected);
}

void CDownloadsPP::OnSelectAll()
{
    // Selects through the items directly, rows with a pending removal included, and repaints once
    // at the end.
    for (CRow& row : m_rows)
        row.pItem->SetSelected(true);
    m_rowsCtrl.InvalidateAll(FALSE);
}

void CDownloadsPP::OnFindCommand()
{
    if (GetRowCount() == 0)
        return;
    CFindDownloadsDlg dlg;
    if (dlg.DoModal() == IDOK)
        if (CFindInfo* options = dlg.TakeFindInfo())
            Find(options, FALSE);
}

// The page's rows as the search walks them.
struct CDownloadsPP::CFindRows : public IFindRows
{
    explicit CFindRows(CDownloadsPP* page) : m_pPage(page) {}
    int GetRowCount() override { return m_pPage->GetRowCount(); }
    IDownloadItem* GetRowDownload(int nRow) override { return m_pPage->GetRowDownload(nRow); }
    int GetCurrentRow() override
    {
        IDownloadItem* current = nullptr;
        if (!m_pPage->GetCurrentDownload(&current))
            return -1;
        int row = m_pPage->FindRow(current);
        current->Release();
        return row;
    }
    void ClearSelection() override { m_pPage->m_rowsCtrl.ClearSelection(); }
    // This and the two methods below index m_rows unchecked, so the search must pass rows from 0
    // to GetRowCount() - 1.
    void SelectRow(int nRow, BOOL bSelect) override { m_pPage->m_rows[nRow].pItem->SetSelected(bSelect != FALSE); }
    void SetCurrentRow(int nRow) override { m_pPage->m_rowsCtrl.SetCurrentItem(m_pPage->m_rows[nRow].pItem, true); }
    void EnsureRowVisible(int nRow) override { m_pPage->m_rowsCtrl.EnsureVisible(m_pPage->m_rows[nRow].pItem); }

    CDownloadsPP* m_pPage;
};

void CDownloadsPP::Find(CFindInfo* options, BOOL next)
{
    // Takes ownership of options and keeps them for the next Find Next. The argument must not be
    // m_pFindInfo, which is deleted first.
    delete m_pFindInfo;
    m_pFindInfo = options;
    SetFindInfo(options);
    CFindRows rows(this);
    BOOL found = FindDownloadsInRows(rows, *options, next);
    m_rowsCtrl.InvalidateAll(FALSE);
    if (!found) {
        CModalScope modal;
        AfxMessageBox(IDS_FIND_NO_MATCH, MB_OK | MB_ICONINFORMATION);
    }
}

void CDownloadsPP::OnToggleView(BOOL wrap)
{
    if (wrap)
        SetWrapURLs(!GetWrapURLs());
    else
        SetShowDownloadFullPath(!GetShowDownloadFullPath());
    // The header words and the first text column depend on these two settings, so those are
    // refreshed and the other columns are left alone.
    UpdateHeaderWords();
    RefreshColumn(1);
}

// ---------------------------------------------------------------------------------------------------------
// Properties windows

void CDownloadsPP::OpenPropertiesWindow(const std::vector<IDownloadItem*>& downloads, BOOL automatic)
{
    // Converts the pointers to IUnknown, the form the windows compare and take. No references are
    // added, so the caller's set must stay alive during the call.
    std::vector<IUnknown*> set(downloads.begin(), downloads.end());
    const int count = static_cast<int>(set.size());
    for (CDownPropDlg* pOpen : m_propertiesWindows) {
        if (pOpen->m_hWnd && pOpen->ShowsSameDownloads(set.data(), count)) {
            // A window opened by the page itself does not restore a minimized one; a user's
            // command does. In both cases the existing window is reused and no second one is made
            // for the same set.
            if (::IsIconic(pOpen->m_hWnd) && !automatic)
                ::ShowWindow(pOpen->m_hWnd, SW_RESTORE);
            ::SetActiveWindow(pOpen->m_hWnd);
            return;
        }
    }
    CDownPropDlg* pDlg = new CDownPropDlg(this, set.data(), count);
    if (!pDlg->Create()) {
        delete pDlg;
        return;
    }
    // The minimize command is posted, not sent, so the window still has its normal rectangle when
    // it is read just below for the placement.
    if (automatic && GetDnlPropDisplayMin())
        ::PostMessageA(pDlg->m_hWnd, WM_SYSCOMMAND, SC_MINIMIZE, 0);
    RECT rcNew;
    ::GetWindowRect(pDlg->m_hWnd, &rcNew);
    for (CDownPropDlg* pOpen : m_propertiesWindows) {
        RECT rc;
        // A window exactly on top of another is shifted by 15 pixels each way: at (100, 80) it
        // goes to (115, 95). The loop stops at the first match, so there is one shift at most.
        if (pOpen->m_hWnd && ::GetWindowRect(pOpen->m_hWnd, &rc) && rc.left == rcNew.left && rc.top == rcNew.top) {
            ::SetWindowPos(pDlg->m_hWnd, nullptr, rcNew.left + 15, rcNew.top + 15, 0, 0,
                           SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
            break;
        }
    }
    // Added last, so the loop above does not compare the new window with itself.
    m_propertiesWindows.push_back(pDlg);
}

void CDownloadsPP::ClosePropertiesWindowOf(IDownloadItem* download)
{
    IUnknown* one = download;
    for (CDownPropDlg* pOpen : m_propertiesWindows) {
        // Matches a window that shows this one download alone; a window for several that include
        // it stays open. The close is posted, so the list does not change under this loop.
        if (pOpen->m_hWnd && pOpen->ShowsSameDownloads(&one, 1)) {
            ::PostMessageA(pOpen->m_hWnd, MsgDownPropClose, 0, 0);
            return;
        }
    }
}

void CDownloadsPP::RemovePropertiesWindow(CDownPropDlg* pDlg)
{
    for (size_t i = 0; i < m_propertiesWindows.size(); ++i) {
        if (m_propertiesWindows[i] == pDlg) {
            // Just the pointer leaves the list; the window is not deleted here. The erase shifts
            // the later entries, and returning at once avoids going on with a stale index.
            m_propertiesWindows.erase(m_propertiesWindows.begin() + i);
            return;
        }
    }
}
