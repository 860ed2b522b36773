/*
 * Gives scheduler steps access to their option controls by element id. Each method looks its
 * control up anew, uses it and releases it before returning, so no pointer goes stale when the
 * editor rebuilds the options. A missing control makes the method return false.
 */
#include "ui/StepOptions.h"

#include "uikit/HybridElements.h"
#include "uikit/ItemSearch.h"

namespace
{
// The caller must release the element; null when the lookup finds none.
IEditElement* Edit(IHybridItem* pRoot, unsigned id)
{
    return static_cast<IEditElement*>(FindElementById(pRoot, static_cast<int>(id), IID_IEditElement));
}

IComboElement* Combo(IHybridItem* pRoot, unsigned id)
{
    return static_cast<IComboElement*>(FindElementById(pRoot, static_cast<int>(id), IID_IComboElement));
}
}

bool CStepOptions::GetText(unsigned id, CString* text)
{
    IEditElement* pEdit = Edit(m_pOptions, id);
    if (!pEdit || !text) {
        if (pEdit)
            pEdit->Release();
        return false;
    }
    *text = pEdit->GetText();
    pEdit->Release();
    return true;
}

bool CStepOptions::SetText(unsigned id, const char* text)
{
    IEditElement* pEdit = Edit(m_pOptions, id);
    if (!pEdit)
        return false;
    // A null text empties the field.
    pEdit->SetText(text ? text : "");
    pEdit->Release();
    return true;
}

bool CStepOptions::GetItemCount(unsigned id, int* count)
{
    IComboElement* pCombo = Combo(m_pOptions, id);
    if (!pCombo)
        return false;
    // A null count makes the call fail, but the combo is still released.
    if (count)
        *count = pCombo->GetCount();
    pCombo->Release();
    return count != nullptr;
}

bool CStepOptions::GetItemText(unsigned id, int index, CString* text)
{
    IComboElement* pCombo = Combo(m_pOptions, id);
    if (!pCombo)
        return false;
    // Valid indexes run from 0 to the count less one: of 100 items, 99 works and 100 fails,
    // leaving the text unchanged.
    bool ok = text && index >= 0 && index < pCombo->GetCount();
    if (ok)
        *text = pCombo->GetString(index);
    pCombo->Release();
    return ok;
}

bool CStepOptions::GetSelection(unsigned id, int* index)
{
    IComboElement* pCombo = Combo(m_pOptions, id);
    if (!pCombo)
        return false;
    if (index)
        *index = pCombo->GetCurSel();
    pCombo->Release();
    return index != nullptr;
}

bool CStepOptions::SetSelection(unsigned id, int index)
{
    IComboElement* pCombo = Combo(m_pOptions, id);
    if (!pCombo)
        return false;
    pCombo->SetCurSel(index);
    pCombo->Release();
    return true;
}
