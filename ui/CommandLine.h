// The COM registration switches of the program's command line.
#pragma once

enum ERegistrationSwitch { RegSwitchNone = 0, RegSwitchRegister = 1, RegSwitchUnregister = 2 };

// After any '-' or '/' of the whole command line, the rest of the line compared without regard to case with
// "UnregServer" or "RegServer": the word must end the line (trailing blanks aside). Everything else,
// a document name or the COM system's "-Embedding" among them, is no registration switch.
ERegistrationSwitch FindRegistrationSwitch(const char* lpszCommandLine);
