/*
 * Copies and searches arrays of 32-bit values element by element.
 */
#include "core/DWordArrayEx.h"

int CDWordArrayEx::Copy(const CDWordArray& source) {
  // Without this return, RemoveAll would empty the source as well.
  if (&source == this) return static_cast<int>(GetSize());
  RemoveAll();
  for (int i = 0; i < static_cast<int>(source.GetSize()); ++i) Add(source[i]);
  return static_cast<int>(GetSize());
}

int CDWordArrayEx::Find(DWORD dwValue) const {
  for (int i = 0; i < static_cast<int>(GetSize()); ++i)
    if (GetAt(i) == dwValue) return i;
  return -1;
}
