// Loading and saving the whole settings store, and the notifications that some setters send.
#pragma once

#include <windows.h>

// Start-up load: sets the traffic-mode presets and the other start-up defaults, then loads everything from
// the settings root when it exists. Also on a first start without a key, the default view filters are put
// in and the column widths normalised. Called once by the application start-up, before any engine runs.
void LoadSettings();
// Creates the settings root when needed and saves everything. User-interface thread.
void SaveSettings();
void SaveSettingsAtExit();
// The whole store in one direction on the given root key: the settings table, the proxies, the site list,
// the categories, the sections registered with RegisterSettingsSection, the recent lists and the view
// filters; then (with a root key) the default filters when the list is empty, and the column widths
// normalised.
void SerializeSettings(HKEY hRoot, BOOL bLoad);

// A part of the settings kept by another subsystem (for example the search engine definitions) that is
// loaded and saved with the store, after the categories. Register before LoadSettings.
typedef void (*PFN_SettingsSection)(HKEY hRoot, BOOL bLoad);
void RegisterSettingsSection(PFN_SettingsSection pfn);

// Makes the column widths six non-negative values summing to 1000. Negative widths count as 0 and widths
// above 1000 as 1000. A sum below 1000 is raised by adding 1 to columns 1..5 in turn (column 0 is not
// changed); a sum above 1000 is first scaled down in proportion (rounding down), then raised the same way.
void NormalizeColWidths();

// Broadcasts the settings-changed event (11) with `what` to every listener of the downloader: 0 auto-dial,
// 1 view filters, 2 categories, 3 traffic-bar style, 4 search engines. Nothing while no downloader is
// registered.
void NotifySettingsChanged(int what);

// Asks the downloader for a scheduling pass (SetTrafficMode uses it). Nothing while no downloader is
// registered.
void RequestDownloaderSchedule();

// Puts every setting, list and record back to the values of a fresh process (for tests).
void ResetSettings();
