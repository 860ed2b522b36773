// CBasketOptions: the Basket's drop action and display values, kept in the settings under the subkey
// "BasketOptions".
#pragma once

#include <windows.h>

#include "core/RegTable.h"

class CBasketOptions : public CRegRecord {
public:
  enum EWhenURLDropped { DropOpenDialog = 0, DropDownload = 1, DropPaused = 2 };

  CBasketOptions()
      : WhenURLDropped(DropOpenDialog), bSurfWhenServer(1), bAskBeforeSurfing(1), bShowNetActivityGraphic(1),
        bNumOfActiveDownloads(1), bTrafficSpeed(1), bTrafficMode(1), bLockPosition(0), dwTransparency(180) {}

  // The nine values under "BasketOptions" of hKey.
  void Serialize(HKEY hKey, BOOL bLoad, int iIndex) override;
  bool operator==(const CBasketOptions& o) const;

  DWORD WhenURLDropped;
  DWORD bSurfWhenServer;        // stored only
  DWORD bAskBeforeSurfing;      // stored only
  DWORD bShowNetActivityGraphic;
  DWORD bNumOfActiveDownloads;  // stored only
  DWORD bTrafficSpeed;
  DWORD bTrafficMode;           // stored only
  DWORD bLockPosition;
  DWORD dwTransparency;         // opacity 10..255
};
