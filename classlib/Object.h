// Root object and runtime-class records.
//
// A class that must be creatable by name (the engine threads are) declares DECLARE_DYNCREATE(CName) in
// its body and IMPLEMENT_DYNCREATE(CName, CBase) in one source file. The record registers itself in a
// process-wide list during static initialisation; CRuntimeClass::FromName finds it there afterwards.
// Records are never removed, so the pointers stay valid for the life of the process. A record is
// registered only when its object file is linked in: a static library drops an object file that nothing
// refers to, so name lookups are for classes the program also names (RUNTIME_CLASS) somewhere.
#pragma once

#include <new>


class CObject;

struct CRuntimeClass
{
    const char* m_lpszClassName;
    int m_nObjectSize;
    CObject* (*m_pfnCreateObject)();
    const CRuntimeClass* m_pBaseClass;
    const CRuntimeClass* m_pNextClass;   // next record of the process-wide list

    // A new object of the class, or null when the class is not creatable or memory is short.
    // The caller owns the object.
    CObject* CreateObject() const;
    bool IsDerivedFrom(const CRuntimeClass* pBase) const;

    // The record registered under a class name (exact, case-sensitive), or null.
    static const CRuntimeClass* FromName(const char* lpszClassName);
    // Creates an object of the class registered under the name; null when there is none.
    static CObject* CreateObject(const char* lpszClassName);
};

// Adds a record to the process-wide list; used by IMPLEMENT_DYNCREATE/IMPLEMENT_DYNAMIC.
struct CRuntimeClassRegistrar
{
    explicit CRuntimeClassRegistrar(CRuntimeClass* pClass);
};

class CObject
{
public:
    virtual ~CObject() {}
    virtual const CRuntimeClass* GetRuntimeClass() const;
    bool IsKindOf(const CRuntimeClass* pClass) const;

    static CRuntimeClass classCObject;

protected:
    CObject() {}

private:
    CObject(const CObject&) = delete;
    CObject& operator=(const CObject&) = delete;
};

#define RUNTIME_CLASS(class_name) (&class_name::class##class_name)

#define DECLARE_DYNAMIC(class_name) \
public: \
    static CRuntimeClass class##class_name; \
    const CRuntimeClass* GetRuntimeClass() const override;

#define DECLARE_DYNCREATE(class_name) \
    DECLARE_DYNAMIC(class_name) \
    static CObject* CreateObject();

#define TW_IMPLEMENT_RUNTIMECLASS(class_name, base_class_name, pfnNew) \
    CRuntimeClass class_name::class##class_name = { \
        #class_name, (int)sizeof(class_name), pfnNew, RUNTIME_CLASS(base_class_name), nullptr }; \
    static CRuntimeClassRegistrar _twRegistrar_##class_name(&class_name::class##class_name); \
    const CRuntimeClass* class_name::GetRuntimeClass() const { return RUNTIME_CLASS(class_name); }

#define IMPLEMENT_DYNAMIC(class_name, base_class_name) \
    TW_IMPLEMENT_RUNTIMECLASS(class_name, base_class_name, nullptr)

#define IMPLEMENT_DYNCREATE(class_name, base_class_name) \
    CObject* class_name::CreateObject() { return new (std::nothrow) class_name; } \
    TW_IMPLEMENT_RUNTIMECLASS(class_name, base_class_name, class_name::CreateObject)

