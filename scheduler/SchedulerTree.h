// Small helpers over the property tree for the scheduler file's readers and writers.
#pragma once

#include "classlib/String.h"
#include "classlib/Types.h"

class CPropertyTree;
class CPropertyNode;

// Children of the current group, for walking repeated groups of one name.
int GetCurrentChildCount(CPropertyTree* tree);
CPropertyNode* GetCurrentChild(CPropertyTree* tree, int index);
bool IsGroupNamed(CPropertyNode* node, const char* name);

// A number leaf of the current group; false when missing or not all digits (*out unchanged).
bool ReadNumber(CPropertyTree* tree, const char* name, DWORD* out);
bool ReadNumber(CPropertyTree* tree, const char* name, int* out);
