// The recent-entry lists of the settings store (newest last, at most 20 entries each): addresses typed in
// the New Download dialog, addresses and file filters typed in the FTP browser. Kept under "DownloadURLs",
// "BrowserURLs" and "SurferFilters". Any thread; the lists are guarded by the settings lock.
#pragma once

#include "classlib/Collections.h"

// Each adds the text unless the list holds it already, ignoring letter case (an entry already present is
// neither added nor moved), then drops the oldest entries beyond 20. true when the text was added.
bool AddDownloadURL(const char* pszText);
bool AddBrowserURL(const char* pszText);
bool AddSurferFilter(const char* pszText);

// Copies of the lists, oldest first.
void GetDownloadURLs(CStringArray& out);
void GetBrowserURLs(CStringArray& out);
void GetSurferFilters(CStringArray& out);
