// The class library's array of 32-bit values with copy and find.
#pragma once

#include "classlib/Collections.h"
#include "classlib/Types.h"

class CDWordArrayEx : public CDWordArray {
public:
  // Empties the array, appends every element of the source and returns the new count.
  int Copy(const CDWordArray& source);
  // Index of the first element equal to the value, -1 when none.
  int Find(DWORD dwValue) const;
};
