/*
 * Moves the Basket's settings between the object and the registry and compares two sets of them.
 * One table ties each value name to its member and serves both directions, with bLoad choosing
 * between reading and writing. A new member needs a row in that table, a term in the comparison
 * and a starting value in the constructor.
 */
#include "core/BasketOptions.h"

void CBasketOptions::Serialize(HKEY hKey, BOOL bLoad, int /*iIndex*/) {
  const CRegTableEntry table[] = {REG_ROW_DWORD("WhenURLDropped", WhenURLDropped),
                                  REG_ROW_DWORD("bSurfWhenServer", bSurfWhenServer),
                                  REG_ROW_DWORD("bAskBeforeSurfing", bAskBeforeSurfing),
                                  REG_ROW_DWORD("bShowNetActivityGraphic", bShowNetActivityGraphic),
                                  REG_ROW_DWORD("bNumOfActiveDownloads", bNumOfActiveDownloads),
                                  REG_ROW_DWORD("bTrafficSpeed", bTrafficSpeed),
                                  REG_ROW_DWORD("bTrafficMode", bTrafficMode),
                                  REG_ROW_DWORD("bLockPosition", bLockPosition),
                                  REG_ROW_DWORD("dwTransparency", dwTransparency),
                                  REG_ROW_END};
  SerializeRegTable(table, hKey, "BasketOptions", bLoad);
}

// Includes the values that are merely stored, so a change to one of those also makes two objects
// differ.
bool CBasketOptions::operator==(const CBasketOptions& o) const {
  return WhenURLDropped == o.WhenURLDropped && bSurfWhenServer == o.bSurfWhenServer &&
         bAskBeforeSurfing == o.bAskBeforeSurfing && bShowNetActivityGraphic == o.bShowNetActivityGraphic &&
         bNumOfActiveDownloads == o.bNumOfActiveDownloads && bTrafficSpeed == o.bTrafficSpeed &&
         bTrafficMode == o.bTrafficMode && bLockPosition == o.bLockPosition &&
         dwTransparency == o.dwTransparency;
}
