// CInterfaceArray: a growable array of COM interface pointers. An owning array (the default) AddRefs what
// it is given and Releases its elements when they are removed or when it dies; a non-owning array only keeps
// the pointers. Not thread-safe: a shared array is guarded by its owner's lock.
#pragma once

#include <unknwn.h>

#include <vector>

class CInterfaceArray
{
public:
    explicit CInterfaceArray(bool owning = true) : m_owning(owning) {}
    ~CInterfaceArray() { RemoveAll(); }

    bool IsOwning() const { return m_owning; }
    int GetSize() const { return static_cast<int>(m_v.size()); }
    bool IsEmpty() const { return m_v.empty(); }
    IUnknown* GetAt(int i) const { return m_v[static_cast<size_t>(i)]; }
    // The element as the interface it was added as (the caller knows what the array holds).
    template <class T>
    T* Get(int i) const { return static_cast<T*>(GetAt(i)); }

    int Add(IUnknown* p)
    {
        if (m_owning && p)
            p->AddRef();
        m_v.push_back(p);
        return GetSize() - 1;
    }
    void RemoveAt(int i)
    {
        IUnknown* p = m_v[static_cast<size_t>(i)];
        m_v.erase(m_v.begin() + i);
        if (m_owning && p)
            p->Release();
    }
    void RemoveAll()
    {
        std::vector<IUnknown*> old;
        old.swap(m_v);
        if (m_owning)
            for (IUnknown* p : old)
                if (p)
                    p->Release();
    }

private:
    CInterfaceArray(const CInterfaceArray&) = delete;
    CInterfaceArray& operator=(const CInterfaceArray&) = delete;
    bool m_owning;
    std::vector<IUnknown*> m_v;
};
