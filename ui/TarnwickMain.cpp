// Entry of Tarnwick.exe: the one application object and the program entry that runs it.
#include <winsock2.h>
#include <windows.h>

#include "classlib/AppMain.h"
#include "ui/MainApp.h"

CMainApp theApp;

int WINAPI WinMain(HINSTANCE hInstance, HINSTANCE hPrevInstance, LPSTR lpCmdLine, int nCmdShow)
{
    return AfxWinMain(hInstance, hPrevInstance, lpCmdLine, nCmdShow);
}
