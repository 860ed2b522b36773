// Command routing.
//
// Menu items, accelerators and tool-bar buttons produce command ids. The frame offers each one to a chain of
// CCmdTarget objects (its view, the view's document, the frame itself, the application; a frame may put
// other targets in front) through OnCmdMsg until one handles it. The same chain is asked for the state of
// each command (enabled, checked, text) through a CCmdUI before a menu opens and, for tool-bar buttons and
// status-bar panes, whenever the message loop goes idle.
//
// A target handles commands by overriding OnCommandId (execute) and OnUpdateCommand (state); both return
// TRUE when this target took the command. A command that no target updates keeps its current state.
// Everything here runs on the user-interface thread.
#pragma once

#include "classlib/Types.h"

class CCmdUI;

enum ECommandCode {
    CN_COMMAND = 0,             // execute the command
    CN_UPDATE_COMMAND_UI = -1   // fill the CCmdUI with the command's state
};

class CCmdTarget
{
public:
    CCmdTarget() {}
    virtual ~CCmdTarget() {}

    // Offers the command to this target: CN_COMMAND calls OnCommandId(nID), CN_UPDATE_COMMAND_UI calls
    // OnUpdateCommand(pCmdUI). Routing classes override it to ask other targets first or afterwards.
    virtual BOOL OnCmdMsg(UINT nID, int nCode, CCmdUI* pCmdUI);

protected:
    virtual BOOL OnCommandId(UINT nID) { return FALSE; }
    virtual BOOL OnUpdateCommand(CCmdUI* pCmdUI) { return FALSE; }

private:
    CCmdTarget(const CCmdTarget&) = delete;
    CCmdTarget& operator=(const CCmdTarget&) = delete;
};
