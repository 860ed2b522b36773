// Program entry of a window program: the program's WinMain calls AfxWinMain, which runs the one
// application object (WinApp.h). -1 when there is no application object.
#pragma once

#include <windows.h>

int AfxWinMain(HINSTANCE hInstance, HINSTANCE hPrevInstance, LPSTR lpCmdLine, int nCmdShow);
