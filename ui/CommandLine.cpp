#include <windows.h>

#include "classlib/String.h"
#include "ui/CommandLine.h"

ERegistrationSwitch FindRegistrationSwitch(const char* lpszCommandLine)
{
    if (!lpszCommandLine)
        return RegSwitchNone;
    CString line(lpszCommandLine);
    line.TrimRight();
    for (int i = 0; i < line.GetLength(); ++i) {
        if (line[i] != '-' && line[i] != '/')
            continue;
        CString rest = line.Mid(i + 1);
        if (rest.CompareNoCase("UnregServer") == 0)
            return RegSwitchUnregister;
        if (rest.CompareNoCase("RegServer") == 0)
            return RegSwitchRegister;
    }
    return RegSwitchNone;
}
