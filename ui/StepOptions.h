// CStepOptions: the option controls of one step editor, found by element id anywhere under its options
// item, as the steps exchange their values with them. UI thread only.
#pragma once

#include "scheduler/IStepOptions.h"

struct IHybridItem;

class CStepOptions : public IStepOptions
{
public:
    explicit CStepOptions(IHybridItem* pOptions) : m_pOptions(pOptions) {}

    bool GetText(unsigned id, CString* text) override;
    bool SetText(unsigned id, const char* text) override;
    bool GetItemCount(unsigned id, int* count) override;
    bool GetItemText(unsigned id, int index, CString* text) override;
    bool GetSelection(unsigned id, int* index) override;
    bool SetSelection(unsigned id, int index) override;

private:
    IHybridItem* m_pOptions;   // not owned
};
