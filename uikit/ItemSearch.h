// Looking up items of a HybridCtrl's tree by their id. UI thread only.
#pragma once

#include "uikit/IHybridItem.h"

// The first item with the id at or under pRoot, depth first in child order (AddRef'd); false when none.
bool FindItemById(IHybridItem* pRoot, int id, IHybridItem** ppItem);

// The element interface iid of the first item with the id at or under pRoot (AddRef'd), or null.
void* FindElementById(IHybridItem* pRoot, int id, REFIID iid);

// The index of pChild among the children of pParent's arrangement (COM identity), or -1.
int ChildIndex(IHybridItem* pParent, IHybridItem* pChild);

// Removes every child of the item's arrangement.
void RemoveChildren(IHybridItem* pItem);
