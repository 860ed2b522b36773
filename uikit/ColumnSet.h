// CColumnSet: column widths shared by every row printed over it, so that their cells line up. Each column
// has a width in pixels and the percentage it was inserted with (for rows with StylePercentColumns).
// Changing a width or percentage requests a relayout of the control. Indexes outside 0 .. count - 1 are
// refused (reads answer 0). UI thread only; the reference count is interlocked.
#pragma once

#include <unknwn.h>

#include <vector>

class CHybridCtrl;

class CColumnSet : public IUnknown
{
public:
    explicit CColumnSet(CHybridCtrl* pCtrl);
    virtual ~CColumnSet() {}

    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID riid, void** ppv) override;
    ULONG STDMETHODCALLTYPE AddRef() override;
    ULONG STDMETHODCALLTYPE Release() override;

    // An index below the count inserts before that column; any other index grows the set to index + 1
    // (zero columns in between) and sets the last. Width and percent both take the value.
    virtual void InsertColumn(int index, int width);
    virtual int GetCount();
    virtual void SetWidth(int index, int width);
    virtual int GetWidth(int index);
    virtual int GetTotalWidth();
    virtual void SetPercent(int index, int percent);
    virtual int GetPercent(int index);

private:
    struct CColumn
    {
        int width;
        int percent;
    };
    bool Valid(int index) const { return index >= 0 && index < static_cast<int>(m_columns.size()); }
    std::vector<CColumn> m_columns;
    CHybridCtrl* m_pCtrl;
    LONG m_refs;
};
