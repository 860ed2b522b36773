/*
 * Works through waiting download questions one at a time. Step appends a request and looks only at
 * the front one; Answer decides whether a prompt is needed and records the request in m_pOpen
 * while it is showing. A modal prompt dispatches messages, so the other methods can run in the
 * middle of Step. They may take the open request out of the list but leave its deletion to the
 * Step that is showing it.
 */
#include "ui/PromptQueue.h"

#include "classlib/ComIdentity.h"
#include "classlib/WinApp.h"
#include "core/IServiceRegistry.h"
#include "core/ServiceIds.h"
#include "core/Settings.h"
#include "engine/IDownloader.h"
#include "ui/AuthorizeDlg.h"
#include "ui/CannotCreateFileDlg.h"
#include "ui/TargetExistsDlg.h"
#include "ui/ModalUI.h"

namespace {

class CDialogPresenter : public IPromptPresenter
{
public:
    void ShowPrompt(CPromptQueue* queue, CPromptRequest* request) override
    {
        switch (request->m_iKind) {
        case PromptAuthorize: {
            CAuthorizeDlg dlg(queue, request);
            // A prompt the user asked for must not time out, so the countdown is stopped before
            // DoModal starts the dialog.
            if (request->m_bUser)
                dlg.StopCountdown();
            dlg.DoModal();
            break;
        }
        case PromptTargetExists: {
            CTargetExistsDlg dlg(queue, request);
            dlg.DoModal();
            break;
        }
        case PromptCannotCreate: {
            CCannotCreateFileDlg dlg(queue, request);
            dlg.DoModal();
            break;
        }
        default:
            break;
        }
    }
};

CDialogPresenter g_dialogPresenter;

void PostToDownloader(int command)
{
    IServiceRegistry* registry = nullptr;
    if (!GetServiceRegistry(&registry) || !registry)
        return;
    IEngine* engine = nullptr;
    if (registry->GetService(SID_Downloader, &engine) && engine) {
        engine->PostCommand(command, nullptr, 0, FALSE);
        engine->Release();
    }
    registry->Release();
}

}  // namespace

CPromptQueue::CPromptQueue(IPromptPresenter* presenter)
    : m_pPresenter(presenter ? presenter : &g_dialogPresenter)
{
}

CPromptQueue::~CPromptQueue()
{
    for (CPromptRequest* request : m_requests)
        if (request != m_pOpen)
            delete request;
}

void CPromptQueue::Step(CPromptRequest* incoming)
{
    // Appended before any test, so a request that arrives while another window is modal is kept
    // for a later step.
    if (incoming)
        m_requests.push_back(incoming);
    if (m_requests.empty())
        return;
    CPromptRequest* request = m_requests.front();
    if (request == m_pOpen)
        return;   // a step posted while its prompt is open: it is still being answered
    IDownloadItem* download = request->m_pDownload;
    // Tested before the modal check, so a cancelled download's request leaves even while a modal
    // window is open.
    if (download && download->IsPromptCancelled()) {
        request->RunDefaultAction();
        Discard(0);
        return;
    }
    if (IsModalUIOpen())
        return;
    BeginModalUI();
    Answer(request);
    // Searched by pointer, because the answer may have shifted the list or already removed this
    // request, as ApplyLogin and CancelAll do. The delete below runs in either case, so the
    // request is freed exactly once.
    for (size_t i = 0; i < m_requests.size(); ++i)
        if (m_requests[i] == request) {
            m_requests.erase(m_requests.begin() + i);
            break;
        }
    delete request;
    EndModalUI();
}

void CPromptQueue::Answer(CPromptRequest* request)
{
    IDownloadItem* download = request->m_pDownload;
    bool show = false;
    switch (request->m_iKind) {
    case PromptAuthorize:
        // Cancelled authorization suppresses only prompts the program raised itself; one the user
        // asked for is still shown.
        show = request->m_bUser || !download || !download->IsAuthorizationCancelled();
        break;
    case PromptTargetExists:
        if (download && GetOverwriteAlways())
            download->Overwrite();
        else
            show = true;
        break;
    case PromptCannotCreate:
        show = true;
        break;
    default:
        break;
    }
    if (!show)
        return;
    CWnd* main = AfxGetMainWnd();
    if (main && main->IsWindow()) {
        // SetForegroundWindow does not restore a minimised window, so that is done first.
        if (main->IsIconic())
            main->SendMessage(WM_SYSCOMMAND, SC_RESTORE, 0);
        main->SetForegroundWindow();
    }
    m_pOpen = request;
    m_pPresenter->ShowPrompt(this, request);
    m_pOpen = nullptr;
}

void CPromptQueue::Discard(size_t index)
{
    CPromptRequest* request = m_requests[index];
    m_requests.erase(m_requests.begin() + index);
    if (request != m_pOpen)
        delete request;
}

void CPromptQueue::CancelAll()
{
    PostToDownloader(CmdCancelPrompts);
    std::vector<CPromptRequest*> requests;
    // The queue is emptied before the default actions run. An open request gets its action too,
    // but Step still holds the pointer and deletes it.
    requests.swap(m_requests);
    for (CPromptRequest* request : requests) {
        request->RunDefaultAction();
        if (request != m_pOpen)
            delete request;
    }
}

void CPromptQueue::ApplyLogin(IDownloadItem* download, const char* user, const char* password)
{
    if (!download || !user || !password)
        return;
    // A copy, because Discard can drop a reference on this download while the loop still needs the
    // name.
    CString server = download->GetServer();
    // The index advances only past requests that stay. With servers x, x, y and a login for x,
    // index 0 is discarded twice, then y is at 0 and the loop ends at 1.
    for (size_t i = 0; i < m_requests.size();) {
        IDownloadItem* queued = m_requests[i]->m_pDownload;
        if (!queued || queued->GetServer().CompareNoCase(server) != 0) {
            ++i;
            continue;
        }
        // The download the login was given for has it already (the Authorize prompt waits for it).
        if (queued != download) {
            CDownloadRequest* login = new CDownloadRequest(queued, RequestSetLogin);
            login->m_csUserName = user;
            login->m_csPassword = password;
            queued->PostRequest(login, FALSE);
        }
        Discard(i);
    }
}

void CPromptQueue::RemoveDownload(IUnknown* download)
{
    for (size_t i = 0; i < m_requests.size();) {
        // Compares object identity, since two interface pointers to one COM object may differ in
        // value.
        if (m_requests[i] != m_pOpen && IsSameObject(m_requests[i]->m_pDownload, download))
            Discard(i);
        else
            ++i;
    }
}
