// The service face of every engine thread and of the page components that take part in the shutdown.
#pragma once

#include <windows.h>
#include <unknwn.h>

// {8FF725EA-37AA-4FC0-9002-79B218057EC2}
inline const GUID IID_IEngine = { 0x8FF725EA, 0x37AA, 0x4FC0, { 0x90, 0x02, 0x79, 0xB2, 0x18, 0x05, 0x7E, 0xC2 } };

// Command types the engine loop executes itself. Each engine numbers its own from 101 (downloader),
// 201 (socket engine), 301 (relocator), 401 (dial-up), 501 (search), 601 (scheduler), 701 (FTP).
enum EEngineCommand
{
    CmdAddHandle = 1,     // object HANDLE, param cookie
    CmdRemoveHandle = 2,  // object HANDLE
    CmdStartTimer = 3,    // object CEngineTimer*
    CmdStopTimer = 4,     // object CEngineTimer*
    CmdTimerTick = 5,     // object CEngineTimer*
    CmdQuit = 6,
    CmdSocketEvent = 7,   // object CSocketNotification* (owned by the command)
};

// At most this many wait handles per engine, its command event included (one wait of the platform).
const int MaxEngineWaitHandles = MAXIMUM_WAIT_OBJECTS;

struct IEngine : public IUnknown
{
    // Resumes the engine thread, which was created suspended. Called by the service registry when the
    // engine is registered. FALSE when there is no thread or it was started before.
    virtual BOOL STDMETHODCALLTYPE Start() = 0;

    // Queues a command for the engine thread; any thread may call. With bWait FALSE it returns at once;
    // with bWait TRUE it returns after the engine thread has executed the command (a waiting call made on
    // the engine's own thread executes the command at once instead of waiting for itself).
    // FALSE when the command will never run because the engine's loop has ended: it was not queued, or a
    // waiting poster's command was dropped unexecuted (the poster is released). The object then stays the
    // poster's. A non-waiting command that is still queued when the loop ends is dropped too; of those
    // objects the engine frees only the ones of CmdStartTimer and CmdSocketEvent.
    virtual BOOL STDMETHODCALLTYPE PostCommand(int nType, void* pObject, DWORD dwParam, BOOL bWait) = 0;

    // Posts the quit command without waiting (the service registry calls it with its lock held).
    virtual void STDMETHODCALLTYPE Stop() = 0;

    // Posts CmdAddHandle without waiting. The handle should be a manual-reset event (socket events are):
    // the engine tests every listed handle after each wake-up, and an auto-reset one would already be
    // consumed by the wait unless it was the one that ended it. The engine refuses the handle when its
    // wait list is full (MaxEngineWaitHandles); FALSE when that is already known here (list plus queued
    // additions full) or the loop has ended.
    virtual BOOL STDMETHODCALLTYPE AddHandle(HANDLE hHandle, DWORD dwCookie) = 0;

    // On the engine's own thread with bWait TRUE the entry is removed at once; otherwise posts
    // CmdRemoveHandle with the wait flag.
    virtual void STDMETHODCALLTYPE RemoveHandle(HANDLE hHandle, BOOL bWait) = 0;
};
