// CPromptRequest: a question for the user about one download, waiting in the prompt queue (ui/PromptQueue.h).
#pragma once

#include "engine/IDownloadItem.h"

enum EPromptKind
{
    PromptAuthorize = 1,
    PromptTargetExists = 2,
    PromptCannotCreate = 3,
};

class CPromptRequest
{
public:
    // Holds a reference on the download (null allowed). byUser: asked for with the Authorize command.
    CPromptRequest(int kind, IDownloadItem* download, BOOL byUser = FALSE);
    ~CPromptRequest();
    CPromptRequest(const CPromptRequest&) = delete;
    CPromptRequest& operator=(const CPromptRequest&) = delete;

    // What happens to the download when its prompt is cancelled, times out or is never shown: the
    // authorization is cancelled (Authorize), the download paused (the file prompts). Only posts.
    void RunDefaultAction();

    int m_iKind;                  // EPromptKind
    IDownloadItem* m_pDownload;   // counted
    BOOL m_bUser;
};
