/*
 * Lets readers of the scheduler file walk repeated child groups by index and read numbers as
 * signed or unsigned values.
 */
#include "scheduler/SchedulerTree.h"

#include <string.h>

#include "core/PropertyTree.h"

int GetCurrentChildCount(CPropertyTree* tree) { return tree->GetCurrentGroup()->GetChildCount(); }

CPropertyNode* GetCurrentChild(CPropertyTree* tree, int index) { return tree->GetCurrentGroup()->GetChild(index); }

bool IsGroupNamed(CPropertyNode* node, const char* name) {
  return node && node->m_bGroup && strcmp(node->m_csName, name) == 0;
}

bool ReadNumber(CPropertyTree* tree, const char* name, int* out) { return tree->GetNumber(name, out); }

bool ReadNumber(CPropertyTree* tree, const char* name, DWORD* out) {
  // The tree delivers an int, and the cast keeps its bits, so -1 comes out as 4294967295.
  int value;
  if (!tree->GetNumber(name, &value)) return false;
  *out = static_cast<DWORD>(value);
  return true;
}
