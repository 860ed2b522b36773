// CSearchPane: the "Search" pane of the search window: the search text, the Start/Stop button and the
// "Clear" and "Save" links. The window routes its clicks (ids below) and tells it whether a search runs.
#pragma once

#include "classlib/String.h"
#include "uikit/ExpandableSection.h"

struct IButtonElement;
struct IEditElement;
struct ITextElement;

class CSearchPane : public CExpandableSection
{
public:
    enum { ButtonId = 133, ClearLinkId = 32932, SaveLinkId = 32931, StartBitmap = 131, StopBitmap = 260 };

    CSearchPane();
    ~CSearchPane() override;

    void STDMETHODCALLTYPE OnAttach(CHybridCtrl* pCtrl, IHybridItem* pItem) override;

    // The text as typed.
    CString GetText() const;
    void SetText(const char* pszText);
    // Where the search text is, in the control's content coordinates; FALSE before the pane is built.
    bool GetTextRect(RECT* pRect) const;
    // The button and the links as they are while a search runs or not.
    void ShowState(bool bSearching, bool bHaveResults);

private:
    IEditElement* m_pEdit;
    IButtonElement* m_pButton;
    ITextElement* m_pClear;
    ITextElement* m_pSave;
    int m_nState;   // -1 until shown; else bSearching + 2 x bHaveResults
};
