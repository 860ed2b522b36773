#include "ui/CountedDialog.h"

#include "ui/ModalUI.h"

BOOL CCountedDialog::OnInitDialog()
{
    BOOL result = CDialog::OnInitDialog();
    if (!m_bCounted) {
        m_bCounted = true;
        BeginModalUI();
    }
    return result;
}

void CCountedDialog::OnDestroy()
{
    CDialog::OnDestroy();
    if (m_bCounted) {
        m_bCounted = false;
        EndModalUI();
    }
}
