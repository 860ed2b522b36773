// Identifiers of the scheduler: interface IDs, engine command codes and the messages it sends.
#pragma once

#include <windows.h>

extern const IID IID_ISchedulerEngine;  // {8C622662-4209-4034-850E-1A9C88A30C44}
extern const IID IID_ISchedulerTask;    // {52C2CDB6-A166-4900-90FA-58A60665A50D}
extern const IID IID_ISchedulerStep;    // {F24E5DA1-F230-4CC5-A967-0AF90CAFCFCC}

// Commands of the scheduler engine (IEngine::PostCommand).
enum ESchedulerCommand {
  CmdAddTask = 601,                   // object: ISchedulerTask*; the poster waits
  CmdRemoveTask = 602,                // object: task index (int); the poster waits
  CmdRemoveScheduledDownloads = 603,  // object: heap CDWordArray* of download IDs, deleted by the engine
};

// Sent by the engine to its notify window (the scheduler page) around command 603.
const UINT MsgSchedGetEditedTask = 0x80DC;  // result: the ISchedulerTask* being edited (no reference) or 0
const UINT MsgSchedShowTaskSteps = 0x80DD;  // wParam: task or 0 (0: store pending edits, close editors)

// Posted by steps to the application's main window.
const UINT MsgAutoTurnOff = 0x80DF;  // wParam: turn-off action bits (4 shut down, 16 restart, 8 log off)

// Name of the scheduler file in the program folder.
#define SCHEDULER_FILE_NAME "TWSched.sch"
