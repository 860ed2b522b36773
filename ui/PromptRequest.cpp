/*
 * Holds a reference on the download while its question waits, and turns a missing answer into the
 * matching call on it; without a download or with an unknown kind nothing happens.
 */
#include "ui/PromptRequest.h"

CPromptRequest::CPromptRequest(int kind, IDownloadItem* download, BOOL byUser)
    : m_iKind(kind), m_pDownload(download), m_bUser(byUser)
{
    if (m_pDownload)
        m_pDownload->AddRef();
}

CPromptRequest::~CPromptRequest()
{
    if (m_pDownload)
        m_pDownload->Release();
}

void CPromptRequest::RunDefaultAction()
{
    if (!m_pDownload)
        return;
    switch (m_iKind) {
    case PromptAuthorize:
        m_pDownload->CancelAuthorization();
        break;
    case PromptTargetExists:
    case PromptCannotCreate:
        m_pDownload->Pause();
        break;
    default:
        break;
    }
}
