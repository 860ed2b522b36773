// CPromptQueue: the download prompts waiting for the user, shown one at a time and only while no other modal
// window of the program is open (ui/ModalUI.h). The downloads page owns the queue and drives it: every
// MsgShowNextPrompt it receives goes to Step. User-interface thread only.
//
// Requests leave the queue when answered: shown and closed, skipped (the download's prompts or its
// authorization were cancelled, or existing files are always overwritten), answered by Cancel All, answered
// by a login given for the same server, or dropped because the download was removed. The request whose
// prompt is open stays valid until the prompt has closed, whatever its answer did to the queue.
#pragma once

#include <windows.h>

#include <vector>

#include "ui/PromptRequest.h"

class CPromptQueue;

// Shows the prompt of one request modally and returns when it has closed. The program's presenter opens
// the dialogs of ui/DownloadPrompts.h; tests may put a recording one in its place.
struct IPromptPresenter
{
    virtual void ShowPrompt(CPromptQueue* queue, CPromptRequest* request) = 0;

protected:
    ~IPromptPresenter() {}
};

class CPromptQueue
{
public:
    // Without a presenter the program's dialogs are shown. Not owned.
    explicit CPromptQueue(IPromptPresenter* presenter = nullptr);
    ~CPromptQueue();
    CPromptQueue(const CPromptQueue&) = delete;
    CPromptQueue& operator=(const CPromptQueue&) = delete;

    // One step of the queue: appends the request (taken over; null allowed), then looks at the first one:
    // skipped with its default action when its download's prompts were cancelled; left waiting while a
    // modal window is open; else answered (a prompt shown, or no prompt when none is needed; before a prompt
    // the application's main window is restored when minimised and brought forward). At most one
    // request leaves per step; the end of the prompt's modal run posts the next step.
    void Step(CPromptRequest* incoming);

    // Cancel All: the downloader marks every download that needs the network prompt-cancelled (posted, not
    // waited for); every queued request gets its default action and the queue empties.
    void CancelAll();

    // A login given for the download's server answers every queued request for that server (by name, case
    // ignored), whatever its kind: each download gets the login (posted) and its request leaves the queue.
    // Nothing when any of the three is missing.
    void ApplyLogin(IDownloadItem* download, const char* user, const char* password);

    // Drops the requests of a download that has been removed, except the one whose prompt is open.
    void RemoveDownload(IUnknown* download);

    int GetCount() const { return static_cast<int>(m_requests.size()); }
    CPromptRequest* GetAt(int i) const { return m_requests[i]; }
    // The request whose prompt is open, or null.
    CPromptRequest* GetOpenRequest() const { return m_pOpen; }

private:
    void Answer(CPromptRequest* request);
    // Takes the request out of the queue and deletes it, unless its prompt is open (Step deletes that one).
    void Discard(size_t index);

    IPromptPresenter* m_pPresenter;
    std::vector<CPromptRequest*> m_requests;
    CPromptRequest* m_pOpen = nullptr;
};
