/*
 * Moves the search options between a record and the registry, and from one record to another. Both
 * methods list the options by hand, so a new one has to be added in both.
 */
#include "core/FindInfo.h"

void CFindInfo::Serialize(HKEY hKey, BOOL bLoad, int /*iIndex*/) {
  // csText has no row, so a load leaves the text as it was.
  const CRegTableEntry table[] = {
      REG_ROW_DWORD("bFilename", bFilename), REG_ROW_DWORD("bServer", bServer),
      REG_ROW_DWORD("bFinished", bFinished), REG_ROW_DWORD("bNotFinished", bNotFinished),
      REG_ROW_DWORD("bPaused", bPaused),     REG_ROW_DWORD("bFailed", bFailed),
      REG_ROW_DWORD("eFrom", eFrom),         REG_ROW_DWORD("eWhatToDo", eWhatToDo),
      REG_ROW_DWORD("bAdv", bAdv),           REG_ROW_END};
  SerializeRegTable(table, hKey, "FindInfo", bLoad);
}

void CFindInfo::CopyFrom(const CFindInfo& other) {
  csText = other.csText;
  bFilename = other.bFilename;
  bServer = other.bServer;
  bFinished = other.bFinished;
  bNotFinished = other.bNotFinished;
  bPaused = other.bPaused;
  bFailed = other.bFailed;
  bAdv = other.bAdv;
  eFrom = other.eFrom;
  eWhatToDo = other.eWhatToDo;
}
