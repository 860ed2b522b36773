// The hook through which the dial-up engine asks the user for a dial-up login.
//
// The user interface installs its Dial-Up dialog here at start-up; the engine calls it on its own thread
// when neither the phone book nor the settings hold a password. Without a hook the login counts as
// cancelled.
#pragma once

#include "classlib/String.h"

struct IDialUpLoginPrompt
{
    // Shows the login modally on the calling thread (the dial-up engine's) with csUser filled in. TRUE on
    // OK, with csUser and csPassword set; FALSE when the user cancelled. Must not throw.
    virtual BOOL PromptDialUpLogin(CString& csUser, CString& csPassword) = 0;

protected:
    ~IDialUpLoginPrompt() {}
};

// Installs the hook (null removes it); the caller keeps ownership and keeps it alive while the dial-up
// engine runs. Returns the previous hook. Any thread.
IDialUpLoginPrompt* SetDialUpLoginPrompt(IDialUpLoginPrompt* pPrompt);
IDialUpLoginPrompt* GetDialUpLoginPrompt();
