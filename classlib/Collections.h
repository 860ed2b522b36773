// Growable arrays with the class library's familiar interface, over std::vector.
// Indexes are int; out-of-range access is a programming error (checked by assertions in debug builds).
// Not thread-safe: shared arrays are guarded by their owner's lock.
#pragma once

#include <cassert>
#include <vector>

#include "classlib/String.h"
#include "classlib/Types.h"

template <typename T>
class CArray {
public:
  int GetSize() const { return static_cast<int>(m_v.size()); }
  int GetCount() const { return GetSize(); }
  // -1 when empty, so a loop up to and including it runs zero times.
  int GetUpperBound() const { return GetSize() - 1; }
  bool IsEmpty() const { return m_v.empty(); }
  // A negative size empties the array; growth adds value-initialised elements, such as 0 or null.
  void SetSize(int size) { m_v.resize(size > 0 ? static_cast<size_t>(size) : 0); }

  const T& GetAt(int i) const { assert(InRange(i)); return m_v[static_cast<size_t>(i)]; }
  T& ElementAt(int i) { assert(InRange(i)); return m_v[static_cast<size_t>(i)]; }
  void SetAt(int i, const T& v) { assert(InRange(i)); m_v[static_cast<size_t>(i)] = v; }
  const T& operator[](int i) const { return GetAt(i); }
  T& operator[](int i) { return ElementAt(i); }
  // The pointer holds only until the array next reallocates, as Add, InsertAt or SetSize may
  // cause.
  T* GetData() { return m_v.empty() ? nullptr : m_v.data(); }
  const T* GetData() const { return m_v.empty() ? nullptr : m_v.data(); }

  int Add(const T& v) { m_v.push_back(v); return GetSize() - 1; }
  // Returns the index of the first appended element: 3 elements plus 2 gives 3, with the new ones
  // at 3 and 4. If other is empty, the result equals GetSize() and names no element.
  int Append(const CArray& other) {
    int first = GetSize();
    m_v.insert(m_v.end(), other.m_v.begin(), other.m_v.end());
    return first;
  }
  void Copy(const CArray& other) { if (this != &other) m_v = other.m_v; }
  // i may equal GetSize(), which appends; a count of 0 or less inserts nothing.
  void InsertAt(int i, const T& v, int count = 1) {
    assert(i >= 0 && i <= GetSize());
    if (count > 0) m_v.insert(m_v.begin() + i, static_cast<size_t>(count), v);
  }
  // Later elements move down: RemoveAt(1, 2) on five elements keeps the old 0, 3 and 4. Indexes
  // held by callers shift accordingly.
  void RemoveAt(int i, int count = 1) {
    assert(i >= 0 && count >= 0 && i + count <= GetSize());
    m_v.erase(m_v.begin() + i, m_v.begin() + i + count);
  }
  void RemoveAll() { m_v.clear(); }

  typename std::vector<T>::iterator begin() { return m_v.begin(); }
  typename std::vector<T>::iterator end() { return m_v.end(); }
  typename std::vector<T>::const_iterator begin() const { return m_v.begin(); }
  typename std::vector<T>::const_iterator end() const { return m_v.end(); }

private:
  bool InRange(int i) const { return i >= 0 && i < GetSize(); }
  std::vector<T> m_v;
};

class CStringArray : public CArray<CString> {};
class CDWordArray : public CArray<DWORD> {};
class CUIntArray : public CArray<UINT> {};
class CByteArray : public CArray<BYTE> {};
// Holds bare pointers: removing an entry does not free what it points to.
class CPtrArray : public CArray<void*> {};
