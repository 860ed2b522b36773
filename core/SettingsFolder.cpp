/*
 * Keeps the default download folder and replaces it with the system's temporary folder when the
 * stored one does not exist.
 */
#include "core/FolderUtils.h"
#include "core/Settings.h"
#include "core/SettingsData.h"
#include "core/SettingsLock.h"

CString GetDefDownloadFolder() {
  CString folder;
  {
    CSettingsLock lock;
    folder = g_settings.csDefDownloadFolder;
  }
  // Checked on the local copy with the lock released, because a disk or network lookup can be
  // slow.
  if (FolderExists(folder)) return folder;
  char temp[MAX_PATH + 1];
  DWORD n = GetTempPathA(sizeof(temp), temp);
  // A result above MAX_PATH means the buffer was not filled.
  if (n == 0 || n > MAX_PATH) return folder;
  CSettingsLock lock;
  g_settings.csDefDownloadFolder = temp;
  return g_settings.csDefDownloadFolder;
}

void SetDefDownloadFolder(const char* pszFolder) {
  CSettingsLock lock;
  g_settings.csDefDownloadFolder = pszFolder;
}
