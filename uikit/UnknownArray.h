// CUnknownArray: the owning interface array over IUnknown that the item tree hands around (children,
// selections, the repaint queue). Unlike its base, Add takes a reference of its own when the array owns, so
// callers never hand over theirs; Get returns an element as the interface it was added as.
#pragma once

#include <unknwn.h>

#include "core/OwningArrays.h"

class CUnknownArray : public CInterfaceArray<IUnknown>
{
public:
    explicit CUnknownArray(bool owning = true) : CInterfaceArray<IUnknown>(owning) {}

    bool IsOwning() const { return IsOwner(); }
    int Add(IUnknown* p)
    {
        if (IsOwner() && p)
            p->AddRef();
        return CInterfaceArray<IUnknown>::Add(p);
    }
    template <class T>
    T* Get(int i) const { return static_cast<T*>(GetAt(i)); }
};
