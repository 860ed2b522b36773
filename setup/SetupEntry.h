// The set-up hand-off of the program's start-up: looks for the installer and uninstaller switches in the
// process command line and runs the matching wizard. User-interface thread, before anything else starts.
#pragma once

// true when this run was the installer's or uninstaller's (the program then ends); false for any other run.
bool RunSetupFromCommandLine();
