// CExpandableSection: a listener that builds a title bar with a collapse/expand button over a body that
// slides open and shut. Subclasses print their content into the body item (GetBody). Ids of its own items:
// 40000 the button, 50209 the help link "?" (with the help link only). UI thread only.
#pragma once

#include "classlib/String.h"
#include "uikit/ItemListener.h"

struct IButtonElement;

class CExpandableSection : public CItemListener
{
public:
    static constexpr int ButtonId = 40000;
    static constexpr int HelpLinkId = 50209;

    CExpandableSection(const char* title, bool boldTitle, bool helpLink);
    ~CExpandableSection() override;

    void STDMETHODCALLTYPE OnAttach(CHybridCtrl* pCtrl, IHybridItem* pItem) override;
    bool STDMETHODCALLTYPE OnNotify(int code, IHybridItem* pItem) override;

    void SetExpanded(bool expand);
    bool IsExpanded();
    // The body item (not AddRef'd; null before the section is attached).
    IHybridItem* GetBody() const { return m_pBody; }

private:
    CString m_title;
    bool m_boldTitle;
    bool m_helpLink;
    IHybridItem* m_pBody;
    IButtonElement* m_pButton;
};
