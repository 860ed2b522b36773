// Shell links to the program in the special folders (desktop, Programs menu, Startup folder). Links are
// found by their target, whatever their file name. The caller has initialised COM for the thread.
#pragma once

#include "classlib/String.h"

// Makes "Tarnwick.lnk" in the shell folder pointing at the target (its icon taken from the target),
// replacing a link of that name. Gives up quietly on any failure.
void CreateShortcut(const char* pszTargetPath, int nFolder);
// The first link of the shell folder whose target is the given path (ignoring case); false when none.
bool FindShortcut(const char* pszTargetPath, int nFolder, CString& csLinkPath);
// Deletes the first link that FindShortcut finds.
void DeleteShortcut(const char* pszTargetPath, int nFolder);
