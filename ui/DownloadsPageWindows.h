// The windows the downloads page opens that are made elsewhere in the program, each behind one call, and
// the shell's "explore" behind a seam: the page's commands use only these.
//
// User-interface thread only.
#pragma once

#include <winsock2.h>
#include <windows.h>

#include <vector>

#include "engine/IDownloadItem.h"

class CFindInfo;
struct IHybridElement;

// What the Delete Downloads question accepted.
struct CDeleteChoice
{
    BOOL bAll = FALSE;
    BOOL bFailed = FALSE;
    BOOL bFinished = FALSE;
    BOOL bScheduled = FALSE;
    // Accepted: all, or a failed one with failed accepted, a finished one with finished, a scheduled one
    // with scheduled. FALSE for null.
    BOOL Accepts(IDownloadItem* download) const;
};

// Asks whether the selected downloads go (total and the counts of the failed, finished and scheduled
// among them); TRUE and the choice on Yes. Holds the download prompts back while it is open.
BOOL AskDeleteDownloads(HWND hOwner, int total, int failed, int finished, int scheduled, CDeleteChoice& choice);

// The options of a search of the list: a new record on OK (the caller owns it), null otherwise. Holds the
// download prompts back while it is open.
CFindInfo* AskFindOptions(HWND hOwner);

// A new modeless properties window for the downloads; null when none can be made.
HWND CreateDownloadPropertiesWindow(const std::vector<IDownloadItem*>& downloads);
// The window shows exactly these downloads (in any order).
BOOL IsPropertiesWindowOf(HWND hWnd, const std::vector<IDownloadItem*>& downloads);
// Closes a properties window as its Cancel does.
void ClosePropertiesWindow(HWND hWnd);

// The element of a row's Graphic column and its refresh with the row's download.
IHybridElement* CreateSectionsBarElement();
void UpdateSectionsBarElement(IHybridElement* pElement, IDownloadItem* download);

// Runs "explore" on a folder; TRUE when the shell (or the handler) accepted it. Tests put a recording
// handler in place; SetShellExploreHandler returns the one it replaces (null: the real call again).
typedef BOOL (*PFN_SHELLEXPLORE)(HWND hOwner, const char* lpszFolder);
PFN_SHELLEXPLORE SetShellExploreHandler(PFN_SHELLEXPLORE pfn);
BOOL ShellExploreFolder(HWND hOwner, const char* lpszFolder);
