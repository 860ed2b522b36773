// Registering the program's COM server and the browser extension library. User-interface or worker thread.
#pragma once

// Runs the program with "/RegServer" (or "/UnregServer"), hidden, in its own folder, and waits for it to end.
// false when it could not be started.
bool RunSelfWithSwitch(const char* pszProgramPath, bool bRegister);
// Loads the library by the full path given, calls its DllRegisterServer (or DllUnregisterServer) when it has
// one, and frees it again. false when it cannot be loaded or has no such export.
bool RegisterDll(const char* pszLibraryPath, bool bRegister);
