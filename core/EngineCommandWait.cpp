/*
 * Runs a waiting PostCommand on a helper thread while the caller sleeps on that thread's handle
 * and wakes to serve sent messages. Request and result share one CPostedCommand on the caller's
 * stack.
 */
#include <winsock2.h>
#include <windows.h>

#include "core/EngineCommandWait.h"

namespace {

struct CPostedCommand
{
    IEngine* pEngine;
    int nType;
    void* pObject;
    DWORD dwParam;
    BOOL bPosted;
};

DWORD WINAPI PostAndWait(LPVOID pParam)
{
    CPostedCommand* p = static_cast<CPostedCommand*>(pParam);
    p->bPosted = p->pEngine->PostCommand(p->nType, p->pObject, p->dwParam, TRUE);
    return 0;
}

}  // namespace

BOOL PostCommandServingSentMessages(IEngine* pEngine, int nType, void* pObject, DWORD dwParam)
{
    if (!pEngine)
        return FALSE;
    CPostedCommand command = {pEngine, nType, pObject, dwParam, FALSE};
    HANDLE hThread = ::CreateThread(nullptr, 0, &PostAndWait, &command, 0, nullptr);
    if (!hThread)
        return pEngine->PostCommand(nType, pObject, dwParam, TRUE);
    for (;;) {
        DWORD r = ::MsgWaitForMultipleObjects(1, &hThread, FALSE, INFINITE, QS_SENDMESSAGE);
        // A failed wait also leaves the loop; the plain wait below still keeps command alive until
        // the helper is done with it.
        if (r == WAIT_OBJECT_0 || r == WAIT_FAILED)
            break;
        // The peek itself delivers the pending sent messages; posted ones stay in the queue.
        MSG msg;
        ::PeekMessageA(&msg, nullptr, 0, 0, PM_NOREMOVE | PM_QS_SENDMESSAGE);
    }
    ::WaitForSingleObject(hThread, INFINITE);
    ::CloseHandle(hThread);
    return command.bPosted;
}
