/*
 * Forwards start-up to the object AfxGetApp returns; the previous-instance handle is dropped.
 */
#include <windows.h>

#include "classlib/AppMain.h"
#include "classlib/WinApp.h"

int AfxWinMain(HINSTANCE hInstance, HINSTANCE, LPSTR lpCmdLine, int nCmdShow)
{
    CWinApp* pApp = AfxGetApp();
    if (!pApp)
        return -1;
    return pApp->WinMainEntry(hInstance, lpCmdLine, nCmdShow);
}
