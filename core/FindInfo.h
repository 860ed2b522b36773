// CFindInfo: the options of a search of the download list (the Find dialog), kept in the settings under the
// subkey "FindInfo" (the text itself is not saved). Tested against a download by IDownloadItem::MatchesFind.
#pragma once

#include <windows.h>

#include "classlib/String.h"
#include "core/RegTable.h"

class CFindInfo : public CRegRecord {
public:
  enum EFrom { FromFocused = 0, FromBeginning = 1 };
  enum EWhatToDo { FindNext = 0, FindAll = 1 };

  CFindInfo()
      : bFilename(1), bServer(1), bFinished(1), bNotFinished(1), bPaused(1), bFailed(1), bAdv(0),
        eFrom(FromBeginning), eWhatToDo(FindNext) {}

  // The nine options (not the text) under "FindInfo" of hKey.
  void Serialize(HKEY hKey, BOOL bLoad, int iIndex) override;
  // Copies the text and the nine options.
  void CopyFrom(const CFindInfo& other);

  CString csText;
  BOOL bFilename;
  BOOL bServer;
  BOOL bFinished;
  BOOL bNotFinished;
  BOOL bPaused;
  BOOL bFailed;
  BOOL bAdv;
  int eFrom;
  int eWhatToDo;
};
