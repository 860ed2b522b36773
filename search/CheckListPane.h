// CCheckListPane: what the search window's "Categories" and "Engines" panes share: one checked box per
// entry of a list, rebuilt on demand, and a "Configure" link that opens the options dialog at the page of
// that list.
#pragma once

#include <vector>

#include "classlib/String.h"
#include "core/OwningArrays.h"
#include "uikit/ExpandableSection.h"

struct ICheckElement;

class CCheckListPane : public CExpandableSection
{
public:
    enum { ConfigureLinkId = 130 };

    void STDMETHODCALLTYPE OnAttach(CHybridCtrl* pCtrl, IHybridItem* pItem) override;
    bool STDMETHODCALLTYPE OnNotify(int code, IHybridItem* pItem) override;

    // Every old row goes; one checked row per entry, the row's id being the entry's index.
    void Rebuild();
    // The indexes of the checked rows, in list order.
    std::vector<int> GetChecked() const;
    int GetRowCount() const { return m_checks.GetSize(); }
    void SetChecked(int i, bool bChecked);

protected:
    CCheckListPane(const char* title, int nOptionsPage);
    ~CCheckListPane() override;

    // The entries' texts, in list order.
    virtual void GetEntries(std::vector<CString>& texts) const = 0;

private:
    int m_nOptionsPage;
    IHybridItem* m_pRows;
    CInterfaceArray<IHybridItem> m_rowItems;
    CInterfaceArray<ICheckElement> m_checks;
};

class CCategoriesPane : public CCheckListPane
{
public:
    CCategoriesPane();

protected:
    void GetEntries(std::vector<CString>& texts) const override;
};

class CEnginesPane : public CCheckListPane
{
public:
    CEnginesPane();

protected:
    void GetEntries(std::vector<CString>& texts) const override;
};
