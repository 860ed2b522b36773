// Pointer arrays that own their elements when their owner flag is set (the default): CInterfaceArray
// Releases its interface pointers, COwningPtrArray deletes its heap records, when the array is cleared
// (RemoveAll), destroyed, or an element is removed (RemoveAt) or replaced (SetAt). Null elements are
// skipped. Neither may be copied. Not thread-safe: shared arrays are guarded by their owner's lock.
// Platform-free (CInterfaceArray only needs a Release member on T).
#pragma once

#include "classlib/Collections.h"

// How each array disposes of an element it owns (never called with a null element).
template <typename T>
struct CDeleteElement
{
    static void Dispose(T* p) { delete p; }
};

template <typename T>
struct CReleaseElement
{
    static void Dispose(T* p) { p->Release(); }
};

template <typename T, typename Disposal>
class COwningArrayBase
{
public:
    explicit COwningArrayBase(bool bOwner = true) : m_bOwner(bOwner) {}
    COwningArrayBase(const COwningArrayBase&) = delete;
    COwningArrayBase& operator=(const COwningArrayBase&) = delete;

    void SetOwner(bool bOwner) { m_bOwner = bOwner; }
    bool IsOwner() const { return m_bOwner; }

    int GetSize() const { return m_items.GetSize(); }
    int GetCount() const { return m_items.GetSize(); }
    int GetUpperBound() const { return m_items.GetUpperBound(); }
    bool IsEmpty() const { return m_items.IsEmpty(); }
    T* GetAt(int i) const { return m_items.GetAt(i); }
    T* operator[](int i) const { return m_items.GetAt(i); }
    T* const* GetData() const { return m_items.GetData(); }
    // The array takes the element (and, when it owns, its disposal).
    int Add(T* p) { return m_items.Add(p); }
    void InsertAt(int i, T* p) { m_items.InsertAt(i, p); }
    // Finds an element by pointer; -1 when absent.
    int Find(const T* p) const
    {
        for (int i = 0; i < m_items.GetSize(); ++i)
            if (m_items.GetAt(i) == p)
                return i;
        return -1;
    }
    // Removes the entry without disposing of its element; the caller takes it.
    T* Detach(int i)
    {
        T* p = m_items.GetAt(i);
        m_items.RemoveAt(i);
        return p;
    }


    void SetAt(int i, T* p)
    {
        T* pOld = m_items.GetAt(i);
        m_items.SetAt(i, p);
        if (m_bOwner && pOld != nullptr && pOld != p)
            Disposal::Dispose(pOld);
    }
    void RemoveAt(int i, int nCount = 1)
    {
        for (int k = 0; k < nCount; ++k)
        {
            T* p = m_items.GetAt(i);
            m_items.RemoveAt(i);
            if (m_bOwner && p != nullptr)
                Disposal::Dispose(p);
        }
    }
    void RemoveAll()
    {
        // Emptied first, so an element's destructor never sees itself still listed.
        CArray<T*> items;
        items.Copy(m_items);
        m_items.RemoveAll();
        if (m_bOwner)
            for (T* p : items)
                if (p != nullptr)
                    Disposal::Dispose(p);
    }

    typename std::vector<T*>::const_iterator begin() const { return m_items.begin(); }
    typename std::vector<T*>::const_iterator end() const { return m_items.end(); }

protected:
    ~COwningArrayBase() { RemoveAll(); }
    CArray<T*> m_items;
    bool m_bOwner;
};

template <typename T>
class COwningPtrArray : public COwningArrayBase<T, CDeleteElement<T>>
{
public:
    explicit COwningPtrArray(bool bOwner = true) : COwningArrayBase<T, CDeleteElement<T>>(bOwner) {}
};

template <typename T>
class CInterfaceArray : public COwningArrayBase<T, CReleaseElement<T>>
{
public:
    explicit CInterfaceArray(bool bOwner = true) : COwningArrayBase<T, CReleaseElement<T>>(bOwner) {}
};
