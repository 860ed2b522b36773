// The progress window that a long download list load shows. The engine opens no windows itself: the
// program puts its progress window's functions in place at start-up; without them loads show nothing.
// Lists of more than ListLoadProgressThreshold downloads show it.
#pragma once

struct SListLoadProgressHooks
{
    int (*pfnOpen)(int nRange, const char* pszText);
    void (*pfnSetPos)(int nPos);
    void (*pfnClose)();
};

const int ListLoadProgressThreshold = 100;

// Call before any list loads (start-up); null removes the hooks.
void SetListLoadProgressHooks(const SListLoadProgressHooks* pHooks);

// Used by the list loader: opens the window for lists above the threshold, moves and closes it.
class CListLoadProgress
{
public:
    explicit CListLoadProgress(int nCount);
    ~CListLoadProgress();
    void SetPos(int nPos);

private:
    bool m_open;
};
