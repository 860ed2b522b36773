// CCountedDialog: a dialog that holds download prompts back while its window exists (ui/ModalUI.h).
#pragma once

#include "classlib/Dialog.h"

class CCountedDialog : public CDialog
{
public:
    explicit CCountedDialog(UINT nIDTemplate) : CDialog(nIDTemplate, nullptr) {}

protected:
    BOOL OnInitDialog() override;
    void OnDestroy() override;

private:
    bool m_bCounted = false;
};
