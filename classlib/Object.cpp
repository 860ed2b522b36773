#include "classlib/Object.h"

#include <cstring>

namespace {
// Head of the list of registered records. Zero-initialised before any dynamic initialiser runs, so the
// registrars of every translation unit may add to it in any order.
const CRuntimeClass* g_pFirstClass = nullptr;
}

CRuntimeClass CObject::classCObject = { "CObject", (int)sizeof(CObject), nullptr, nullptr, nullptr };
static CRuntimeClassRegistrar _twRegistrar_CObject(&CObject::classCObject);

CRuntimeClassRegistrar::CRuntimeClassRegistrar(CRuntimeClass* pClass)
{
    pClass->m_pNextClass = g_pFirstClass;
    g_pFirstClass = pClass;
}

CObject* CRuntimeClass::CreateObject() const
{
    if (m_pfnCreateObject == nullptr)
        return nullptr;
    return m_pfnCreateObject();
}

bool CRuntimeClass::IsDerivedFrom(const CRuntimeClass* pBase) const
{
    for (const CRuntimeClass* p = this; p != nullptr; p = p->m_pBaseClass)
        if (p == pBase)
            return true;
    return false;
}

const CRuntimeClass* CRuntimeClass::FromName(const char* lpszClassName)
{
    if (lpszClassName == nullptr)
        return nullptr;
    for (const CRuntimeClass* p = g_pFirstClass; p != nullptr; p = p->m_pNextClass)
        if (std::strcmp(p->m_lpszClassName, lpszClassName) == 0)
            return p;
    return nullptr;
}

CObject* CRuntimeClass::CreateObject(const char* lpszClassName)
{
    const CRuntimeClass* p = FromName(lpszClassName);
    return p != nullptr ? p->CreateObject() : nullptr;
}

const CRuntimeClass* CObject::GetRuntimeClass() const
{
    return &classCObject;
}

bool CObject::IsKindOf(const CRuntimeClass* pClass) const
{
    return GetRuntimeClass()->IsDerivedFrom(pClass);
}
