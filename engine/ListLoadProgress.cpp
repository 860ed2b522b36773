#include "engine/ListLoadProgress.h"

namespace {
SListLoadProgressHooks g_hooks = {nullptr, nullptr, nullptr};
}

void SetListLoadProgressHooks(const SListLoadProgressHooks* pHooks)
{
    g_hooks = pHooks ? *pHooks : SListLoadProgressHooks{nullptr, nullptr, nullptr};
}

CListLoadProgress::CListLoadProgress(int nCount) : m_open(false)
{
    if (nCount > ListLoadProgressThreshold && g_hooks.pfnOpen)
        m_open = g_hooks.pfnOpen(nCount, "Loading download list") != 0;
}

CListLoadProgress::~CListLoadProgress()
{
    if (m_open && g_hooks.pfnClose)
        g_hooks.pfnClose();
}

void CListLoadProgress::SetPos(int nPos)
{
    if (m_open && g_hooks.pfnSetPos)
        g_hooks.pfnSetPos(nPos);
}
