/*
 * Moves each record between its members and a registry subkey, in the direction given by bLoad.
 * The auto-dial and time-out records describe themselves with a local table, while a sound opens
 * its key directly because the key's name depends on its index.
 */
#include "core/SettingsRecords.h"

#include "core/RegistryKey.h"

void CAutoDialSettings::Serialize(HKEY hKey, BOOL bLoad, int /*iIndex*/) {
  const CRegTableEntry table[] = {
      REG_ROW_DWORD("On", On), REG_ROW_DWORD("Times", Times), REG_ROW_DWORD("Sec", Sec), REG_ROW_END};
  SerializeRegTable(table, hKey, "AutoDial", bLoad);
}

void CTimeoutParams::Serialize(HKEY hKey, BOOL bLoad, int /*iIndex*/) {
  const CRegTableEntry table[] = {REG_ROW_DWORD("dwConnect", dwConnect),
                                  REG_ROW_DWORD("dwTransfer", dwTransfer),
                                  REG_ROW_DWORD("dwRetry", dwRetry), REG_ROW_END};
  SerializeRegTable(table, hKey, "TimeoutParams", bLoad);
}

void CSoundSettings::Serialize(HKEY hKey, BOOL bLoad, int iIndex) {
  CString sub;
  // Stored names count from 1: index 0 uses "Sound #1" and index 3 "Sound #4".
  sub.Format("Sound #%d", iIndex + 1);
  CRegistryKey key;
  // If the key cannot be opened, the members keep their current values.
  if (!key.OpenOrCreate(hKey, sub, bLoad)) return;
  if (bLoad) {
    key.ReadInt("bEnable", &bEnable);
    key.ReadString("csWavFile", &csWavFile, FALSE);
  } else {
    key.WriteInt("bEnable", bEnable);
    key.WriteString("csWavFile", csWavFile, 0);
  }
}
