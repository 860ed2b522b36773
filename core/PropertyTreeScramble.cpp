// The scrambled form of values (the login record's password).
#include "core/PropertyTree.h"

// The transform lives with the settings store (ScrambleString / UnscrambleString); until it is linked in,
// scrambled values are refused rather than written in clear.
bool CPropertyTree::ScrambleValue(const char*, CString*) { return false; }
bool CPropertyTree::UnscrambleValue(const char*, CString*) { return false; }
